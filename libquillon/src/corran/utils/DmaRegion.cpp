/*
 * Keeps a small table of registered memory ranges and shortens copies that would run past the end
 * of the range they start in. Registering publishes entries through sRegionCount, and
 * dma_copy_clamped asks dma_region_clamp how much it may read.
 */
#include "corran/utils/DmaRegion.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace {

struct Region {
    uintptr_t start;
    uintptr_t end;
};

constexpr int32_t kMaxRegions = 8;

Region sRegions[kMaxRegions];
// Published after its entry is written, so a reader that sees a count sees whole entries.
std::atomic<int32_t> sRegionCount { 0 };

} // namespace

void dma_region_register(const void* start, size_t size) {
    // The relaxed load suits one registering thread at a time: two at once could take the same
    // slot.
    const int32_t count = sRegionCount.load(std::memory_order_relaxed);
    if (count >= kMaxRegions) {
        return;
    }
    const auto address = reinterpret_cast<uintptr_t>(start);
    sRegions[count] = Region { address, address + size };
    sRegionCount.store(count + 1, std::memory_order_release);
}

void dma_regions_clear(void) {
    sRegionCount.store(0, std::memory_order_release);
}

size_t dma_region_clamp(const void* source, size_t length) {
    const auto address = reinterpret_cast<uintptr_t>(source);
    const int32_t count = sRegionCount.load(std::memory_order_acquire);
    for (int32_t i = 0; i < count; i++) {
        if (sRegions[i].start <= address && address < sRegions[i].end) {
            // With a region from 0x1000 to 0x2000, a source of 0x1F00 and length 0x200 gives
            // 0x100. A source in no region keeps its full length.
            return std::min<size_t>(sRegions[i].end - address, length);
        }
    }
    return length;
}

int32_t dma_copy_clamped(void* ioMessage, int32_t priority, int32_t direction, uintptr_t source, void* destination,
                         size_t size, void* messageQueue) {
    const void* from = reinterpret_cast<const void*>(source);
    const size_t readable = dma_region_clamp(from, size);
    // Zeroed first, so the part past the region's end reads as zeros rather than old contents.
    if (readable < size) {
        std::memset(destination, 0, size);
    }
    if (readable > 0) {
        std::memcpy(destination, from, readable);
    }
    return 0;
}
