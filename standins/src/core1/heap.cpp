// Stand-in for the game's memory wrappers: the process heap.
#include "core1/heap.h"

#include <stdlib.h>

void* heap_calloc(size_t size) {
    return calloc(1, size);
}
