#pragma once
// How many heaps the C library's allocator keeps for the process's threads.
//
// By default glibc gives every thread that allocates a heap of its own (up to eight per core),
// and a heap keeps the pages it once used.  A program here has a handful of short-lived or
// mostly idle workers (the font and port readers, Qt's drawing and host look-up pools, the
// serial reader), each of which would otherwise keep a heap of its own for the whole run, most of
// it the font reader's pages from start-up.  LimitMallocArenas makes them share the main heap.
//
// Why it stays: each program relinked without it peaked 0.13 to 0.48 MB higher at its first
// drawing, and the matrix read-all and the settings reads took no longer with one heap.
namespace Forms {

/// Lets every thread allocate from one heap.  Called first thing in a program's start-up, before
/// the application object starts the display's event thread: a thread that has allocated already
/// keeps a heap of its own.
void LimitMallocArenas();

} // namespace Forms
