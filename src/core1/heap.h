#pragma once
/* The game's memory calls, served by the process heap; blocks never move. */
#include <stddef.h>

/* A new zero-filled block of size bytes; null when the heap has none. */
void* heap_calloc(size_t size);
