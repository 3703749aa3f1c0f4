// Stand-in for the game's memory wrappers: the process heap.
#include "core1/heap.h"

#include <stdlib.h>

void* heap_calloc(size_t size) {
    return calloc(1, size);
}

void* heap_realloc(void* block, size_t size) {
    return realloc(block, size);
}

void heap_free(void* block) {
    free(block);
}
