#include "platform/malloc_arenas.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace Forms {

void LimitMallocArenas()
{
#if defined(M_ARENA_MAX)
    // One heap for all threads.  The workers allocate little after start-up, and what they do
    // allocate mostly goes through each thread's own small cache without taking the heap's lock,
    // so the user-interface thread and the serial reader do not queue for it: the read-all and
    // file-reading benchmarks run the same with one heap as with one per thread.  More heaps
    // only add each worker's start-up pages to the peak.
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace Forms
