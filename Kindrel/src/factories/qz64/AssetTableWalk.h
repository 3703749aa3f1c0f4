#pragma once
// Which slots of the ROM's compressed asset table differ from the game's own: the
// table at 0x5E90 (u32 slot count, u32, then per slot a u32 data offset relative to
// the first byte after the table, a u16 and a u16 kind, 4 marking a slot without
// data), walked slot by slot with the SHA-1 of each slot's bytes.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace QZ64 {

// The slots' data offsets, in order: an offset below an earlier one marks its slot
// stray; the others, sorted and without duplicates, bound each other's data.
class AssetSlotIndex {
  public:
    AssetSlotIndex(const std::vector<uint32_t>& offsets, uint32_t dataStart, uint64_t romSize);

    bool IsStray(uint32_t slot) const;
    // The bytes from offset to the next larger kept offset, cut at the ROM's end; 0
    // for the largest offset (which ends the data) and beyond it.
    uint32_t SlotLength(uint32_t offset) const;
    uint64_t StrayCount() const { return mStrayCount; }
    uint32_t EndOffset() const { return mEndOffset; }

  private:
    std::vector<uint32_t> mKept;
    std::vector<bool> mStray;
    uint64_t mStrayCount = 0;
    uint32_t mEndOffset = 0;
    uint32_t mDataStart;
    uint64_t mRomSize;
};

// Calls visit(slot, SHA-1 text) for every slot with data, in slot order; returns the
// slot count, or 0 (logged) when the ROM holds no usable table.
uint64_t WalkAssetTable(const std::vector<uint8_t>& rom,
                        const std::function<void(uint32_t slot, const std::string& sha1)>& visit);

// The number of slots whose SHA-1 differs from, or is missing in, the "hashes" map of
// the hashes.yaml at hashesPath; 0 (logged) when that file is missing or unreadable.
uint64_t CountModifiedSlots(const std::vector<uint8_t>& rom, const std::filesystem::path& hashesPath);

} // namespace QZ64
