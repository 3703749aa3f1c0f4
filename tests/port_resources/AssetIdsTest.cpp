// Asset ids resolved through the asset table, the cache of loaded assets and the
// report of ids that name nothing.
#include "ResourceFixture.h"

#include "core2/map/demo.h"
#include "corran/resource/type/Blob.h"
#include "support/Files.h"
#include "port/GameVersion/BaseGameVersion.h"

#include <cstring>
#include <regex>

namespace asset_ids_test {

namespace {

using qztest::AssetTableRow;
using qztest::BlobEntry;
using spdlog::level::err;
using spdlog::level::warn;

// The one base version whose intro steps keep entrance 95; with any other, reading the asset table
// leaves them at 94.
constexpr uint32_t kUs10 = 0x0693BFA4;

// Copies exactly size bytes, so size must not exceed the asset. A null pointer gives an empty
// string, which fails a comparison instead of crashing the test.
std::string BlobText(void* data, size_t size) {
    return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
}

class AssetIdsTest : public qztest::PortResourceTest {
  protected:
    void TearDown() override {
        // IntroSequenceTable is global game data that reading the asset table may change, so each
        // test hands it on with 95 in every row.
        for (DemoRow& row : IntroSequenceTable) {
            row.entrance = 95;
        }
        PortResourceTest::TearDown();
    }

    // An archive with the asset table and the entries it names.
    void MountTable(const std::string& tableEntry, std::vector<qztest::ZipEntry> entries = {}) {
        // The table travels as one more entry of the archive, beside the assets it names.
        entries.push_back({ qztest::kAssetTablePath, tableEntry });
        qztest::WriteZip("game.v2k", entries);
        Mount({ "game.v2k" });
    }

    // One row for each kind of answer: 0x10 is a plain path, 0x11 is written with backslashes
    // while its entry is stored with slashes, 0x12 has an empty path and so counts as removed, and
    // 0x13 names an entry the archive does not hold.
    void MountStandardTable() {
        MountTable(qztest::AssetTableEntry({
                       { 0x10, "assets/things/ASSET_10_STONE" },
                       { 0x11, "assets\\things\\ASSET_11_LEAF" },
                       { 0x12, "" },
                       { 0x13, "assets/things/ASSET_13_GONE" },
                   }),
                   {
                       { "assets/things/ASSET_10_STONE", BlobEntry("stone") },
                       { "assets/things/ASSET_11_LEAF", BlobEntry("leaf") },
                   });
    }
};

TEST_F(AssetIdsTest, AnIdLoadsTheEntryTheTableNames) {
    MountStandardTable();
    void* stone = ResourceMgr_LoadByAssetId(0x10);
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(BlobText(stone, 5), "stone");
    // The size includes the padding a blob gets when it is read, so "stone" counts as 5 + kPadding
    // and not as 5.
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(0x10), 5u + Corran::Blob::kPadding);
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(0x10), "assets/things/ASSET_10_STONE");
    EXPECT_EQ(ResourceHelpers_ResolveAssetPath(0x10), "assets/things/ASSET_10_STONE");
    // Four rows but three names: 0x12 has an empty path and gets no place in the map.
    EXPECT_EQ(ResourceHelpers_GetSymbolMap().size(), 3u);
    EXPECT_EQ(Problems(), "");
}

TEST_F(AssetIdsTest, APathWrittenWithBackslashesLoadsLikeItsSlashForm) {
    MountStandardTable();
    void* leaf = ResourceMgr_LoadByAssetId(0x11);
    ASSERT_NE(leaf, nullptr);
    // Equal addresses show that both spellings end at one loaded resource, not at two copies of
    // the same text.
    EXPECT_EQ(leaf, Manager()->GetResourceRawPointer("assets/things/ASSET_11_LEAF"));
}

TEST_F(AssetIdsTest, ACachedIdAnswersWithoutTheResourceManager) {
    MountStandardTable();
    void* first = ResourceMgr_LoadByAssetId(0x10);
    ASSERT_NE(first, nullptr);
    // The manager forgets the entry; the asset cache still holds it.
    Manager()->UnloadResource("assets/things/ASSET_10_STONE");
    EXPECT_EQ(ResourceMgr_LoadByAssetId(0x10), first);
}

