/*
 * Tests the steps that turn an asset table into extracted files: reading the entries and their
 * runs, choosing a kind for each slot, decoding on several threads, and writing the id manifest
 * and the C listing. The run number that the reader stores as an entry's mode is what the
 * classification takes as its first argument. Each step is called on its own with small made-up
 * input, so a failure points to one step.
 */
#include "factories/qz64/QZAssetFactory.h"
#include "support/SyntheticAssetTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <sstream>

namespace asset_table_parts_test {

namespace {

using Bytes = std::vector<uint8_t>;

// The table adds a closing entry of its own, so the result has one entry more than there are
// flags.
std::vector<QZ64::QZAssetTableEntry> Entries(const std::vector<uint16_t>& tFlags) {
    qztest::SyntheticAssetTable table;
    for (uint16_t tFlag : tFlags) {
        // Four bytes for each slot put slot n at offset 4n, which is where the 12 for slot 3 comes
        // from.
        table.slots.push_back({ tFlag, { 1, 2, 3, 4 } });
    }
    const Bytes bytes = table.Bytes();
    return QZ64::ReadAssetTableEntries(bytes.data(), bytes.size());
}

std::vector<uint32_t> Modes(const std::vector<QZ64::QZAssetTableEntry>& entries) {
    std::vector<uint32_t> modes;
    for (const auto& entry : entries) {
        modes.push_back(entry.mode);
    }
    return modes;
}

TEST(AssetTableEntries, ARunStartsWhereBitOneOfTheFlagChanges) {
    // tFlag 3 keeps the first run; 0 or 1 opens the next; 2 and 4 never change it.
    const auto entries = Entries({ 3, 3, 1, 2, 4, 0, 3, 2, 1, 3 });
    // The flags 3, 3 are run 0. The 1 opens run 1, and the later 0 stays in it because it has the
    // same bit clear. Then 3 opens run 2, 1 opens run 3 and 3 opens run 4, which the closing entry
    // shares.
    EXPECT_EQ(Modes(entries), (std::vector<uint32_t> { 0, 0, 1, 1, 1, 1, 2, 2, 3, 4, 4 }));
    EXPECT_EQ(entries.size(), 11u); // the closing entry too
    EXPECT_EQ(entries[4].tFlag, 4);
    EXPECT_EQ(entries[3].offset, 12u);
    EXPECT_EQ(entries[10].index, 10u);
}

TEST(AssetTableEntries, ATableOfNoEntriesOrCutShortIsRefused) {
    const Bytes empty = { 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_THROW(QZ64::ReadAssetTableEntries(empty.data(), empty.size()), std::runtime_error);
    // The count says 2, so 8 + 2 x 8 = 24 bytes are needed, but there are 16.
    const Bytes cut = { 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3 };
    EXPECT_THROW(QZ64::ReadAssetTableEntries(cut.data(), cut.size()), std::runtime_error);
    // Four bytes are less than the 8 that stand before the first entry.
    EXPECT_THROW(QZ64::ReadAssetTableEntries(cut.data(), 4), std::runtime_error);
}

struct KindCase {
    uint32_t mode;
    Bytes data;
    uint32_t kind;
};

class AssetSlotKinds : public testing::TestWithParam<KindCase> {};

TEST_P(AssetSlotKinds, FollowTheRunAndTheFirstBytes) {
    const KindCase& c = GetParam();
    // An empty vector may give a null pointer, so the size has to be tested before a byte is read.
    EXPECT_EQ(QZ64::ClassifyAssetSlot(c.mode, c.data.data(), c.data.size()), c.kind);
}

// Runs such as 0, 2, 5 and 6 settle the kind without any data, and both 8 and 40 give 1. In run 4
// the first bytes decide: 1, 3, 0, 5, 0 is kind 8, but with a last byte of 1, or cut after three
// bytes, it is kind 3.
INSTANTIATE_TEST_SUITE_P(
    Table, AssetSlotKinds,
    testing::Values(KindCase { 0, {}, 0 }, KindCase { 1, { 0, 0, 0, 0x0B }, 4 }, KindCase { 3, { 0, 0, 0, 0x0C }, 5 },
                    KindCase { 7, { 0, 0, 0 }, 5 }, // too short to be a model
                    KindCase { 2, {}, 6 }, KindCase { 4, { 1, 1, 2, 5, 0 }, 9 }, KindCase { 4, { 1, 3, 0, 5, 0 }, 8 },
                    KindCase { 4, { 1, 3, 0, 5, 1 }, 3 }, KindCase { 4, { 1, 3, 0 }, 3 },
                    KindCase { 4, { 3, 1, 2, 9 }, 9 }, KindCase { 4, { 3, 3, 0 }, 8 }, KindCase { 4, { 3, 7, 0 }, 3 },
                    KindCase { 4, { 1, 1, 2, 5 }, 2 }, // the quiz row needs five bytes
                    KindCase { 4, { 0, 0, 0, 0x0C }, 2 }, KindCase { 4, {}, 2 }, KindCase { 5, {}, 4 },
                    KindCase { 6, {}, 7 }, KindCase { 8, {}, 1 }, KindCase { 40, {}, 1 }));

TEST(AssetTableDecodingAhead, EveryJobRunsOnceWhateverTheThreads) {
    std::vector<QZ64::PredecompressJob> jobs;
    for (uint32_t i = 0; i < 37; i++) {
        jobs.push_back({ 0x1000 + 16 * i, 16 });
    }
    for (size_t threads : { 1u, 2u, 3u, 8u, 64u }) {
        // The callback runs on several threads at once, so the map needs a lock.
        std::mutex lock;
        std::map<uint32_t, int> runs;
        const size_t started = QZ64::RunPredecompression(jobs, threads, [&](const QZ64::PredecompressJob& job) {
            std::lock_guard guard(lock);
            runs[job.romOffset]++;
        });
        // Read without the lock, which relies on all the threads having finished before
        // RunPredecompression returns.
        EXPECT_EQ(runs.size(), jobs.size()) << threads;
        for (const auto& [offset, count] : runs) {
            EXPECT_EQ(count, 1) << threads << " threads, job at " << offset;
        }
        // Consecutive ranges of ceil(37 / t) jobs: 64 threads still need only 37.
        const size_t chunk = (jobs.size() + threads - 1) / threads;
        // With 3 threads the ranges hold 13, 13 and 11 jobs; with 8 the range is 5 jobs long and
        // the last holds 2.
        EXPECT_EQ(started, (jobs.size() + chunk - 1) / chunk) << threads;
    }
    // The result must not be 0, as the job count is divided by the number of threads.
    EXPECT_GE(QZ64::PredecompressionThreads(), 1u);
}

TEST(AssetTableDecodingAhead, AFailingJobIsDroppedAndTheOthersRun) {
    const std::vector<QZ64::PredecompressJob> jobs = { { 1, 1 }, { 2, 1 }, { 3, 1 } };
    std::atomic<int> runs = 0;
    // With one thread all three jobs share a range, so the first must fail without ending the
    // loop. The thrown int would get past a handler for std::exception. runs is raised before the
    // throw and so counts the failed job too.
    QZ64::RunPredecompression(jobs, 1, [&](const QZ64::PredecompressJob& job) {
        runs++;
        if (job.romOffset == 1) {
            throw 7; // not even an exception class
        }
    });
    EXPECT_EQ(runs, 3);
}

// The manifest's bytes after the 64-byte header and the blob's byte count.
struct ManifestRecord {
    uint32_t id;
    // Empty for a removed id.
    std::string path;
    bool operator==(const ManifestRecord&) const = default;
};

// Writes the manifest and reads it back into records. byteCount is written without a null check,
// so it must point to a variable.
std::vector<ManifestRecord> Manifest(const QZ64::QZAssetData& data, std::string entryName, uint32_t* byteCount) {
    std::ostringstream out;
    YAML::Node node;
    QZ64::QZAssetBinaryExporter().Export(out, std::make_shared<QZ64::QZAssetData>(data), entryName, node, nullptr);
    const std::string bytes = out.str();
    // Reads four bytes, low byte first; at() throws when the entry is too short instead of reading
    // past its end.
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at)) | static_cast<uint8_t>(bytes.at(at + 1)) << 8 |
                                     static_cast<uint8_t>(bytes.at(at + 2)) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(bytes.at(at + 3))) << 24);
    };
    EXPECT_EQ(u32(4), 0x4F424C42u);
    *byteCount = u32(64);
    EXPECT_EQ(bytes.size(), 68u + *byteCount);
    std::vector<ManifestRecord> records;
    // The records start after the 64-byte header, the 4-byte blob size and the 4-byte record
    // count.
    size_t at = 72;
    for (uint32_t i = 0; i < u32(68); i++) {
        // Each record is an id, a path length and the path without a terminator, so the next one
        // starts 8 + length bytes further on.
        const uint32_t length = u32(at + 4);
        records.push_back({ u32(at), bytes.substr(at + 8, length) });
        at += 8 + length;
    }
    return records;
}

