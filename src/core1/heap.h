#pragma once
/* The game's memory calls, served by the process heap; blocks never move unless
 * their owner resizes them. The console heap's bookkeeping survives as fixed answers
 * that callers still consult. Thread-safe as the process heap is. */
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The console heap's size, which the trail effects read. */
#define HEAP_TOTAL_SIZE 2164000

/* A new zero-filled block of size bytes; null when the heap has none. */
void* heap_calloc(size_t size);
/* block resized to size bytes, moved when it must; the bytes gained are not
 * cleared. Null, with block left as it was, when the heap has no room. */
void* heap_realloc(void* block, size_t size);
/* Returns block to the heap; null is allowed. */
void heap_free(void* block);

/* Copies length bytes one by one, lowest address first; nothing for length <= 0. */
void mem_copy(void* destination, const void* source, int32_t length);
/* Copies ceil(length / 4) 32-bit words, so up to 3 bytes past length; nothing for
 * length <= 0. */
void mem_copy_words(void* destination, const void* source, int32_t length);
/* The value unchanged: the re-seat of a block that never moves. */
void* stub_identity(void* value);

/* Writes the largest free block, 0x7FFFFFFF, to *size and answers 0. */
int32_t heap_largest_free_get(int32_t* size);
/* 0: the process heap keeps no count. */
int32_t heap_used_get(void);
int32_t heap_total_size(void);
/* 3 for kind 2, else 18. */
int32_t heap_size_class(int32_t kind);

/* False from the start of a map load (heap_low_mark_set) to the next unload
 * (heap_low_mark_clear), else true. */
bool heap_has_room(void);
void heap_low_mark_set(void);
void heap_low_mark_clear(void);

/* No compaction is ever requested: false, and clearing changes nothing. */
bool heap_defrag_requested(void);
void heap_defrag_request_clear(void);

/* The console heap's per-frame bookkeeping (deferred releases, buffers released after
 * some frames, a frame count). Blocks are released at once here, so these do nothing. */
void heap_flush_deferred_frees(void);
void heap_frame_update(void);
void heap_frame_counter_step(void);

#ifdef __cplusplus
}
#endif