TEST_F(AssetIdsTest, AReloadGivesAFreshCopyAndCachesIt) {
    MountStandardTable();
    void* first = ResourceMgr_LoadByAssetId(0x10);
    void* fresh = ResourceHelpers_ReloadAsset(0x10);
    ASSERT_NE(fresh, nullptr);
    // After the reload, first is only compared and never read: the cache has moved on to the fresh
    // copy, as the load below shows.
    EXPECT_NE(fresh, first);
    EXPECT_EQ(BlobText(fresh, 5), "stone");
    EXPECT_EQ(ResourceMgr_LoadByAssetId(0x10), fresh);
    // 0x7777 is in no row. Through ResourceMgr_LoadByAssetId such an id would leave a trace; here
    // it gives just null.
    EXPECT_EQ(ResourceHelpers_ReloadAsset(0x7777), nullptr);
    EXPECT_EQ(Problems(), "") << "a reload neither traces nor warns";
}

TEST_F(AssetIdsTest, IdsNeverLoadedHaveNoSizeAndAreNoModels) {
    MountStandardTable();
    // The id is in the table, but asking for its size does not load it: 0 means "not cached".
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(0x10), 0u);
    EXPECT_FALSE(ResourceHelpers_IsModelAsset(0x10));
    ResourceMgr_LoadByAssetId(0x10);
    EXPECT_FALSE(ResourceHelpers_IsModelAsset(0x10)) << "a blob is no model";
}

TEST_F(AssetIdsTest, APreloadedModelIsKnownAsOne) {
    MountStandardTable();
    auto initData = std::make_shared<Corran::ResourceInitData>();
    initData->Path = "models/ours";
    // The object below is a plain Corran::Blob, so it is this type tag, not the C++ class, that
    // makes the id a model.
    initData->Type = 0x515A4D4F; // "QZMO"
    auto model = std::make_shared<Corran::Blob>(initData);
    model->Data = { 1, 2, 3 };
    // Placed in the manager's cache by hand: no archive entry stands behind this path.
    Manager()->CacheResource("models/ours", model);

    // 934 is in no row of the table either. Preloading ties the id to the path directly, and later
    // lookups by id find it in the asset cache.
    ResourceHelpers_PreloadAsset(934, "models/ours");
    EXPECT_TRUE(ResourceHelpers_IsModelAsset(934));
    EXPECT_EQ(ResourceMgr_LoadByAssetId(934), model->Data.data());
    // Exactly the three bytes set above. This blob did not pass through a reader, so it has no
    // padding to count.
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(934), 3u);
    // A path with nothing behind it places nothing.
    ResourceHelpers_PreloadAsset(935, "models/none");
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(935), 0u);
}

TEST_F(AssetIdsTest, AnUnknownIdIsTracedOnceWithItsCallers) {
    MountStandardTable();
    EXPECT_EQ(ResourceMgr_LoadByAssetId(4242), nullptr);
    // The first line is the heading and the rest are frames, hence at least two.
    const auto lines = WarningsFrom("[AssetTrace] invalid asset id 4242 backtrace:");
    ASSERT_GE(lines.size(), 2u) << log.Text();
    // One line per frame, numbered from the caller's: a symbol and offset, or an address.
    const std::regex frameLine(R"(    #\d\d (\S+\+0x[0-9a-f]+|0x[0-9a-f]+))");
    for (size_t i = 1; i < lines.size(); i++) {
        EXPECT_EQ(lines[i].rfind(fmt::format("    #{:02} ", i - 1), 0), 0u) << lines[i];
        EXPECT_TRUE(std::regex_match(lines[i], frameLine)) << lines[i];
        EXPECT_EQ(lines[i].find("port_traceBadAssetId"), std::string::npos) << "the trace's own frame is skipped";
    }

    EXPECT_EQ(ResourceMgr_LoadByAssetId(4242), nullptr);
    // The miss is remembered per id: the second call still answers null, but adds no heading and
    // no frames.
    EXPECT_EQ(WarningsFrom("[AssetTrace] invalid asset id 4242 backtrace:").size(), lines.size())
        << "the second miss is quiet";
}

TEST_F(AssetIdsTest, AnIdAboveTheSignedRangeIsTracedAsTheGameWroteIt) {
    MountStandardTable();
    // The id is printed as a signed 32-bit number: 0xFFFFFFFE is 2^32 - 2 and comes out as -2.
    ResourceMgr_LoadByAssetId(0xFFFFFFFE);
    EXPECT_TRUE(log.Has(warn, "[AssetTrace] invalid asset id -2 backtrace:")) << log.Text();
}

TEST_F(AssetIdsTest, ARemovedIdIsQuiet) {
    MountStandardTable();
    // An empty path marks the id as known but removed, so null comes back without the trace that
    // an unknown id gets.
    EXPECT_EQ(ResourceMgr_LoadByAssetId(0x12), nullptr);
    EXPECT_EQ(Problems(), "");
}

