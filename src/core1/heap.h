#pragma once
/* The game's memory calls, served by the process heap; blocks never move unless
 * their owner resizes them. */
#include <stddef.h>

/* A new zero-filled block of size bytes; null when the heap has none. */
void* heap_calloc(size_t size);
/* block resized to size bytes, moved when it must; the bytes gained are not
 * cleared. Null, with block left as it was, when the heap has no room. */
void* heap_realloc(void* block, size_t size);
/* Returns block to the heap; null is allowed. */
void heap_free(void* block);
