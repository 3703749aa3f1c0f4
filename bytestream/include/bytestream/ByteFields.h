#pragma once
// Integers stored in a byte order at a place in memory: the console's data is
// big-endian, the resource headers little-endian.
#include "bytestream/Endianness.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Bytestream {

// The unsigned value of T's size stored at bytes in big-endian (or little-endian) order,
// and the value stored that way; callers check that sizeof(T) bytes are there.
template <typename T> T LoadBigEndian(const uint8_t* bytes) {
    static_assert(std::is_unsigned_v<T>);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return std::endian::native == std::endian::big ? value : SwapBytes(value);
}

template <typename T> T LoadLittleEndian(const uint8_t* bytes) {
    static_assert(std::is_unsigned_v<T>);
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    return std::endian::native == std::endian::little ? value : SwapBytes(value);
}

template <typename T> void StoreBigEndian(uint8_t* bytes, T value) {
    static_assert(std::is_unsigned_v<T>);
    if constexpr (std::endian::native != std::endian::big) {
        value = SwapBytes(value);
    }
    std::memcpy(bytes, &value, sizeof(T));
}

} // namespace Bytestream