TEST_F(AssetIdsTest, AnIdWhosePathHasNoDataWarnsAndCachesNothing) {
    MountStandardTable();
    EXPECT_EQ(ResourceMgr_LoadByAssetId(0x13), nullptr);
    // The message gives the id in decimal: 0x13 is 19.
    EXPECT_TRUE(log.Has(warn, "[ResourceManager(19)] symbol 'assets/things/ASSET_13_GONE' found but resource data is "
                              "NULL"))
        << log.Text();
    // A failed load leaves no cache entry behind, so the size is the same 0 as for an id never
    // asked for.
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(0x13), 0u);
}

TEST_F(AssetIdsTest, LaterRowsReplaceEarlierPathsAndAnEmptyRowMarksTheIdRemoved) {
    // The second row replaces "assets/a". The third, being empty, does not erase "assets/b" but
    // only marks the id. Just "assets/b" has an entry, so the load below can succeed through that
    // path alone.
    MountTable(qztest::AssetTableEntry({
                   { 5, "assets/a" },
                   { 5, "assets/b" },
                   { 5, "" },
               }),
               { { "assets/b", BlobEntry("b") } });
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(5), "assets/b");
    // Removed and still named: it loads.
    EXPECT_EQ(BlobText(ResourceMgr_LoadByAssetId(5), 1), "b");
}

TEST_F(AssetIdsTest, ACountBeyondTheRowsEndsQuietlyAndKeepsTheRowsRead) {
    // The 9 is the declared count; only two rows follow. Running out of data exactly between rows
    // is the end of the table, unlike a bad length inside a row, which is an error.
    MountTable(qztest::AssetTableEntry({ { 1, "assets/one" }, { 2, "assets/two" } }, 9));
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(1), "assets/one");
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(2), "assets/two");
    EXPECT_EQ(log.CountContaining(err, "Asset manifest"), 0u) << log.Text();
}

// Entries past the cap are refused with one line; those before it are read.
TEST_F(AssetIdsTest, EntriesPastTheCapAreRefusedWithOneLine) {
    std::vector<AssetTableRow> rows;
    // The bound is inclusive: ids 0 to 0x10000 make 65537 rows, one more than the cap of 65536.
    // The rows share one path, so the ids alone tell which were kept.
    for (uint32_t id = 0; id <= 0x10000; id++) {
        rows.push_back({ id, "a" });
    }
    MountTable(qztest::AssetTableEntry(rows));
    EXPECT_EQ(ResourceHelpers_GetSymbolMap().size(), 0x10000u);
    // The last row within the cap, id 65535, is there; the next, id 65536, is the one refused.
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(0xFFFF), "a");
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(0x10000), "");
    EXPECT_EQ(log.Count(err, "Asset manifest declares 65537 entries; only the first 65536 are read"), 1u)
        << log.Text().substr(0, 2000);
}

// A mod folder's asset table is refused with one line; the table of the archive file
// beneath it is read.
TEST_F(AssetIdsTest, AModFoldersTableIsRefusedForTheArchiveFilesBeneathIt) {
    qztest::WriteZip("game.v2k", { { qztest::kAssetTablePath, qztest::AssetTableEntry({ { 1, "assets/one" } }) } });
    qztest::WriteFile(std::string("loose/") + qztest::kAssetTablePath,
                      qztest::AssetTableEntry({ { 1, "assets/other" }, { 2, "assets/two" } }));
    // The folder is mounted after the archive and would win for id 1 if its table counted.
    Mount({ "game.v2k", "loose" });
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(1), "assets/one");
    // The two tables are not merged either: id 2 stands only in the folder's table and stays
    // unknown.
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(2), "");
    EXPECT_EQ(log.CountContaining(err, "Refusing the asset manifest of the folder "), 1u) << log.Text();
    EXPECT_TRUE(log.Contains("loose: it is read only from an archive file"))
        << log.Text();
}

// A table with one faulty row. kept is the number of names that survive, and error is the whole
// message expected. name becomes part of the test's name, so GoogleTest needs it unique and
// without spaces.
struct CorruptCase {
    const char* name;
    std::vector<AssetTableRow> rows;
    size_t kept;
    const char* error;
};

class AssetTableFaultTest : public AssetIdsTest, public testing::WithParamInterface<CorruptCase> {};

TEST_P(AssetTableFaultTest, AFaultStopsTheReadAndKeepsWhatCameBefore) {
    MountTable(qztest::AssetTableEntry(GetParam().rows));
    // Asking for the map is what makes the table be read, so the log is checked only after it.
    EXPECT_EQ(ResourceHelpers_GetSymbolMap().size(), GetParam().kept);
    EXPECT_TRUE(log.Has(err, GetParam().error)) << log.Text();
}

