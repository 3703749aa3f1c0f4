#pragma once
// A romhack ROM made in memory for the game-config builder: the romhack tool's patched
// overlay (the game's code constants, two warp functions), the hack's copy of the
// game-data block after it, the game's own data block and warp overlay at their ROM
// offsets, and the note-door and puzzle region near the end of a large ROM. Every
// value starts as the game's; tests change what they need.
#include "factories/qz64/GameConfig.h"
#include "kindrel_romhack/RomhackRoms.h"

#include <cstring>
#include <optional>
#include <string>

namespace configtest {

using romhacktest::Bytes;
using romhacktest::Jal;
using romhacktest::PutWord;

constexpr uint32_t kOverlayAt = 0x1010000;
constexpr uint32_t kOverlayRam = 0x80286F90;
constexpr uint32_t kDataBlockSize = 90000;
constexpr size_t kDoorRegion = 0x3F5CDB0;
constexpr size_t kLargeRom = 0x3F60000;
constexpr uint32_t kWarpFunctionA = 0x1000; // warp 0: routine base 0
constexpr uint32_t kWarpFunctionB = 0x1100; // warps 1 and 2: routine base 0x1000

inline void PutHalf(Bytes& bytes, size_t at, uint16_t value) {
    bytes.at(at) = static_cast<uint8_t>(value >> 8);
    bytes.at(at + 1) = static_cast<uint8_t>(value);
}

// A warp function: the jal to a warp routine, then the call site loading imm into a1.
inline void PutWarpFunction(Bytes& code, uint32_t at, uint32_t routine, uint16_t imm) {
    PutWord(code, at, Jal(routine));
    PutWord(code, at + 4, 0x24050000u | imm);
    PutWord(code, at + 8, 0x8FBF0014);
    PutWord(code, at + 12, 0x27BD0018);
    PutWord(code, at + 16, 0x03E00008);
    PutWord(code, at + 20, 0);
}

struct HackParts {
    Bytes patchedOverlay = Bytes(0xDC600, 0);
    Bytes gameOverlay = Bytes(0xDC600, 0);
    Bytes hackData = Bytes(kDataBlockSize, 0);
    std::optional<Bytes> vanillaData = Bytes(kDataBlockSize, 0);
    size_t romSize = 20 * romhacktest::kMiB;
    // The note-door and puzzle region, written when the ROM is large enough.
    Bytes doorRegion = Bytes(0x26A0, 0);

    HackParts() {
        const uint32_t offsets[24] = { 0x3E17B, 0x986FA, 0x98BAE, 0xE84E,  0x4A7E6, 0x4A7EE, 0x4A7F6, 0x4A7FE,
                                       0x4A806, 0xBF21E, 0xBF23E, 0xBF25A, 0xBF216, 0xBF236, 0xBF256, 0x4ADA,
                                       0x8AC5E, 0x8ACAA, 0x8ACAE, 0x986FA, 0x98BAE, 0x8AC9F, 0x8B4AB, 0x8B753 };
        const uint16_t values[24] = { 133, 1,   105, 0xC3A0, 5,  10, 15, 20,  25,    100, 50, 10,
                                      200, 100, 20,  100,    10, 2,  6,  274, 26898, 11,  11, 6 };
        const bool bytes[24] = { true,  true,  true,  false, false, false, false, false, false, false, false, false,
                                 false, false, false, false, false, false, false, false, false, true,  true,  true };
        for (int i = 0; i < 24; i++) {
            if (bytes[i]) {
                patchedOverlay[offsets[i]] = static_cast<uint8_t>(values[i]);
            }
        }
        for (int i = 0; i < 24; i++) {
            if (!bytes[i]) {
                PutHalf(patchedOverlay, offsets[i], values[i]);
            }
        }
        for (Bytes* code : { &patchedOverlay, &gameOverlay }) {
            PutWarpFunction(*code, kWarpFunctionA, 0x8031CC8C, 0x8C03);
            PutWarpFunction(*code, kWarpFunctionB, 0x8031DC8C, 0x0105);
        }
        Bytes& data = *vanillaData;
        // World by map: two skipped zero keys, two records, then the end.
        PutHalf(data, 0x8288 + 16, 0x01);
        PutHalf(data, 0x8288 + 18, 11);
        PutHalf(data, 0x8288 + 24, 0x8C);
        PutHalf(data, 0x8288 + 26, 11);
        for (uint16_t i = 0; i < 11; i++) {
            PutHalf(data, 0x8FD0 + 4 * i, static_cast<uint16_t>(0x69 + i));
            PutHalf(data, 0x8FD2 + 4 * i, i);
        }
        for (uint16_t i = 0; i < 2; i++) {
            PutHalf(data, 0xA8F0 + 8 * i, static_cast<uint16_t>(1 + i));
            PutHalf(data, 0xA8F2 + 8 * i, static_cast<uint16_t>(0x22 + i));
            PutHalf(data, 0xA8F4 + 8 * i, static_cast<uint16_t>(0x30 + i));
        }
        for (uint16_t i = 0; i < 2; i++) {
            PutHalf(data, 0x87B0 + 40 * i, static_cast<uint16_t>(0x12 + i));
            PutHalf(data, 0x87B0 + 40 * i + 4, 0x700);
        }
        PutHalf(data, 0x7650, 0x40);
        PutHalf(data, 0x7652, 0x14A1);
        size_t at = 0x15034;
        for (const char* title : QZ64::VanillaPauseMenuTitles) {
            std::memcpy(data.data() + at, title, std::strlen(title));
            at += std::strlen(title) + 1;
        }
        PutWord(data, 0xC3F0, kOverlayRam + kWarpFunctionA);
        PutWord(data, 0xC3F4, kOverlayRam + kWarpFunctionB);
        PutWord(data, 0xC3F8, kOverlayRam + kWarpFunctionB);
        PutWord(data, 0xC3FC, 0x80100000); // below the overlay: no warp function of it
        hackData = data;

        for (size_t door = 0; door < 12; door++) {
            PutHalf(doorRegion, 0x7CC + 2 * door, QZ64::VanillaNoteDoorCosts[door]);
        }
        for (size_t puzzle = 0; puzzle < 11; puzzle++) {
            const auto& vanilla = QZ64::VanillaPlinketPuzzles[puzzle];
            doorRegion[0x1B48 + 4 * puzzle] = vanilla.cost;
            doorRegion[0x1B49 + 4 * puzzle] = vanilla.size;
            PutHalf(doorRegion, 0x1B4A + 4 * puzzle, vanilla.flag);
        }
    }

    Bytes Rom() const {
        Bytes rom(romSize, 0);
        const Bytes overlayBlock = qztest::MakeZipBlock(patchedOverlay);
        romhacktest::PlaceOverlay(rom, kOverlayAt, patchedOverlay);
        romhacktest::Put(rom, kOverlayAt + overlayBlock.size() + 0x10, qztest::MakeZipBlock(hackData));
        if (vanillaData) {
            romhacktest::Put(rom, 0xF9CAE0, qztest::MakeZipBlock(*vanillaData));
        }
        romhacktest::Put(rom, 0xF37F90, qztest::MakeZipBlock(gameOverlay));
        if (romSize > kDoorRegion + doorRegion.size()) {
            romhacktest::Put(rom, kDoorRegion, doorRegion);
        }
        return rom;
    }
};

} // namespace configtest
