#pragma once
// ROM images of romhacks, made in memory: a patched code overlay that the boot code's
// first address pair points to, MIPS jump words, code blobs and asset tables.
#include "support/SyntheticRom.h"

#include <cstdint>
#include <vector>

namespace romhacktest {

using Bytes = std::vector<uint8_t>;

constexpr size_t kMiB = 0x100000;

inline void PutWord(Bytes& rom, size_t at, uint32_t word) {
    for (int b = 0; b < 4; b++) {
        rom.at(at + b) = static_cast<uint8_t>(word >> (24 - 8 * b));
    }
}

inline void Put(Bytes& rom, size_t at, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), rom.begin() + static_cast<std::ptrdiff_t>(at));
}

inline uint32_t Jal(uint32_t target) {
    return 0x0C000000u | (target & 0x0FFFFFFFu) >> 2;
}

inline uint32_t Jump(uint32_t target) {
    return 0x08000000u | (target & 0x0FFFFFFFu) >> 2;
}

constexpr uint32_t kPrologue = 0x27BDFFE8; // addiu sp, sp, -24

// Points the boot code's address pair (high half at highAt, low half at lowAt, the low
// half added as a signed number) at address.
inline void PointOverlayPair(Bytes& rom, uint32_t address, size_t highAt = 0x107E, size_t lowAt = 0x1086) {
    const uint16_t low = static_cast<uint16_t>(address & 0xFFFF);
    const uint16_t high = static_cast<uint16_t>((address >> 16) + (low >= 0x8000 ? 1 : 0));
    rom.at(highAt) = static_cast<uint8_t>(high >> 8);
    rom.at(highAt + 1) = static_cast<uint8_t>(high);
    rom.at(lowAt) = static_cast<uint8_t>(low >> 8);
    rom.at(lowAt + 1) = static_cast<uint8_t>(low);
}

// A zip block of payload at address, pointed to by the first address pair.
inline void PlaceOverlay(Bytes& rom, uint32_t address, const Bytes& payload) {
    Put(rom, address, qztest::MakeZipBlock(payload));
    PointOverlayPair(rom, address);
}

// An overlay payload of the romhack tool's size with these jump words at its start.
inline Bytes ToolOverlay(const std::vector<uint32_t>& words = {}) {
    Bytes payload(0xDC600, 0);
    for (size_t i = 0; i < words.size(); i++) {
        PutWord(payload, 0x100 + 8 * i, words[i]);
    }
    return payload;
}

// A code blob: a prologue, then jalCount jal words into high RAM, padded to size.
inline Bytes CodeBlob(size_t size, int jalCount, uint32_t target = 0x80400100) {
    Bytes blob(size, 0x11);
    PutWord(blob, 0, kPrologue);
    for (int i = 0; i < jalCount; i++) {
        PutWord(blob, 8 + 8 * static_cast<size_t>(i), Jal(target + 0x10 * static_cast<uint32_t>(i)));
    }
    return blob;
}

} // namespace romhacktest
