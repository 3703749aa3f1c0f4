/*
 * Checks the asset table walk on ROM images built in memory, together with the readers of the
 * baseline file. TableRom writes a table and a byte pattern behind it, Walk collects what the
 * callback reports, and HashOf takes the expected hashes straight from the same image. The
 * modified-slot tests compare the walked slots with a hashes.yaml that they write first, or leave
 * out on purpose. Failures are checked by result and by log text, so the wording of those messages
 * is held fixed here too.
 */
#include "factories/qz64/AssetTableWalk.h"
#include "RomhackRoms.h"
#include "factories/qz64/BaselineData.h"
#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "utils/Sha1.h"

#include <gtest/gtest.h>
#include <map>

namespace asset_table_walk_test {

namespace {

using namespace romhacktest;
using Hashes = std::map<uint32_t, std::string>;

constexpr size_t kTable = 0x5E90;

// A ROM with an asset table of these slot offsets and kinds; the data after the table
// counts up byte by byte.
Bytes TableRom(size_t size, const std::vector<uint32_t>& offsets, const std::vector<uint16_t>& kinds = {}) {
    // Four bytes after the count stay zero, then each slot takes eight bytes: the offset word, two
    // zero bytes and the big-endian kind. Slot 1 thus has its offset at 0x5EA0 and its kind at
    // 0x5EA6.
    Bytes rom(size, 0);
    PutWord(rom, kTable, static_cast<uint32_t>(offsets.size()));
    for (size_t i = 0; i < offsets.size(); i++) {
        PutWord(rom, kTable + 8 + 8 * i, offsets[i]);
        const uint16_t kind = i < kinds.size() ? kinds[i] : 1;
        rom[kTable + 8 + 8 * i + 6] = static_cast<uint8_t>(kind >> 8);
        rom[kTable + 8 + 8 * i + 7] = static_cast<uint8_t>(kind);
    }
    const size_t dataStart = kTable + 8 + 8 * offsets.size();
    for (size_t at = dataStart; at < size; at++) {
        // Steps of 7 pass through all 256 byte values before repeating, so ranges that start less
        // than 256 bytes apart hold different bytes and a wrong start changes the hash.
        rom[at] = static_cast<uint8_t>(at * 7);
    }
    return rom;
}

size_t DataStart(size_t slots) {
    return kTable + 8 + 8 * slots;
}

std::string HashOf(const Bytes& rom, size_t start, size_t length) {
    return sha1::HashHex(rom.data() + start, length);
}

Hashes Walk(const Bytes& rom, uint64_t* count = nullptr) {
    Hashes seen;
    const uint64_t slots =
        QZ64::WalkAssetTable(rom, [&](uint32_t slot, const std::string& sha1) { seen[slot] = sha1; });
    if (count != nullptr) {
        *count = slots;
    }
    return seen;
}

TEST(AssetTableWalk, HashesEachSlotUpToTheNextLargerOffset) {
    // Slot 2 lies below slot 1 (stray), slot 3 repeats slot 1, slot 4 has no data,
    // slot 5 holds the largest offset and ends the data.
    const Bytes rom = TableRom(0x8000, { 0x0, 0x10, 0x8, 0x10, 0x20, 0x40 }, { 1, 1, 1, 1, 4, 1 });
    const size_t data = DataStart(6);
    uint64_t count = 0;
    const Hashes seen = Walk(rom, &count);
    // The count covers the whole table, including the three slots that are not reported.
    EXPECT_EQ(count, 6u);
    // Slot 1 ends at 0x20: the search for its end passes over 0x8, which is smaller, and 0x10,
    // which is equal.
    EXPECT_EQ(seen, (Hashes { { 0, HashOf(rom, data, 0x10) },
                              { 1, HashOf(rom, data + 0x10, 0x10) },
                              { 3, HashOf(rom, data + 0x10, 0x10) } }));
}

TEST(AssetTableWalk, ASlotRunningPastTheRomEndIsCutThere) {
    // Slot 0 would need 0x100000 bytes, but only 0x258 lie between the data start at 0x5EA8 and
    // the ROM end. Slot 1 holds the largest offset and is not reported.
    const Bytes rom = TableRom(0x6100, { 0x0, 0x100000 });
    EXPECT_EQ(Walk(rom), (Hashes { { 0, HashOf(rom, DataStart(2), 0x6100 - DataStart(2)) } }));
}

struct TableFault {
    size_t romSize;
    uint32_t count;
    const char* error;
};

class UnusableTable : public testing::TestWithParam<TableFault> {};

TEST_P(UnusableTable, YieldsNothingAndSaysWhy) {
    qztest::LogCapture log;
    Bytes rom(GetParam().romSize, 0);
    // PutWord throws when the word lies outside the image, so a ROM that ends before the count
    // word is left as it is.
    if (rom.size() >= kTable + 4) {
        PutWord(rom, kTable, GetParam().count);
    }
    // Starts at a wrong value, so the zero expected below has to come from the walk.
    uint64_t count = 1;
    EXPECT_TRUE(Walk(rom, &count).empty());
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(log.Has(spdlog::level::err, GetParam().error)) << log.Text();
}

// A one-slot table ends at 0x5EA0 and would fit in 0x5FFF bytes, so the first case fails on the
// ROM size alone. 65537 is one above the largest accepted count and is reported as implausible,
// although its table would not fit either. 0x1000 slots are plausible but end at 0xDE98, beyond
// 0x8000.
INSTANTIATE_TEST_SUITE_P(Tables, UnusableTable,
                         testing::Values(TableFault { 0x5FFF, 1, "ROM too small to contain QZ64 asset table" },
                                         TableFault { 0x8000, 0, "Implausible asset count 0 at 0x5E90" },
                                         TableFault { 0x8000, 0x10001, "Implausible asset count 65537 at 0x5E90" },
                                         TableFault { 0x8000, 0x1000, "Asset table extends past ROM end" }));

TEST(AssetTableWalk, TakesTheLargestPlausibleCount) {
    std::vector<uint32_t> offsets(0x10000);
    for (uint32_t i = 0; i < offsets.size(); i++) {
        // Offsets one apart give each slot a single byte. The last slot has no larger offset to
        // end it and drops out, which leaves 0xFFFF reported slots out of 0x10000.
        offsets[i] = i;
    }
    uint64_t count = 0;
    const Hashes seen = Walk(TableRom(DataStart(0x10000) + 0x10000, offsets), &count);
    EXPECT_EQ(count, 0x10000u);
    EXPECT_EQ(seen.size(), 0xFFFFu);
}

class ModifiedSlots : public testing::Test {
  protected:
    qztest::TempDir dir;
    qztest::LogCapture log;
    Bytes rom = TableRom(0x8000, { 0x0, 0x10, 0x20, 0x40 });
};

TEST_F(ModifiedSlots, CountsSlotsThatDifferOrHaveNoBaseline) {
    const size_t data = DataStart(4);
    // Slot 0 matches its baseline, slot 1 differs and slot 2 has no entry, which makes two. Slot 3
    // only ends the data.
    qztest::WriteFile("hashes.yaml",
                      "hashes:\n  0: " + HashOf(rom, data, 0x10) + "\n  1: 0000000000000000000000000000000000000000\n");
    EXPECT_EQ(QZ64::CountModifiedSlots(rom, "hashes.yaml"), 2u) << log.Text();
}

TEST_F(ModifiedSlots, WithoutAHashesMapEverySlotCounts) {
    qztest::WriteFile("hashes.yaml", "warps: {1: 2}\n");
    EXPECT_EQ(QZ64::CountModifiedSlots(rom, "hashes.yaml"), 3u);
}

TEST_F(ModifiedSlots, AMissingOrBrokenFileCountsNothing) {
    // An unreadable file gives 0 with a warning, whereas a readable one without a hashes map gives
    // 3.
    EXPECT_EQ(QZ64::CountModifiedSlots(rom, "hashes.yaml"), 0u);
    EXPECT_TRUE(log.Has("warning", "hashes.yaml not found at hashes.yaml; cannot count modified slots")) << log.Text();
    qztest::WriteFile("hashes.yaml", "hashes: [unclosed\n");
    EXPECT_EQ(QZ64::CountModifiedSlots(rom, "hashes.yaml"), 0u);
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Failed to parse hashes.yaml: ")) << log.Text();
}

TEST(BaselineData, ReadsHashesAndWarps) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::WriteFile("hashes.yaml", "hashes: {3: abc, 7: aaa}\nwarps: {0x10: 0x8C03, 2: -5}\n");
    std::map<uint32_t, std::string> hashes;
    QZ64::LoadBaselineHashes("hashes.yaml", hashes);
    EXPECT_EQ(hashes.size(), 2u);
    EXPECT_EQ(hashes[7], "aaa");
    EXPECT_TRUE(log.Has("warning", "Loaded 2 baseline asset hashes from hashes.yaml")) << log.Text();

