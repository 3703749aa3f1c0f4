#pragma once
// What the extractor asks of a ROM larger than the game's own before extracting it:
// was it built with the romhack tool (its patched code overlay inflates to exactly
// 0xDC600 bytes), where are that overlay and the hack's copy of the game-data block,
// and does it carry custom MIPS code the port cannot run. Every answer is computed
// per call; nothing here throws, a failure is a not-found result.
#include "factories/qz64/AssetTableWalk.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace QZ64 {

// The inflated size of the patched overlay in builds of the romhack tool.
inline constexpr uint32_t ToolOverlaySize = 0xDC600;
// The most input one inflation of a ROM block is given.
inline constexpr uint64_t MaxInflateInput = 0x100000;

// One of the game's zip blocks, inflated.
struct InflatedBlock {
    std::vector<uint8_t> bytes;
    uint32_t romOffset = 0;
};

// Custom code found in a ROM.
struct CustomCodeResult {
    bool found = false;
    uint32_t romOffset = 0; // 0 when the code has no ROM location
    uint32_t jalCount = 0;  // jal words into high RAM, or overlay hooks
    uint32_t firstTarget = 0;
    uint32_t ramBase = 0; // a multiple of 0x100000
    uint16_t kind = 0;    // 1 the tool's raw blob at 0x3F00000; 2 other injected code
    uint8_t sha1[20] = {};
};

// 0: at most 16 MiB; 1: larger, with a patched overlay of 0xDC600 inflated bytes;
// 2: larger, with a patched overlay of another size; 3: larger, without one.
int ClassifyOversizedRom(const std::vector<uint8_t>& rom);

// The overlay whose ROM address the boot code loads at one of nine known lui/addiu
// pairs: a zip block of 800000 to 1000000 inflated bytes.
std::optional<InflatedBlock> FindPatchedOverlay(const std::vector<uint8_t>& rom);

// Whether length bytes look like code: a stack-frame prologue within their first 256
// bytes and at least four jal words into high RAM. Fills the count, the first such
// target, its RAM base and, when sha1 is given, the bytes' SHA-1.
bool CheckCustomCodeBlob(const uint8_t* blob, size_t length, uint32_t& jalCount, uint32_t& firstTarget,
                         uint32_t& ramBase, uint8_t* sha1 = nullptr);

// Looks for a compressed code blob from 0x3F00000 on, then the tool's raw blob at
// 0x3F00000, then code hooked into the patched overlay.
bool FindInjectedCustomCode(const std::vector<uint8_t>& rom, CustomCodeResult& result);

// Code the patched overlay (and its companion overlay) jumps to in high RAM: the ROM
// region that backs the jumps, or, when none is found, no location and the SHA-1 of
// the sorted jump targets.
bool DetectOverlayHookedCustomCode(const std::vector<uint8_t>& rom, uint32_t& romOffset, uint32_t& hookCount,
                                   uint32_t& lowestTarget, uint32_t& ramBase, uint8_t* sha1 = nullptr);

// Appends the target of every j or jal word of the bytes that lies in high RAM
// (0x80400000-0x807FFFFF), in word order.
void CollectHighRamJumpTargets(const uint8_t* bytes, size_t length, std::vector<uint32_t>& targets);

// True when custom code is found; kind and the code's SHA-1 as 40 lower-case hex
// digits. Kind 0 and an empty text otherwise.
bool GetInjectedCodeSha1(const std::vector<uint8_t>& rom, uint16_t& kind, std::string& sha1);

// The first zip block of 80000 to 100000 inflated bytes in the 0x80000 bytes after
// searchStart + 6; nothing when that block does not inflate.
std::optional<InflatedBlock> FindRelocatedF9CAE0(const std::vector<uint8_t>& rom, uint32_t searchStart);

// The zip block at offset when it inflates to exactly the size its header gives,
// reading at most maxInput bytes and never past the ROM's end.
std::optional<InflatedBlock> InflateRomBlock(const std::vector<uint8_t>& rom, uint64_t offset, uint64_t maxInput);

} // namespace QZ64
