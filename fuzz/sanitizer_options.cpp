// The address sanitizer's settings for every fuzz target (ASAN_OPTIONS from the environment still
// adds to them and wins).
//
// Freed memory waits in a quarantine before it is handed out again, so that a use after the free
// is caught.  The default quarantine of 256 MiB makes every allocation land on memory that left the
// cache long ago (and, once given back to the system, must be faulted in again), which costs the
// targets about half their speed.  No target allocates more than a few megabytes for one input and
// no state lives from one input to the next, so 32 MiB still holds everything one input freed: a
// use after a free within an input is caught as before.
extern "C" __attribute__((used, visibility("default"))) const char *__asan_default_options() {
    return "quarantine_size_mb=32";
}
