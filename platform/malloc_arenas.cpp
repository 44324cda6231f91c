#include "platform/malloc_arenas.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace Forms {

void LimitMallocArenas() {
#if defined(M_ARENA_MAX)
    // One heap for all threads.  The workers allocate little after start-up, and most of what
    // they do allocate goes through each thread's own small cache without taking the heap's
    // lock, so the user-interface thread and the serial reader hardly ever wait for each other:
    // a matrix read-all over the serial link and the reading of a ten-megabyte settings line
    // take as long with one heap as with one per thread (bench_read_all, bench_file_reader).
    // Two or more heaps would only keep the workers' start-up pages apart from the main heap,
    // which is what makes the peak higher (about 0.3 MB at the first paint).
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace Forms
