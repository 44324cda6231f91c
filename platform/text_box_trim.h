#pragma once
// A control that shows nothing but its text (an option button or a check box with its mark, a
// label without a frame or a background) may have a box larger than what it shows.  Where that box
// reaches under a neighbour's, a click on the shared part reaches whichever of the two lies on top,
// though a person aims at what shows there.  The part beyond the text gives way: the edge moves
// back to the neighbour's edge, never into the text, and the text stays where it shows (a centred
// text gives up as much on its other side).  A neighbour that lies under the whole control (a band,
// a frame around it) or that it holds is no neighbour here.
//
// User-interface thread only.
class QWidget;

namespace Forms {

/// Cuts the control's box back from each shown neighbour in its container that it reaches under
/// (see above); a box that cannot clear a neighbour without cutting into its text stays as it is.
void TrimUnderNeighbours(QWidget *control);

} // namespace Forms
