// Romhack overlays re-pointing asset ids onto their own entries, and language packs
// replacing the game's texts.
#include "ResourceFixture.h"
#include "support/Files.h"

#include "corran/resource/archive/ArchiveManager.h"

#include <filesystem>

namespace overrides_test {

namespace {

using qztest::BlobEntry;
using qztest::ZipEntry;
using spdlog::level::info;
using spdlog::level::warn;

constexpr const char* kRepointedOne = "[ResourceHelpers] Re-pointed 1 asset id(s) onto romhack overlays";

// An overlay archive: the romhack's game configuration and the given entries.
void WriteOverlay(const std::string& name, std::vector<ZipEntry> entries) {
    // The list is taken by value, so adding the configuration leaves the caller's entries alone.
    // This entry is what qualifies the archive as an overlay; tests that need an archive without
    // it call WriteZip directly.
    entries.push_back({ "assets/aGameConfig", "config" });
    qztest::WriteZip(name, entries);
}

// Tests write their archives into the fixture's directory, mount them in order, build the
// re-points and then ask by id. The build has to follow the mount, since it works from the
// archives that are mounted at that moment.
class OverridesTest : public qztest::PortResourceTest {
  protected:
    // The base archive: the asset table names 0x1A2B, 0x30 and 0x31.
    void WriteBase() {
        qztest::WriteZip("base.v2k", { { qztest::kAssetTablePath, qztest::AssetTableEntry({
                                                                      { 0x1A2B, "assets/models/ASSET_1A2B_MODEL" },
                                                                      { 0x30, "assets/text/ASSET_30_DIALOG" },
                                                                      { 0x31, "assets/text/ASSET_31_DIALOG" },
                                                                  }) },
                                       { "assets/models/ASSET_1A2B_MODEL", BlobEntry("base model") },
                                       { "assets/text/ASSET_30_DIALOG", BlobEntry("base thirty") },
                                       { "assets/text/ASSET_31_DIALOG", BlobEntry("base thirty-one") } });
    }

    // Copies exactly size bytes from the asset, so size must not exceed the payload the test
    // wrote: "base model" takes 10, "hack thirty-one" 15. An asset that does not load gives an
    // empty string, which then fails the caller's comparison instead of crashing.
    std::string Loaded(uint32_t id, size_t size) {
        const void* data = ResourceMgr_LoadByAssetId(id);
        return data != nullptr ? std::string(static_cast<const char*>(data), size) : std::string();
    }

    std::string Archive(const std::string& name) { return (mContext.Dir().Path() / name).string(); }

