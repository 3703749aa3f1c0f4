#pragma once
/* The game's growable array of fixed-size records. An array is one heap block: a
 * 32-byte header {element size, first element, end, capacity end} followed by the
 * elements. Growing reallocates the block, so owners keep the array through a
 * pointer that vararray_push and vararray_insert_at may replace; the owner frees
 * the block with heap_free. Elements gained by growing are not cleared. Game thread. */
#include <stdint.h>

typedef struct VarArray {
    int32_t elementSize;
    uint8_t* first;
    uint8_t* end;
    uint8_t* capacityEnd;
} VarArray;

/* Elements added when a full array grows. */
#define VARARRAY_GROW_BY 5

/* A zero-filled empty array with room for capacity elements of elementSize bytes.
 * Null, with a log line, for a size below 1, a negative capacity or no memory. */
VarArray* vararray_new(int32_t elementSize, int32_t capacity);
int32_t vararray_count(const VarArray* array);
void* vararray_begin(const VarArray* array);
void* vararray_end(const VarArray* array);
/* Element index; the caller keeps index below the count. */
void* vararray_at(const VarArray* array, int32_t index);
/* Count 0; the memory stays. */
void vararray_clear(VarArray* array);
/* A new last element, holding whatever bytes its memory held. A full array grows
 * to count + 5 elements and *array is replaced. Null, with a log line and the
 * array unchanged, when the heap has no room. */
void* vararray_push(VarArray** array);
/* Opens a slot at index (0 to count) by moving the elements from index on up by
 * one, growing as vararray_push does; the slot keeps its old bytes. Null, with a
 * log line, for an index outside 0..count or no memory. */
void* vararray_insert_at(VarArray** array, int32_t index);
/* Moves the elements after index down by one and drops the last. An index outside
 * 0..count-1 is logged and ignored. */
void vararray_remove_at(VarArray* array, int32_t index);
