/*
 * Forwards allocation to the C library and keeps one atomic flag that one call sets, another
 * clears and heap_has_room reads inverted. The flag never makes an allocation fail; it just
 * informs callers that ask. The other queries answer constants, and the frame hooks are empty.
 */
#include "core1/heap.h"

#include <atomic>

#include <stdlib.h>
#include <string.h>

namespace {

// Read by the audio thread as well.
std::atomic<bool> sLowMemoryMark { false };

} // namespace

void* heap_calloc(size_t size) {
    return calloc(1, size);
}

void* heap_realloc(void* block, size_t size) {
    return realloc(block, size);
}

void heap_free(void* block) {
    free(block);
}

void mem_copy(void* destination, const void* source, int32_t length) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    // With bytes {1, 2, 3}, destination one byte above source and length 2, each write feeds the
    // next read, giving {1, 1, 1}.
    for (int32_t i = 0; i < length; i++) {
        to[i] = from[i];
    }
}

void mem_copy_words(void* destination, const void* source, int32_t length) {
    uint8_t* to = static_cast<uint8_t*>(destination);
    const uint8_t* from = static_cast<const uint8_t*>(source);
    // Length 5 runs at offsets 0 and 4, so both buffers need 8 bytes. Copying through word allows
    // unaligned pointers.
    for (int32_t offset = 0; offset < length; offset += 4) {
        uint32_t word;
        memcpy(&word, from + offset, sizeof(word));
        memcpy(to + offset, &word, sizeof(word));
    }
}

void* stub_identity(void* value) {
    return value;
}

int32_t heap_largest_free_get(int32_t* size) {
    *size = 0x7FFFFFFF;
    return 0;
}

int32_t heap_used_get(void) {
    return 0;
}

int32_t heap_total_size(void) {
    return HEAP_TOTAL_SIZE;
}

int32_t heap_size_class(int32_t kind) {
    return kind == 2 ? 3 : 18;
}

bool heap_has_room(void) {
    return !sLowMemoryMark.load();
}

void heap_low_mark_set(void) {
    sLowMemoryMark.store(true);
}

void heap_low_mark_clear(void) {
    sLowMemoryMark.store(false);
}

bool heap_defrag_requested(void) {
    return false;
}

void heap_defrag_request_clear(void) {}

void heap_flush_deferred_frees(void) {}

void heap_frame_update(void) {}

void heap_frame_counter_step(void) {}