    std::map<uint32_t, int32_t> warps;
    QZ64::LoadVanillaWarps("hashes.yaml", warps);
    EXPECT_EQ(warps, (std::map<uint32_t, int32_t> { { 0x10, 0x8C03 }, { 2, -5 } }));
    EXPECT_TRUE(log.Has("info", "Loaded 2 vanilla warp destinations from hashes.yaml")) << log.Text();
}

// Entries are stored as they are read: key 1 is already in the map when the text at key 2 fails to
// convert, and key 3 is not reached.
TEST(BaselineData, AValueThatIsNoNumberEndsTheReadKeepingEarlierEntries) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    qztest::WriteFile("hashes.yaml", "warps:\n  1: 0x101\n  2: nowhere\n  3: 0x303\n");
    std::map<uint32_t, int32_t> warps;
    QZ64::LoadVanillaWarps("hashes.yaml", warps);
    EXPECT_EQ(warps, (std::map<uint32_t, int32_t> { { 1, 0x101 } }));
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Failed to load vanilla warps at hashes.yaml: ")) << log.Text();
}

TEST(BaselineData, AMissingFileStoresNothingSilently) {
    qztest::TempDir dir;
    qztest::LogCapture log;
    std::map<uint32_t, std::string> hashes;
    QZ64::LoadBaselineHashes("hashes.yaml", hashes);
    EXPECT_TRUE(hashes.empty());
    EXPECT_TRUE(log.Messages().empty()) << log.Text();
}

TEST(BaselineData, WithoutARunningExtractionNothingIsKnown) {
    EXPECT_EQ(QZ64::GetBaselineAssetHash(3), "");
    EXPECT_EQ(QZ64::GetVanillaWarpDest(3), -1);
}

} // namespace

}  // namespace asset_table_walk_test
