#pragma once
// What every program does first, before it makes its application object.
namespace Forms {

/// Lets every thread share one heap (malloc_arenas.h), which must come before any thread starts,
/// then starts reading the font configuration (font_warm_up.h) while the application object is made
/// and connects to the display.  Called once, first thing in a program's start-up function.
void BeforeApplicationObject();

} // namespace Forms
