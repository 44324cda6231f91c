#pragma once
// The look of the forms' frames: a titled frame's border runs through the middle of its title, as
// the forms were laid out for.  The application's own style (Fusion) draws the border a whole
// title line lower, under the title, so that the title stands above its frame and the controls at
// the top of the frame sit on its border.
namespace Forms {

/// Gives the application the forms' look (once; a later call keeps it).  Called by each program's
/// start-up function, after the application object is made.
void UseFormStyle();

} // namespace Forms
