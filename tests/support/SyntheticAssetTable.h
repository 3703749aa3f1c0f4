#pragma once
// The game's compressed asset table, made in code for extractor tests: big-endian
// u32 entry count (the closing entry included), u32 0, then per entry the slot's
// offset from the data start, u16 compressed flag and u16 kind flag; the slots' bytes
// follow the table back to back, each stored or as one of the game's zip blocks.
#include <cstdint>
#include <vector>

namespace qztest {

struct SyntheticSlot {
    uint16_t tFlag = 3; // 4 marks an empty slot
    std::vector<uint8_t> payload;
    bool compressed = false;
};

struct SyntheticAssetTable {
    std::vector<SyntheticSlot> slots;

    // Writes the table at offset (growing image as needed) and returns where the
    // slots' data start.
    uint32_t WriteInto(std::vector<uint8_t>& image, uint32_t offset) const;
    // The table's bytes alone, with its slots.
    std::vector<uint8_t> Bytes() const;
};

} // namespace qztest
