/*
 * Implements a growable array whose header and elements share one heap block. The header's first,
 * end and capacityEnd point into that same block, so Seat has to set them whenever the block is
 * made or moved. A push goes through Reserve, which may replace the caller's array pointer, and an
 * insertion is a push followed by a shift. Element addresses and copies of the array pointer must
 * therefore be fetched again after either.
 */
#include "core2/util/vararray.h"

#include "core1/heap.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

// Distance from the start of the block to the first element; the assertion stops a larger VarArray
// from overlapping the elements.
constexpr size_t kHeaderSize = 32;
static_assert(sizeof(VarArray) <= kHeaderSize);
constexpr size_t kMaxBlock = static_cast<size_t>(INT32_MAX);

uint8_t* Elements(VarArray* array) {
    return reinterpret_cast<uint8_t*>(array) + kHeaderSize;
}

// Points the header at the block's elements after the block was made or moved.
void Seat(VarArray* array, size_t count, size_t capacity) {
    array->first = Elements(array);
    array->end = array->first + count * array->elementSize;
    array->capacityEnd = array->first + capacity * array->elementSize;
}

bool BlockSize(int32_t elementSize, size_t capacity, size_t* size) {
    // Dividing the limit, rather than multiplying the capacity, keeps the test itself from
    // overflowing. elementSize must be positive.
    if (capacity > (kMaxBlock - kHeaderSize) / static_cast<size_t>(elementSize)) {
        return false;
    }
    *size = kHeaderSize + capacity * elementSize;
    return true;
}

// Makes room for one more element; false, with a log line, when the heap has none.
bool Reserve(VarArray** array) {
    VarArray* old = *array;
    if (old->end != old->capacityEnd) {
        return true;
    }
    // Taken before the realloc, because the count is derived from pointers that a move makes
    // stale.
    const size_t count = vararray_count(old);
    size_t size = 0;
    if (!BlockSize(old->elementSize, count + VARARRAY_GROW_BY, &size)) {
        SPDLOG_ERROR("[vararray] cannot grow past {} elements of {} bytes", count, old->elementSize);
        return false;
    }
    auto* grown = static_cast<VarArray*>(heap_realloc(old, size));
    if (grown == nullptr) {
        SPDLOG_ERROR("[vararray] out of memory growing to {} elements of {} bytes", count + VARARRAY_GROW_BY,
                     old->elementSize);
        return false;
    }
    // The header was copied along with the block, so its three pointers may still refer to the old
    // address.
    Seat(grown, count, count + VARARRAY_GROW_BY);
    *array = grown;
    return true;
}

} // namespace

VarArray* vararray_new(int32_t elementSize, int32_t capacity) {
    size_t size = 0;
    // The sign checks have to come first: BlockSize divides by elementSize and takes the capacity
    // as unsigned.
    if (elementSize < 1 || capacity < 0 || !BlockSize(elementSize, capacity, &size)) {
        SPDLOG_ERROR("[vararray] cannot make an array of {} elements of {} bytes", capacity, elementSize);
        return nullptr;
    }
    auto* array = static_cast<VarArray*>(heap_calloc(size));
    if (array == nullptr) {
        SPDLOG_ERROR("[vararray] out of memory for {} elements of {} bytes", capacity, elementSize);
        return nullptr;
    }
    array->elementSize = elementSize;
    Seat(array, 0, capacity);
    return array;
}

int32_t vararray_count(const VarArray* array) {
    return static_cast<int32_t>((array->end - array->first) / array->elementSize);
}

void* vararray_begin(const VarArray* array) {
    return array->first;
}

void* vararray_end(const VarArray* array) {
    return array->end;
}

// The index is not checked here, so the caller must keep it in range.
void* vararray_at(const VarArray* array, int32_t index) {
    return array->first + static_cast<ptrdiff_t>(index) * array->elementSize;
}

// Only end moves: the capacity stays for later pushes and the old bytes are left in place.
void vararray_clear(VarArray* array) {
    array->end = array->first;
}

void* vararray_push(VarArray** array) {
    if (!Reserve(array)) {
        return nullptr;
    }
    uint8_t* slot = (*array)->end;
    (*array)->end += (*array)->elementSize;
    // The slot is not cleared and can hold bytes of an element removed earlier, so the caller has
    // to fill it completely.
    return slot;
}

void* vararray_insert_at(VarArray** array, int32_t index) {
    const int32_t count = vararray_count(*array);
    if (index < 0 || index > count) {
        SPDLOG_ERROR("[vararray] insert at {} is outside 0..{}; ignored", index, count);
        return nullptr;
    }
    if (vararray_push(array) == nullptr) {
        return nullptr;
    }
    const size_t size = (*array)->elementSize;
    // Worked out after the push, which may have moved the block.
    auto* slot = static_cast<uint8_t*>(vararray_at(*array, index));
    // count is still the number before the push: inserting at 1 among 4 elements moves 3 of them
    // up, and inserting at the end moves none. The slot keeps its old bytes until the caller
    // writes it.
    std::memmove(slot + size, slot, (count - index) * size);
    return slot;
}

void vararray_remove_at(VarArray* array, int32_t index) {
    const int32_t count = vararray_count(array);
    if (index < 0 || index >= count) {
        SPDLOG_ERROR("[vararray] remove at {} is outside 0..{}; ignored", index, count - 1);
        return;
    }
    const size_t size = array->elementSize;
    auto* slot = static_cast<uint8_t*>(vararray_at(array, index));
    // Keeps the order of the rest: removing 1 of 4 elements moves the last 2 down. The ranges can
    // overlap, hence memmove.
    std::memmove(slot, slot + size, (count - index - 1) * size);
    array->end -= size;
}
