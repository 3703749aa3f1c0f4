#pragma once
// The pieces of the game-config builder, each appending its sections to the blob.
#include "factories/qz64/GameConfigBlob.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace QZ64 {

// Where the game keeps its data block and its warp-code overlay block in ROM.
inline constexpr uint32_t kGameDataBlockRom = 0xF9CAE0;
inline constexpr uint32_t kWarpOverlayBlockRom = 0xF37F90;

// The data block's sections 2-6 and 9 from the hack's copy, only what differs from
// the game's copy when diff (the two have the same size).
void AppendGameDataSections(ConfigBlobWriter& out, const std::vector<uint8_t>& hack,
                            const std::vector<uint8_t>* vanilla);

// Section 10: the warps the hack's patched overlay changes. vanilla is the game's data
// block in diff mode, gameOverlay the game's overlay block when present.
void AppendWarpSection(ConfigBlobWriter& out, const std::vector<uint8_t>& hack, const std::vector<uint8_t>* vanilla,
                       const std::vector<uint8_t>& patchedOverlay, const std::vector<uint8_t>* gameOverlay);

// Sections 7 and 8 from the note-door and puzzle region of a tool-built ROM.
void AppendDoorAndPuzzleSections(ConfigBlobWriter& out, const std::vector<uint8_t>& rom);

// The destination a warp function's code passes to a warp routine, scanning
// min(length, 200) bytes from offset within limit bytes of code.
std::optional<uint16_t> ScanWarpDestination(const std::vector<uint8_t>& code, uint32_t offset, uint32_t length,
                                            uint32_t limit);

struct WarpChange {
    uint16_t before;
    uint16_t after;
};
// The first warp call site of the game's overlay whose destination the patched overlay
// changes.
std::optional<WarpChange> ScanChangedWarp(const std::vector<uint8_t>& gameOverlay,
                                          const std::vector<uint8_t>& patchedOverlay, uint32_t offset, uint32_t length,
                                          uint32_t limit);

} // namespace QZ64
