#include "platform/program_start.h"

#include "platform/malloc_arenas.h"

namespace Forms {

void BeforeApplicationObject() {
    LimitMallocArenas(); // first: a thread that has allocated keeps a heap of its own
}

} // namespace Forms
