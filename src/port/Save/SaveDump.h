#pragma once
// The console's save dump: 2048 bytes in the console's byte order, four slot blocks of
// 120 bytes that hold the three games, a global block, and after them one retention
// area of 320 bytes per block for the port's note and Wimbit retention.
#include "core2/state/savedata.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace SaveConverter {

constexpr size_t kDumpSize = 2048;
// The shortest file that holds the four slot blocks.
constexpr size_t kDumpBlocksSize = 480;
constexpr int32_t kBlockCount = 4;
constexpr size_t kBlockSize = SAVEBUFFER_GAME_SIZE;
constexpr size_t kBlockCheckOffset = 116;
constexpr size_t kGlobalBlockOffset = 480;
constexpr size_t kGlobalDataSize = 28;
constexpr size_t kRetentionOffset = 512;
constexpr size_t kRetentionSize = 320;
constexpr int32_t kSlotCount = 3;

using Dump = std::vector<uint8_t>;

// The check word over [begin, end): the two words of the game's block checksum, xored.
uint32_t BlockCheckWord(const uint8_t* begin, const uint8_t* end);

// The slot index (0 to 2) that block b of the dump belongs to, or -1 when its slot byte
// is out of range or its check word is wrong.
int32_t BlockSlotIndex(const Dump& dump, int32_t block);
// Converts the first 120 bytes of a save record between the console's byte order and
// the host's; the same swap serves both ways.
void SwapBlockBytes(uint8_t* block);
// For each selected slot (0 to 2), the block it is written to, or -1: first a block the
// slot already owns, then a block nobody owns, then any block left.
std::array<int32_t, kSlotCount> AssignDumpBlocks(const Dump& dump, const std::array<bool, kSlotCount>& selected);
// Zeroes every block the slot owns except keep, with its whole retention area.
void ClearDumpSlot(Dump& dump, int32_t slot, int32_t keep);
// A fresh global block: 28 zero bytes and their check word.
void WriteEmptyGlobalBlock(Dump& dump);

// The retention area of a block from a record's note and Wimbit retention: bytes 0 to
// 295 are rewritten, the rest kept.
void WriteRetentionArea(const SaveBuffer& record, uint8_t* area);
// The record's note and Wimbit retention from an area.
void ReadRetentionArea(const uint8_t* area, SaveBuffer& record);

} // namespace SaveConverter
