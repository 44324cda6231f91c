#pragma once
// What every program does first, before it makes its application object.
namespace Forms {

/// Lets every thread share one heap (malloc_arenas.h), which must come before any thread starts.
/// Called once, first thing in a program's start-up function.
void BeforeApplicationObject();

} // namespace Forms
