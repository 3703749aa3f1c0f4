#pragma once
/* A pool of equally sized elements addressed by 16-bit indexes, with the free list
 * threaded through the free elements themselves. The pool is one heap block:
 * {int16 element size, int16 element count, element 0, element 1, ...}; element 0
 * is never handed out and its first 16 bits hold the head of the free list (0 ends
 * the list). Growing moves the block, so owners hold the pool through a pointer that
 * pool_alloc_item may replace; the owner frees the block with free().
 *
 * Indexes outside 1..count-1 are logged and ignored. Freeing and the in-use test walk
 * the free list. Game thread only. */
#include <stdint.h>

typedef struct FreeListPool FreeListPool;

/* A zeroed pool of n free elements of elementSize bytes (at least 2), linked in
 * ascending order. Null, with a log line, when the sizes do not fit 16 bits or the
 * heap refuses. */
FreeListPool* pool_create(int32_t elementSize, int32_t n);
/* Links every element 1..count-1 as free again, in ascending order. */
void pool_reset_free_list(FreeListPool* pool);
/* Takes the head of the free list: *index receives its index and the element's
 * address is returned. An empty list first grows the pool by ten elements, which
 * replaces *pool. Null and *index 0, with a log line, when the pool cannot grow. */
void* pool_alloc_item(FreeListPool** pool, int16_t* index);
/* Puts element index back at the head of the free list. Freeing an element that is
 * already free is logged and ignored. */
void pool_free_item(FreeListPool* pool, int32_t index);
/* The element's address; null for an index outside the pool. */
void* pool_item_get(FreeListPool* pool, int32_t index);
/* False when the index is on the free list (or outside the pool), else true. */
bool pool_is_in_use(FreeListPool* pool, int32_t index);
/* The element count, element 0 included. */
int32_t pool_capacity_get(FreeListPool* pool);
