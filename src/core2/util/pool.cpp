/*
 * Hands out fixed-size elements by popping a free list and takes them back by pushing onto its
 * front, so the last element freed is the next one given out. Element size and count are read from
 * the block itself on each use. Indexes stay valid when the pool grows, but element addresses do
 * not survive a move of the block. Freeing and the in-use test cost time in proportion to the
 * length of the free list.
 */
#include "core2/util/pool.h"

#include <spdlog/spdlog.h>

#include <cstdlib>
#include <cstring>

namespace {

constexpr int32_t kHeaderSize = 4;
constexpr int32_t kGrowBy = 10;
// The count and the links are stored as int16, which caps the count at 32767.
constexpr int32_t kMaxCount = INT16_MAX;

// The block's fields, read and written bytewise: elements need not be aligned.
int16_t ReadShort(const void* at) {
    int16_t value;
    std::memcpy(&value, at, sizeof(value));
    return value;
}

void WriteShort(void* at, int32_t value) {
    const int16_t narrow = static_cast<int16_t>(value);
    std::memcpy(at, &narrow, sizeof(narrow));
}

uint8_t* Bytes(FreeListPool* pool) {
    return reinterpret_cast<uint8_t*>(pool);
}

int32_t ElementSize(FreeListPool* pool) {
    return ReadShort(Bytes(pool));
}

int32_t Count(FreeListPool* pool) {
    return ReadShort(Bytes(pool) + 2);
}

uint8_t* Element(FreeListPool* pool, int32_t index) {
    return Bytes(pool) + kHeaderSize + static_cast<size_t>(index) * ElementSize(pool);
}

// For element 0 this is the list head. For the others it is a link only while the element is free;
// in use, the same two bytes belong to the caller's data.
int32_t Link(FreeListPool* pool, int32_t index) {
    return ReadShort(Element(pool, index));
}

void SetLink(FreeListPool* pool, int32_t index, int32_t next) {
    WriteShort(Element(pool, index), next);
}

size_t BlockSize(int32_t elementSize, int32_t count) {
    return kHeaderSize + static_cast<size_t>(elementSize) * count;
}

bool IndexInPool(FreeListPool* pool, int32_t index, const char* operation) {
    if (index >= 1 && index < Count(pool)) {
        return true;
    }
    SPDLOG_ERROR("[pool] {}: index {} is outside 1..{}; ignored", operation, index, Count(pool) - 1);
    return false;
}

// Whether index is on the free list. The walk takes at most count steps, so a list
// that loops (which a free list never should) still ends.
bool OnFreeList(FreeListPool* pool, int32_t index) {
    const int32_t count = Count(pool);
    int32_t free = Link(pool, 0);
    for (int32_t steps = 0; free != 0 && steps < count; steps++) {
        if (free == index) {
            return true;
        }
        // Checked before the link is followed, since a bad index would read outside the elements.
        // The answer is then false, as for an index that is not on the list.
        if (free < 1 || free >= count) {
            SPDLOG_ERROR("[pool] free list holds index {} outside 1..{}", free, count - 1);
            return false;
        }
        free = Link(pool, free);
    }
    return false;
}

} // namespace

FreeListPool* pool_create(int32_t elementSize, int32_t n) {
    // Two bytes are the least that can hold a link. n stops at 32766 because element 0 adds one to
    // the count.
    if (elementSize < 2 || elementSize > INT16_MAX || n < 0 || n >= kMaxCount) {
        SPDLOG_ERROR("[pool] cannot create a pool of {} elements of {} bytes", n, elementSize);
        return nullptr;
    }
    auto* pool = static_cast<FreeListPool*>(std::calloc(1, BlockSize(elementSize, n + 1)));
    if (pool == nullptr) {
        SPDLOG_ERROR("[pool] out of memory for {} elements of {} bytes", n, elementSize);
        return nullptr;
    }
    WriteShort(Bytes(pool), elementSize);
    WriteShort(Bytes(pool) + 2, n + 1);
    pool_reset_free_list(pool);
    return pool;
}

// Writes the first two bytes of every element, those in use included. With a count of 4 the links
// become 1, 2, 3, 0.
void pool_reset_free_list(FreeListPool* pool) {
    const int32_t count = Count(pool);
    for (int32_t i = 0; i < count; i++) {
        SetLink(pool, i, i + 1 < count ? i + 1 : 0);
    }
}

void* pool_alloc_item(FreeListPool** pool, int16_t* index) {
    if (Link(*pool, 0) == 0) {
        const int32_t count = Count(*pool);
        const int32_t elementSize = ElementSize(*pool);
        if (count > kMaxCount - kGrowBy) {
            SPDLOG_ERROR("[pool] cannot grow past {} elements", count);
            *index = 0;
            return nullptr;
        }
        // A failed realloc leaves the old block in place, so *pool is replaced only after success.
        auto* grown = static_cast<FreeListPool*>(std::realloc(*pool, BlockSize(elementSize, count + kGrowBy)));
        if (grown == nullptr) {
            SPDLOG_ERROR("[pool] out of memory growing to {} elements", count + kGrowBy);
            *index = 0;
            return nullptr;
        }
        *pool = grown;
        // The new count has to be stored before the loop, because pool_free_item refuses indexes
        // outside it. Pushing from the top down leaves the lowest index at the head: growing from
        // a count of 4 links 4, 5 and on up to 13.
        WriteShort(Bytes(grown) + 2, count + kGrowBy);
        for (int32_t i = count + kGrowBy - 1; i >= count; i--) {
            // realloc does not clear the bytes it adds.
            std::memset(Element(grown, i), 0, elementSize);
            pool_free_item(grown, i);
        }
    }
    const int32_t head = Link(*pool, 0);
    // The element is not cleared when handed out: its first two bytes still hold the old link, and
    // a reused element keeps the rest of its earlier contents.
    SetLink(*pool, 0, Link(*pool, head));
    *index = static_cast<int16_t>(head);
    return Element(*pool, head);
}

void pool_free_item(FreeListPool* pool, int32_t index) {
    if (!IndexInPool(pool, index, "free")) {
        return;
    }
    if (OnFreeList(pool, index)) {
        SPDLOG_ERROR("[pool] free: index {} is already free; ignored", index);
        return;
    }
    // The old head goes into the element first; overwriting the head before that would lose the
    // rest of the list.
    SetLink(pool, index, Link(pool, 0));
    SetLink(pool, 0, index);
}

void* pool_item_get(FreeListPool* pool, int32_t index) {
    if (!IndexInPool(pool, index, "get")) {
        return nullptr;
    }
    return Element(pool, index);
}

bool pool_is_in_use(FreeListPool* pool, int32_t index) {
    if (!IndexInPool(pool, index, "in-use test")) {
        return false;
    }
    return !OnFreeList(pool, index);
}

int32_t pool_capacity_get(FreeListPool* pool) {
    return Count(pool);
}
