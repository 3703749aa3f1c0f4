#pragma once
// The console's kinds of address: a segment address names a segment in its top byte
// (1 to 31) and an offset into that segment's file in its low 24 bits; a virtual
// address has a top byte of 0x80 or above; any other value is a plain ROM offset.
#include <cstdint>

namespace QZ64 {

inline constexpr uint32_t kSegmentOffsetMask = 0xFFFFFF;

constexpr uint32_t SegmentOf(uint32_t address) {
    return address >> 24;
}

constexpr bool IsSegmentAddress(uint32_t address) {
    return SegmentOf(address) >= 1 && SegmentOf(address) <= 0x1F;
}

constexpr bool IsSegmentedOrVirtual(uint32_t address) {
    return IsSegmentAddress(address) || SegmentOf(address) >= 0x80;
}

// A segment address without its segment; other addresses unchanged.
constexpr uint32_t WithoutSegment(uint32_t address) {
    return IsSegmentAddress(address) ? address & kSegmentOffsetMask : address;
}

// The offset into its file of a segment or virtual address (its low 24 bits); plain
// offsets unchanged.
constexpr uint32_t InFileOffset(uint32_t address) {
    return IsSegmentedOrVirtual(address) ? address & kSegmentOffsetMask : address;
}

} // namespace QZ64
