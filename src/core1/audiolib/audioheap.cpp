/*
 * Hands out 16-byte aligned blocks from one buffer by moving a position forward; single blocks
 * cannot be given back.
 */
#include "core1/audiolib/audioheap.h"

int32_t audio_heap_init(AudioHeap* heap, void* buffer, int32_t length) {
    const auto address = reinterpret_cast<uintptr_t>(buffer);
    // An address ending in 4 skips 12 bytes; the outer mask turns 16 into 0 for an aligned one.
    const auto skipped = static_cast<int32_t>((16 - (address & 15)) & 15);
    heap->base = static_cast<uint8_t*>(buffer) + skipped;
    heap->current = heap->base;
    heap->length = length > skipped ? length - skipped : 0;
    heap->count = 0;
    return static_cast<int32_t>(address & 15);
}

void* audio_heap_alloc(AudioHeap* heap, int32_t count, int32_t size) {
    if (count < 0 || size < 0) {
        return nullptr;
    }
    // Computed in 64 bits so the product cannot overflow; 3 x 10 bytes take 32.
    const int64_t bytes = (static_cast<int64_t>(count) * size + 15) & ~int64_t { 15 };
    const int64_t left = heap->length - (heap->current - heap->base);
    if (bytes > left) {
        return nullptr;
    }
    void* block = heap->current;
    heap->current += bytes;
    return block;
}