TEST(AssetIdManifest, NothingExtractedIsFourBytes) {
    uint32_t byteCount = 0;
    EXPECT_TRUE(Manifest({}, "assets/aQZAssetTable", &byteCount).empty());
    // Just the record count, which is 0.
    EXPECT_EQ(byteCount, 4u);
}

TEST(AssetIdManifest, PathsLieBesideTheManifestAndRemovedIdsComeLast) {
    QZ64::QZAssetData data;
    data.assetPaths[7] = "D_MAP_7";
    // Id 7 has a path and is also removed, so it gets two records. The removed ids keep the order
    // given here and are not sorted.
    data.removedIds = { 9, 7 };
    uint32_t byteCount = 0;
    EXPECT_EQ(Manifest(data, "assets/aQZAssetTable", &byteCount),
              (std::vector<ManifestRecord> { { 7, "assets/D_MAP_7" }, { 9, "" }, { 7, "" } }));
    // The record count takes 4 bytes, each record 8, and "assets/D_MAP_7" another 14.
    EXPECT_EQ(byteCount, 4u + 8 + 14 + 8 + 8);
    // An entry name without a folder adds nothing in front of the path.
    EXPECT_EQ(Manifest(data, "manifest", &byteCount)[0].path, "D_MAP_7");
}

TEST(AssetTableCode, ListsEveryEntryAndEndsAtTheTablesEnd) {
    QZ64::QZAssetData data;
    // The values are offset, compressed, tFlag, mode and index, in that order, while the listing
    // prints the index first.
    data.entries = { { 0, 1, 3, 0, 0 }, { 16, 0, 4, 0, 1 } };
    std::ostringstream out;
    YAML::Node node;
    node["offset"] = 0x100;
    std::string name = "table";
    const auto end =
        QZ64::QZAssetCodeExporter().Export(out, std::make_shared<QZ64::QZAssetData>(data), name, node, nullptr);
    EXPECT_EQ(out.str(), "QZAssetTableEntry table[] = {\n"
                         "    { /* index */ 0, /* offset */ 0, /* compressed */ 1, /* tFlag */ 3 }, // mode: 0\n"
                         "    { /* index */ 1, /* offset */ 16, /* compressed */ 0, /* tFlag */ 4 }, // mode: 0 "
                         "(empty slot)\n"
                         "};\n\n");
    ASSERT_TRUE(end);
    // 8 bytes before the entries and two entries of 8 bytes each.
    EXPECT_EQ(std::get<size_t>(*end), 0x100u + 8 + 16);
}

} // namespace

}  // namespace asset_table_parts_test
