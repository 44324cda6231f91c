#pragma once
// The look of the forms' frames: a titled frame's border runs through the middle of its title, as
// the forms were laid out for, and the title stands kTitleIndent pixels in from the frame's left
// border, so that it keeps clear of that border and of a neighbour's border beside it.  The
// application's own style (Fusion) draws the border a whole title line lower, under the title,
// so that the title stands above its frame and the controls at the top of the frame sit on its
// border, and it puts the title at the frame's very edge.  A flat frame is a plain container, as
// the forms' borderless frames are: it draws no border.  A scroll bar's block is drawn darker than
// its track, as the programs' users read it (the application's style draws it lighter).
namespace Forms {

/// Where a frame's title starts, in pixels from the frame's left edge.
inline constexpr int kTitleIndent = 8;

/// Gives the application the forms' look (once; a later call keeps it).  Called by each program's
/// start-up function, after the application object is made.
void UseFormStyle();

} // namespace Forms
