#pragma once
// Byte orders of the extractor's readers and writers, and the byte reversal they use.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace QLN {

// 0 is the host's little-endian order; any other value reverses every value of 2, 4
// or 8 bytes on the way in or out (the console's data is big-endian).
enum Endianness : int32_t { Little = 0, Big = 1 };

template <typename T> T SwapBytes(T value) {
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

} // namespace QLN
