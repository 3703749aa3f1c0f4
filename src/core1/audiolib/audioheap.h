#pragma once
/* The audio heap: a bump allocator over one block, from which every audio record is
 * taken at start-up and never returned. */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AudioHeap {
    uint8_t* base;
    uint8_t* current;
    int32_t length;
    int32_t count;
} AudioHeap;

/* Makes the heap over buffer: base is the buffer's address aligned up to 16, the
 * length what of the buffer lies from there on. Answers the low four bits of the
 * buffer's address that the alignment removed (0 when it was aligned). */
int32_t audio_heap_init(AudioHeap* heap, void* buffer, int32_t length);
/* count x size bytes rounded up to 16 at the current position; null (nothing taken)
 * when they do not fit or either number is negative. Not cleared. */
void* audio_heap_alloc(AudioHeap* heap, int32_t count, int32_t size);

#ifdef __cplusplus
}
#endif
