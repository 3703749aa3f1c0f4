#pragma once
// The 64-bit FNV-1a hash (offset basis 0xcbf29ce484222325, prime 0x100000001b3),
// used by the resource registry and cache keys. No state; safe from any thread.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Corran {

constexpr uint64_t Fnv1a64(std::string_view bytes) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= static_cast<uint8_t>(byte);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// The hash of an integer's bytes, least significant byte first.
template <typename T> constexpr uint64_t Fnv1a64Integer(T value) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (size_t i = 0; i < sizeof(T); i++) {
        hash ^= static_cast<uint8_t>(static_cast<uint64_t>(value) >> (8 * i));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

} // namespace Corran
