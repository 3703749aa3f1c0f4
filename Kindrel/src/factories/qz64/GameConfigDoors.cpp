// Note-door costs and picture puzzles of a ROM built by the romhack tool, which keeps
// them in a region of its own near the end of the ROM.
#include "bytestream/ByteFields.h"
#include "factories/qz64/GameConfig.h"
#include "factories/qz64/GameConfigBuild.h"
#include "utils/ExtractorLog.h"

#include <algorithm>

namespace QZ64 {

namespace {
constexpr size_t kRegion = 0x3F5CDB0;
constexpr size_t kRegionSize = 0x26A0;
// Both table offsets count from kRegion, which puts the door costs at ROM 0x3F5D57C and the
// puzzles at 0x3F5E8F8.
constexpr size_t kDoors = 0x7CC;
constexpr size_t kPuzzles = 0x1B48;
constexpr uint16_t kMaxFirstDoor = 10000;
} // namespace

void AppendDoorAndPuzzleSections(ConfigBlobWriter& out, const std::vector<uint8_t>& rom) {
    // The ROM must be longer than the region's end at 0x3F5F450; one that stops exactly there is
    // passed over too.
    if (rom.size() <= kRegion + kRegionSize) {
        return;
    }
    const uint8_t* region = rom.data() + kRegion;
    // Zeros need a test of their own: a first door cost of 0 passes the range check below, and the
    // tables would then be written as changes to zero.
    if (std::all_of(region, region + kRegionSize, [](uint8_t byte) { return byte == 0; })) {
        KINDREL_LOG_WARN("[ConfigFactory] FCF698 region is zeroed; skipping note door / plinket puzzle sections");
        return;
    }
    const uint16_t firstDoor = Bytestream::LoadBigEndian<uint16_t>(region + kDoors);
    // A plausibility test on the first cost alone, made before a section is begun; 10000 itself
    // still passes.
    if (firstDoor > kMaxFirstDoor) {
        KINDREL_LOG_WARN("[ConfigFactory] FCF698 validation failed: first door value {} out of range", firstDoor);
        return;
    }

    uint16_t entries = 0;
    out.BeginSection(kConfigNoteDoors);
    for (size_t door = 0; door < kConfigDoorCount; door++) {
        const uint16_t cost = Bytestream::LoadBigEndian<uint16_t>(region + kDoors + 2 * door);
        if (cost == VanillaNoteDoorCosts[door]) {
            continue;
        }
        out.U8(static_cast<uint8_t>(door));
        out.U8(0);
        out.U16(cost);
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] note_door[{}] = {} (vanilla: {})", door, cost, VanillaNoteDoorCosts[door]);
    }
    out.EndSection(entries);

    // The counter is shared by both sections, so it has to start again or the door entries would
    // be counted as puzzles.
    entries = 0;
    out.BeginSection(kConfigPlinketPuzzles);
    for (size_t puzzle = 0; puzzle < kConfigPuzzleCount; puzzle++) {
        const uint8_t* at = region + kPuzzles + 4 * puzzle;
        const VanillaPuzzle& vanilla = VanillaPlinketPuzzles[puzzle];
        const uint16_t flag = Bytestream::LoadBigEndian<uint16_t>(at + 2);
        // One differing field is enough to write the whole puzzle. The four ROM bytes (cost, size,
        // big-endian flag) become six in the blob, with the index in front and a padding byte
        // before the flag.
        if (at[0] == vanilla.cost && at[1] == vanilla.size && flag == vanilla.flag) {
            continue;
        }
        out.U8(static_cast<uint8_t>(puzzle));
        out.U8(at[0]);
        out.U8(at[1]);
        out.U8(0);
        out.U16(flag);
        entries++;
        KINDREL_LOG_INFO("[ConfigFactory] plinket_puzzle[{}] = cost {} size {} flag {:#x} (vanilla: {}/{}/{:#x})",
                         puzzle, at[0], at[1], flag, vanilla.cost, vanilla.size, vanilla.flag);
    }
    out.EndSection(entries);
}

} // namespace QZ64
