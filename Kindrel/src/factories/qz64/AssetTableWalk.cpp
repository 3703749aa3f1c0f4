/*
 * Hashes the stored bytes of each asset slot in a ROM and counts those that differ from a known
 * list. The table gives only offsets, so WalkAssetTable first reads all of them into an
 * AssetSlotIndex, which works out lengths from the distance to the next offset. It then passes
 * each usable slot's SHA-1 to a callback. CountModifiedSlots is such a caller and compares the
 * hashes with those loaded from a YAML file.
 */
#include "factories/qz64/AssetTableWalk.h"

#include "bytestream/ByteFields.h"
#include "utils/ExtractorLog.h"
#include "utils/Sha1.h"

#include <algorithm>
#include <map>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

namespace {

constexpr uint32_t kTableOffset = 0x5E90;
constexpr uint32_t kFirstSlot = 0x5E98;
constexpr uint32_t kSlotSize = 8;
// Bounds the table to 512 KiB, which also keeps the start of the data within 32 bits.
constexpr uint32_t kMaxSlots = 0x10000;
// Large enough for the slot count to be read before the size of the table is known.
constexpr uint64_t kMinRomSize = 0x6000;
constexpr uint16_t kKindWithoutData = 4;

} // namespace

AssetSlotIndex::AssetSlotIndex(const std::vector<uint32_t>& offsets, uint32_t dataStart, uint64_t romSize)
    : mStray(offsets.size(), false), mDataStart(dataStart), mRomSize(romSize) {
    uint32_t highest = 0;
    for (size_t slot = 0; slot < offsets.size(); slot++) {
        // Compares with the highest offset so far: in 0, 100, 40, 200 the 40 is stray, and the
        // slot at 100 runs up to 200. An equal offset is not stray, so slots may share data.
        if (offsets[slot] < highest) {
            mStray[slot] = true;
            mStrayCount++;
        } else {
            mKept.push_back(offsets[slot]);
            highest = offsets[slot];
        }
    }
    std::sort(mKept.begin(), mKept.end());
    mKept.erase(std::unique(mKept.begin(), mKept.end()), mKept.end());
    mEndOffset = mKept.empty() ? 0 : mKept.back();
}

bool AssetSlotIndex::IsStray(uint32_t slot) const {
    return slot < mStray.size() && mStray[slot];
}

uint32_t AssetSlotIndex::SlotLength(uint32_t offset) const {
    // Also guarantees that the search below finds an entry, since mEndOffset is itself a kept
    // offset and is larger than this one.
    if (offset >= mEndOffset) {
        return 0;
    }
    const uint32_t next = *std::upper_bound(mKept.begin(), mKept.end(), offset);
    // Added in 64 bits, so that a large offset cannot wrap round to a place inside the ROM.
    const uint64_t start = static_cast<uint64_t>(mDataStart) + offset;
    if (start >= mRomSize) {
        return 0;
    }
    return static_cast<uint32_t>(std::min<uint64_t>(next - offset, mRomSize - start));
}

uint64_t WalkAssetTable(const std::vector<uint8_t>& rom,
                        const std::function<void(uint32_t slot, const std::string& sha1)>& visit) {
    if (rom.size() < kMinRomSize) {
        KINDREL_LOG_ERROR("ROM too small to contain QZ64 asset table");
        return 0;
    }
    const uint32_t count = Bytestream::LoadBigEndian<uint32_t>(rom.data() + kTableOffset);
    if (count == 0 || count > kMaxSlots) {
        KINDREL_LOG_ERROR("Implausible asset count {} at 0x{:X}", count, kTableOffset);
        return 0;
    }
    const uint64_t dataStart = kFirstSlot + static_cast<uint64_t>(kSlotSize) * count;
    // A table that ends exactly at the ROM's end is refused too, as no data could follow it.
    if (dataStart >= rom.size()) {
        KINDREL_LOG_ERROR("Asset table extends past ROM end");
        return 0;
    }

    std::vector<uint32_t> offsets(count);
    std::vector<uint16_t> kinds(count);
    for (uint32_t slot = 0; slot < count; slot++) {
        const uint8_t* entry = rom.data() + kFirstSlot + kSlotSize * slot;
        offsets[slot] = Bytestream::LoadBigEndian<uint32_t>(entry);
        // The kind is in the last two of the slot's eight bytes; the two before it are not read.
        kinds[slot] = Bytestream::LoadBigEndian<uint16_t>(entry + 6);
    }
    const AssetSlotIndex index(offsets, static_cast<uint32_t>(dataStart), rom.size());

    for (uint32_t slot = 0; slot < count; slot++) {
        // Slots of this kind are passed over only here. Their offsets are in the index, so they
        // still bound the data of other slots.
        if (kinds[slot] == kKindWithoutData || index.IsStray(slot)) {
            continue;
        }
        const uint32_t length = index.SlotLength(offsets[slot]);
        const uint64_t start = dataStart + offsets[slot];
        if (length == 0 || start + length > rom.size()) {
            continue;
        }
        uint8_t digest[20];
        Sha1Digest(rom.data() + start, length, digest);
        visit(slot, Sha1Text(digest));
    }
    // Counts the skipped slots as well, so it can exceed the number of visits.
    return count;
}

uint64_t CountModifiedSlots(const std::vector<uint8_t>& rom, const std::filesystem::path& hashesPath) {
    std::map<uint32_t, std::string> baseline;
    try {
        if (!std::filesystem::exists(hashesPath)) {
            KINDREL_LOG_WARN("hashes.yaml not found at {}; cannot count modified slots", hashesPath.string());
            return 0;
        }
        const YAML::Node hashes = YAML::LoadFile(hashesPath.string())["hashes"];
        // Without a "hashes" map the baseline stays empty, and every visited slot then counts as
        // modified.
        if (hashes.IsMap()) {
            baseline = hashes.as<std::map<uint32_t, std::string>>();
        }
    } catch (const std::exception& error) {
        KINDREL_LOG_WARN("Failed to parse hashes.yaml: {}", error.what());
        return 0;
    }

    uint64_t modified = 0;
    // Only visited slots are compared: one listed in the baseline but skipped by the walk does not
    // count.
    WalkAssetTable(rom, [&](uint32_t slot, const std::string& sha1) {
        const auto found = baseline.find(slot);
        if (found == baseline.end() || found->second != sha1) {
            modified++;
        }
    });
    return modified;
}

} // namespace QZ64
