#pragma once
// Byte order of stored data, and the byte reversal between the orders.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace Bytestream {

// Little is the host's order: values are used as stored. Readers and writers treat
// every non-zero value as Big and reverse the bytes of each value of 2, 4 or 8 bytes;
// single bytes and raw byte ranges are never reversed.
enum Endianness : int32_t { Little = 0, Big = 1 };

template <typename T> T SwapBytes(T value) {
    auto bytes = std::bit_cast<std::array<uint8_t, sizeof(T)>>(value);
    std::reverse(bytes.begin(), bytes.end());
    return std::bit_cast<T>(bytes);
}

} // namespace Bytestream