    // EXPECT is used because the ASSERT macros cannot return from a function that has a result. A
    // failed lookup is therefore recorded, with the id, and the test goes on with whatever the two
    // strings hold.
    std::pair<std::string, std::string> Repoint(uint32_t id) {
        std::string archive;
        std::string entry;
        EXPECT_TRUE(ResourceHelpers_GetOverlayRepoint(id, archive, entry)) << id;
        return { archive, entry };
    }
};

TEST_F(OverridesTest, AnOverlayEntryRepointsItsIdButNotItsSubFiles) {
    WriteBase();
    // Both names carry the digits 1A2B, but only the first is the asset itself. The logged count
    // of 1 and the entry checked below show that the _GEO name neither counts as a second id nor
    // becomes the target.
    WriteOverlay("hack.v2k", { { "assets/models/ASSET_1A2B_MODEL", BlobEntry("hack model") },
                               { "assets/models/ASSET_1A2B_MODEL_GEO", BlobEntry("hack layout") } });
    Mount({ "base.v2k", "hack.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    EXPECT_TRUE(log.Has(info, kRepointedOne)) << log.Text();
    const auto [archive, entry] = Repoint(0x1A2B);
    EXPECT_EQ(entry, "assets/models/ASSET_1A2B_MODEL");
    // Compares the files themselves, not the spelling of their paths, so a relative and an
    // absolute path to the same archive match.
    EXPECT_TRUE(std::filesystem::equivalent(archive, Archive("hack.v2k"))) << archive;
    EXPECT_EQ(Loaded(0x1A2B, 10), "hack model");
}

TEST_F(OverridesTest, AnIdNamedAtTheEndOfTheEntryIsRepointedToo) {
    WriteBase();
    // The base names this id's entry ASSET_31_DIALOG, so the two paths differ and only the id,
    // read as hexadecimal, can connect them.
    WriteOverlay("hack.v2k", { { "assets/text/ASSET_31", BlobEntry("hack thirty-one") } });
    Mount({ "base.v2k", "hack.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    EXPECT_EQ(Repoint(0x31).second, "assets/text/ASSET_31");
    EXPECT_EQ(Loaded(0x31, 15), "hack thirty-one");
}

TEST_F(OverridesTest, TheShortestEntryOfAnIdIsItsTarget) {
    // The longer name is listed first, so taking the first entry found would not be enough to
    // pass. No base archive is mounted either: an id is re-pointed even when no asset table names
    // it.
    WriteOverlay("hack.v2k", { { "assets/a/ASSET_40_LONGER_NAME", BlobEntry("long") },
                               { "assets/a/ASSET_40_SHORT", BlobEntry("short") } });
    Mount({ "hack.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    EXPECT_EQ(Repoint(0x40).second, "assets/a/ASSET_40_SHORT");
}

TEST_F(OverridesTest, TheLaterOverlayWinsAnIdBothRepoint) {
    // The two paths differ but are equally long, 19 characters each, so neither a shared entry
    // name nor the shortest-name rule can decide. Only the mount order is left.
    WriteOverlay("first.v2k", { { "assets/a/ASSET_40_X", BlobEntry("first") } });
    WriteOverlay("second.v2k", { { "assets/b/ASSET_40_Y", BlobEntry("second") } });
    Mount({ "first.v2k", "second.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    const auto [archive, entry] = Repoint(0x40);
    EXPECT_EQ(entry, "assets/b/ASSET_40_Y");
    EXPECT_TRUE(std::filesystem::equivalent(archive, Archive("second.v2k"))) << archive;
}

TEST_F(OverridesTest, NamesThatAreNoAssetEntriesRepointNothing) {
    // Each name breaks one rule: the lang folder, a path outside assets/, no hexadecimal digit
    // after ASSET_, nine digits where 32 bits hold eight, and no ASSET_ at all.
    WriteOverlay("hack.v2k", { { "assets/lang/ASSET_0001_X", BlobEntry("lang") },
                               { "models/ASSET_0002_X", BlobEntry("outside assets") },
                               { "assets/ASSET_Z_X", BlobEntry("no digits") },
                               { "assets/ASSET_123456789_X", BlobEntry("beyond 32 bits") },
                               { "assets/other", BlobEntry("no id") } });
    Mount({ "hack.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    std::string archive;
    std::string entry;
    // 0x12345678 is what the nine-digit name would yield if its last digit were cut off. The names
    // without digits have no id to ask for, so the log check below covers them.
    for (uint32_t id : { 0x1u, 0x2u, 0x12345678u }) {
        EXPECT_FALSE(ResourceHelpers_GetOverlayRepoint(id, archive, entry)) << id;
    }
    EXPECT_EQ(log.CountContaining(info, "Re-pointed"), 0u) << "nothing re-pointed, nothing said";
}

// The id is read by the naming contract's one rule: digits that "_" or the end of the
// name does not close carry none.
TEST_F(OverridesTest, DigitsNotClosedByAnUnderscoreCarryNoId) {
    // 4f is valid hexadecimal and Q is not, so a parser that simply stopped at the first foreign
    // character would report 0x4F, the id asked for below.
    WriteOverlay("hack.v2k", { { "assets/a/ASSET_4fQ_X", BlobEntry("x") } });
    Mount({ "hack.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    std::string archive;
    std::string entry;
    EXPECT_FALSE(ResourceHelpers_GetOverlayRepoint(0x4F, archive, entry));
}

TEST_F(OverridesTest, AnArchiveWithoutAGameConfigurationIsNoOverlay) {
    WriteBase();
    qztest::WriteZip("mod.v2k", { { "assets/models/ASSET_1A2B_MODEL", BlobEntry("mod model!") } });
    Mount({ "base.v2k", "mod.v2k" });
    ResourceHelpers_BuildOverlayRepoints();
    std::string archive;
    std::string entry;
    EXPECT_FALSE(ResourceHelpers_GetOverlayRepoint(0x1A2B, archive, entry));
}

// An archive carrying a game configuration that is no overlay, mounted over the base
// game with an entry of its own for id 0x1A2B.
struct NoOverlayCase {
    // Becomes the end of the test's name, so it must be unique among the cases and use only
    // letters, digits and underscores.
    const char* name;
    // Where it lies, relative to the home.
    const char* path;
    // True writes loose files below path; false writes a zip archive at path.
    bool folder;
};

// GoogleTest finds this function through the argument's namespace and uses it to print the
// parameter; without it, messages would show the struct's raw bytes.
void PrintTo(const NoOverlayCase& c, std::ostream* out) {
    *out << c.name;
}

class NoOverlayTest : public OverridesTest, public testing::WithParamInterface<NoOverlayCase> {};

TEST_P(NoOverlayTest, ItsEntriesRepointNothing) {
    const NoOverlayCase& c = GetParam();
    WriteBase();
    // The name differs from the base's ASSET_1A2B_MODEL, so mounting alone cannot replace the base
    // entry by path. If the load at the end returned "its model!", only a re-point could have
    // caused it.
    const std::string entry = "assets/models/ASSET_1A2B_OWNMODEL";
    if (c.folder) {
        // A folder does not go through WriteOverlay, so its game configuration has to be written
        // here. Without it the case would pass merely for lacking one.
        qztest::WriteFile(std::filesystem::path(c.path) / "assets/aGameConfig", "config");
        qztest::WriteFile(std::filesystem::path(c.path) / entry, BlobEntry("its model!"));
    } else {
        std::filesystem::create_directories(std::filesystem::path(c.path).parent_path());
        WriteOverlay(c.path, { { entry, BlobEntry("its model!") } });
    }
    Mount({ "base.v2k", c.path });
    // Guards against an empty success: if the archive or folder had not been mounted, nothing
    // would be re-pointed and the remaining checks would hold for the wrong reason.
    ASSERT_TRUE(Manager()->GetArchiveManager()->HasFile(entry)) << "mounted";
    ResourceHelpers_BuildOverlayRepoints();
    std::string archive;
    std::string repointed;
    EXPECT_FALSE(ResourceHelpers_GetOverlayRepoint(0x1A2B, archive, repointed)) << archive << " " << repointed;
    EXPECT_EQ(log.CountContaining(info, "Re-pointed"), 0u);
    EXPECT_EQ(Loaded(0x1A2B, 10), "base model");
}

// The lambda turns each case's name into the test's suffix, as in
// Archives/NoOverlayTest.ItsEntriesRepointNothing/LanguagePack.
INSTANTIATE_TEST_SUITE_P(
    Archives, NoOverlayTest,
    testing::Values(NoOverlayCase { "LanguagePack", "mods/~lang/fr.v2k", false },
                    NoOverlayCase { "RomhacksLanguagePack", "mods/~lang/gloomfen/fr.v2k", false },
                    NoOverlayCase { "LooseModFolder", "mods/loose", true }),
    [](const testing::TestParamInfo<NoOverlayCase>& info) { return std::string(info.param.name); });

TEST_F(OverridesTest, ARebuildDropsTheCachedAssetsOfRepointedIds) {
    WriteBase();
    Mount({ "base.v2k" });
    // This load is needed for more than its check: it caches the asset under its id, giving the
    // later rebuild something to drop.
    EXPECT_EQ(Loaded(0x1A2B, 10), "base model");
    WriteOverlay("hack.v2k", { { "assets/models/ASSET_1A2B_MODEL", BlobEntry("hack model") } });
    Manager()->GetArchiveManager()->AddArchive(Archive("hack.v2k"));
    // The manager keeps its own copy by path, and the overlay reuses the base's path. Unloading
    // that copy here leaves the copy cached by id as the one the rebuild must drop.
    Manager()->UnloadResource("assets/models/ASSET_1A2B_MODEL");
    ResourceHelpers_BuildOverlayRepoints();
    EXPECT_EQ(Loaded(0x1A2B, 10), "hack model");
}

TEST_F(OverridesTest, ResolutionPrefersOverlayLanguageThenOverlayThenLanguageThenTable) {
    WriteBase();
    // Every source gives 0x30 a different path, so the resolved path alone tells which source won.
    WriteOverlay("hack.v2k", { { "assets/text/ASSET_30_HACKTEXT", BlobEntry("hack thirty") } });
    qztest::WriteZip("pack.v2k", { { "lang/ASSET_30", BlobEntry("pack thirty") },
                                   { "lang/hack/ASSET_30", BlobEntry("pack hack thirty") },
                                   { "lang/ASSET_31", BlobEntry("pack thirty-one") } });
    Mount({ "base.v2k", "hack.v2k", "pack.v2k" });
    ResourceHelpers_BuildOverlayRepoints();

    EXPECT_EQ(ResourceHelpers_ResolveAssetPath(0x30), "assets/text/ASSET_30_HACKTEXT");
    // The first table holds the language's replacements for base assets, the second those for ids
    // an overlay has re-pointed. Here 0x30 is only in the first, so the overlay's entry stays in
    // force, while 0x31, which no overlay touches, moves to the pack.
    ResourceHelpers_ApplyLanguage({ { 0x30, "lang/ASSET_30" }, { 0x31, "lang/ASSET_31" } }, {}, false, 1, 0, 0);
    EXPECT_EQ(ResourceHelpers_ResolveAssetPath(0x30), "assets/text/ASSET_30_HACKTEXT")
        << "the base pack does not replace a re-pointed id";
    EXPECT_EQ(ResourceHelpers_ResolveAssetPath(0x31), "lang/ASSET_31");
    // Now 0x30 is in the second table, which outranks the overlay's own entry.
    ResourceHelpers_ApplyLanguage({ { 0x31, "lang/ASSET_31" } }, { { 0x30, "lang/hack/ASSET_30" } }, false, 1, 0, 0);
    EXPECT_EQ(ResourceHelpers_ResolveAssetPath(0x30), "lang/hack/ASSET_30");
    EXPECT_EQ(Loaded(0x30, 16), "pack hack thirty");
    EXPECT_EQ(ResourceHelpers_GetSymbolPath(0x30), "assets/text/ASSET_30_DIALOG") << "the table alone";
}

TEST_F(OverridesTest, ApplyingALanguageDropsTheCachedAssetsOfOldAndNewTables) {
    WriteBase();
    qztest::WriteZip("pack.v2k", { { "lang/ASSET_30", BlobEntry("pack thirty") } });
    Mount({ "base.v2k", "pack.v2k" });
    EXPECT_EQ(Loaded(0x30, 11), "base thirty");
    ResourceHelpers_ApplyLanguage({ { 0x30, "lang/ASSET_30" } }, {}, false, 1, 0, 0);
    EXPECT_EQ(Loaded(0x30, 11), "pack thirty");
    // With both tables empty, 0x30 appears only in the table being replaced. Evicting just the ids
    // of the new tables would leave "pack thirty" in the cache, so the old ids must be dropped as
    // well.
    ResourceHelpers_ApplyLanguage({}, {}, false, 1, 0, 0);
    EXPECT_EQ(Loaded(0x30, 11), "base thirty");
    EXPECT_FALSE(ResourceHelpers_HasAssetOverride(0x30));
}

TEST_F(OverridesTest, TheLanguageStateFollowsEachApplication) {
    // The state sits behind free functions, so these starting values also require that nothing
    // applied by an earlier test in the same process is left over.
    EXPECT_EQ(ResourceHelpers_GetLanguageCount(), 1);
    EXPECT_EQ(ResourceHelpers_GetLanguageGeneration(), 0u);
    EXPECT_FALSE(ResourceHelpers_IsMultiLanguage());

    // After the two tables come the Japanese text mode, the language count, the chosen index and
    // the slot for re-pointed ids. The values 3, 2 and 4 all differ, so mixed-up arguments would
    // show.
    ResourceHelpers_ApplyLanguage({ { 7, "lang/a" } }, { { 8, "lang/b" } }, true, 3, 2, 4);
    EXPECT_EQ(ResourceHelpers_GetLanguageIndex(), 2);
    EXPECT_EQ(ResourceHelpers_GetLanguageCount(), 3);
    EXPECT_EQ(ResourceHelpers_GetLanguageGeneration(), 1u);
    EXPECT_TRUE(ResourceHelpers_IsJapaneseTextMode());
    EXPECT_TRUE(ResourceHelpers_IsMultiLanguage());
    // An id counts as overridden when either table has it: 7 is in the first, 8 in the second, 9
    // in neither.
    EXPECT_TRUE(ResourceHelpers_HasAssetOverride(7));
    EXPECT_TRUE(ResourceHelpers_HasAssetOverride(8));
    EXPECT_FALSE(ResourceHelpers_HasAssetOverride(9));
    // Both calls pass slot 1. Id 8 is in the overlay table and answers 4 regardless; id 7 is not
    // and gets the 1 back.
    EXPECT_EQ(ResourceHelpers_GetAssetLanguageSlot(8, 1), 4) << "a re-pointed id takes the overlay's slot";
    EXPECT_EQ(ResourceHelpers_GetAssetLanguageSlot(7, 1), 1);

    ResourceHelpers_ApplyLanguage({}, { { 8, "lang/b" } }, false, 0, 0, -3);
    EXPECT_EQ(ResourceHelpers_GetLanguageCount(), 1) << "a count below 1 becomes 1";
    EXPECT_EQ(ResourceHelpers_GetAssetLanguageSlot(8, 1), 0) << "a negative slot becomes 0";
    EXPECT_FALSE(ResourceHelpers_IsJapaneseTextMode());
    EXPECT_EQ(ResourceHelpers_GetLanguageGeneration(), 2u);
    EXPECT_EQ(Problems(), "");
}

TEST_F(OverridesTest, AnIndexOutsideTheLanguagesFallsBackToTheFirst) {
    // With two languages the valid indices are 0 and 1, so 5 lies above the range and -1, further
    // down, below it. Only the index is reset; the count of 2 stays, and the source remains
    // multi-language.
    ResourceHelpers_ApplyLanguage({}, {}, false, 2, 5, 0);
    EXPECT_TRUE(
        log.Has(warn, "[ResourceHelpers] Dialog language index 5 out of range for a 2-language source; using 0"))
        << log.Text();
    EXPECT_EQ(ResourceHelpers_GetLanguageIndex(), 0);
    EXPECT_TRUE(ResourceHelpers_IsMultiLanguage());
    ResourceHelpers_ApplyLanguage({}, {}, false, 2, -1, 0);
    EXPECT_TRUE(
        log.Has(warn, "[ResourceHelpers] Dialog language index -1 out of range for a 2-language source; using 0"));
}

TEST_F(OverridesTest, EvictingATableDropsOnlyItsIds) {
    WriteBase();
    Mount({ "base.v2k" });
    // These calls only fill the cache; their results are ignored.
    Loaded(0x30, 1);
    Loaded(0x31, 1);
    // The path "x" names no entry, so the eviction has to go by the id alone. An id that is not
    // cached reports size 0.
    ResourceHelpers_EvictTableIds({ { 0x30, "x" } });
    EXPECT_EQ(ResourceHelpers_GetCachedAssetSize(0x30), 0u);
    EXPECT_NE(ResourceHelpers_GetCachedAssetSize(0x31), 0u);
}

} // namespace

}  // namespace overrides_test