// A row's third value is a declared path length that replaces the true one. Entries are counted
// from 0: with -5 in the second row, row 0 is kept and the fault is "at entry 1"; row 2 is sound
// but never reached. A length of 40 with two bytes left ends the same way, and a bad first row
// leaves nothing.
INSTANTIATE_TEST_SUITE_P(
    Rows, AssetTableFaultTest,
    testing::Values(CorruptCase { "NegativeLength",
                                  { { 1, "assets/one" }, { 2, "", -5 }, { 3, "assets/three" } },
                                  1,
                                  "Asset manifest corrupt at entry 1" },
                    CorruptCase { "LengthPastTheEnd",
                                  { { 1, "assets/one" }, { 2, "ab", 40 } },
                                  1,
                                  "Asset manifest corrupt at entry 1" },
                    CorruptCase { "FirstRowBad", { { 1, "x", 0x7FFFFFFF } }, 0, "Asset manifest corrupt at entry 0" }),
    [](const testing::TestParamInfo<CorruptCase>& info) { return info.param.name; });

TEST_F(AssetIdsTest, ATableOfOneToThreeBytesIsTooSmall) {
    // Two bytes of payload cannot even hold the row count.
    MountTable(BlobEntry("ab"));
    EXPECT_EQ(ResourceMgr_LoadByAssetId(1), nullptr);
    EXPECT_TRUE(log.Has(err, "Asset manifest too small")) << log.Text();
}

TEST_F(AssetIdsTest, AnEmptyTableOrOneOfAnotherKindIsRefused) {
    MountTable(BlobEntry(""));
    EXPECT_TRUE(ResourceHelpers_GetSymbolMap().empty());
    // A payload of no bytes has a message of its own, apart from the "too small" for one to three
    // bytes.
    EXPECT_TRUE(log.Has(err, "Asset manifest blob is empty or wrong type")) << log.Text();
}

TEST_F(AssetIdsTest, AMissingTableLeavesEveryIdUnknown) {
    qztest::WriteZip("game.v2k", { { "assets/x", BlobEntry("x") } });
    Mount({ "game.v2k" });
    EXPECT_EQ(ResourceMgr_LoadByAssetId(0x51), nullptr);
    EXPECT_TRUE(log.Has(err, "Failed to load asset manifest from v2k")) << log.Text();
    // With no table every id is unknown, so it is traced like any other stray id; 0x51 is 81.
    EXPECT_TRUE(log.Has(warn, "[AssetTrace] invalid asset id 81 backtrace:"));
    // The table is not read again.
    ResourceHelpers_GetSymbolMap();
    // The failed read counts as done: later lookups work with an empty map and do not repeat the
    // error.
    EXPECT_EQ(log.Count(err, "Failed to load asset manifest from v2k"), 1u);
}

TEST_F(AssetIdsTest, TheIntroStepsStartAtTheEntranceOfTheRelease) {
    MountStandardTable();
    // Called for its effect only: the first use reads the asset table, and with it the intro rows
    // get the entrance of the release.
    ResourceHelpers_GetSymbolMap();
    const uint8_t expected = Quorvane::GetBaseVersion() == kUs10 ? 95 : 94;
    for (const DemoRow& row : IntroSequenceTable) {
        EXPECT_EQ(row.entrance, expected);
    }
}

TEST_F(AssetIdsTest, TheFirstReleaseKeepsItsIntroEntrance) {
    qztest::WriteZip("qz.v2k", { { "version", qztest::VersionEntry(1, kUs10) },
                                 { qztest::kAssetTablePath, qztest::AssetTableEntry({ { 1, "assets/one" } }) } });
    Mount({ "qz.v2k" });
    // The base version is settled once per process. If an earlier test fixed another one, the
    // "version" entry mounted here no longer has a say, and the check below would test the wrong
    // release.
    if (Quorvane::GetBaseVersion() != kUs10) {
        GTEST_SKIP() << "another release was read earlier in this process";
    }
    ResourceHelpers_GetSymbolMap();
    for (const DemoRow& row : IntroSequenceTable) {
        EXPECT_EQ(row.entrance, 95);
    }
}

TEST_F(AssetIdsTest, ClearingTheCacheDropsEveryAsset) {
    MountStandardTable();
    ResourceMgr_LoadByAssetId(0x10);
    ResourceHelpers_ClearCache();
    // A cleared id looks like one never loaded. The table is not involved: only the loaded assets
    // are dropped.
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(0x10), 0u);
}

} // namespace

}  // namespace asset_ids_test
