// A language pack's entries turned into asset overrides: shortest entries, pruning
// of entries identical to the base game's, and refused packs.
#include "LanguagePacks.h"

#include "port/Localization/PackOverride.h"
#include "support/Files.h"
#include "support/ZipEndRecords.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace pack_override_test {

namespace {

using Quorvane::PackOverrideMode;
using qztest::AssetTableEntry;
using qztest::BlobEntry;
using qztest::LangInfoBytes;
using qztest::VersionEntry;
using spdlog::level::err;
using spdlog::level::info;

// The pack most tests write and mount, and the default for Build. The path is relative to the
// working directory, as is that of the base archive.
constexpr const char* kPack = "mods/~lang/fr.v2k";
// Release ids for a pack's "version" entry. A version-1 pack carrying kUs10 is accepted, while one
// carrying kPal is refused in base mode.
constexpr uint32_t kUs10 = 0x0693BFA4;
constexpr uint32_t kPal = 0xB1CC3F73;

// Tests write their archives first, then mount them and then call Build, which finds the pack
// among the mounted archives by its path. A pack that was never mounted fails the test inside
// Loaded.
class PackOverrideTest : public qztest::LanguagePackTest {
  protected:
    // The base game archive "qz.v2k": the asset table and the entries packs compare with.
    void WriteBase() {
        // The table leads from an asset id to a path, and the entry at that path is what a pack's
        // bytes are compared with. Asset 0x81B has no entry at its table path itself, only the
        // frame "_1_0", which the test of shortest entries relies on.
        qztest::WriteZip("qz.v2k", { { qztest::kAssetTablePath,
                                       AssetTableEntry({ { 0x6EB, "assets/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK" },
                                                         { 0xC20, "assets/dialog/ASSET_C20_TEXT" },
                                                         { 0x3B1, "assets/model/ASSET_3B1_UNNAMED" },
                                                         { 0x81B, "assets/sprite/ASSET_81B_NOTE" } }) },
                                     { "assets/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", BlobEntry("font mask") },
                                     { "assets/dialog/ASSET_C20_TEXT", BlobEntry("same text") },
                                     { "assets/model/ASSET_3B1_UNNAMED", BlobEntry("model") },
                                     { "assets/model/ASSET_3B1_UNNAMED_tex_6", BlobEntry("texture") },
                                     { "assets/sprite/ASSET_81B_NOTE_1_0", BlobEntry("frame") } });
    }

    // Starts from an empty table, so whatever is returned came from this one pack. The verdict is
    // checked here as well, which lets a test that expects a refusal look only at the empty
    // result.
    LanguageOverrideTable Build(PackOverrideMode mode = PackOverrideMode::Base, bool expectAccepted = true,
                                const std::string& pack = kPack) {
        LanguageOverrideTable table;
        EXPECT_EQ(Quorvane::BuildPackOverride(Loaded(pack), "French", mode, table), expectAccepted) << log.Text();
        return table;
    }
};

// The four entries cover three ids. The sprite 0x6EB matches the base game and is dropped, and the
// dialog 0xC20 matches too but is kept because it is text. The model 0x3B1 is judged together with
// its texture, and "TEXTURE" differs from "texture".
TEST_F(PackOverrideTest, IdenticalAssetsArePrunedWhileTextsStay) {
    WriteBase();
    WritePack(kPack, LangInfoBytes(2, { { 1, 0, "French" } }),
              { { "assets/lang/pal/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", BlobEntry("font mask") },
                { "assets/lang/pal/dialog/ASSET_C20_TEXT", BlobEntry("same text") },
                { "assets/lang/pal/model/ASSET_3B1_UNNAMED", BlobEntry("model") },
                { "assets/lang/pal/model/ASSET_3B1_UNNAMED_tex_6", BlobEntry("TEXTURE") } });
    Mount({ "qz.v2k", kPack });
    const LanguageOverrideTable table = Build();
    // The texture gets no row of its own: it shares the model's id, and the model's shorter path
    // is the one recorded.
    EXPECT_EQ(table, (LanguageOverrideTable { { 0xC20, "assets/lang/pal/dialog/ASSET_C20_TEXT" },
                                              { 0x3B1, "assets/lang/pal/model/ASSET_3B1_UNNAMED" } }))
        << "the model stays: one of its textures differs";
    EXPECT_TRUE(log.Has(info, "[Lang] 'French': 1 pack asset(s) are identical to the base game and were left "
                              "un-repointed"))
        << log.Text();
}

// "font MASK" is as long as "font mask", so comparing sizes alone would wrongly drop the asset.
TEST_F(PackOverrideTest, SameSizeButAnotherCrcStays) {
    WriteBase();
    WritePack(kPack, LangInfoBytes(2, { { 1, 0, "French" } }),
              { { "assets/lang/pal/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", BlobEntry("font MASK") } });
    Mount({ "qz.v2k", kPack });
    EXPECT_EQ(Build().count(0x6EB), 1u);
    // With nothing pruned, the summary message is left out altogether.
    EXPECT_FALSE(log.Contains("left un-repointed"));
}

// Both entries carry id 0x81B, and the one ending in "_1_0" is the shorter, so it becomes the
// target. Its bytes equal the base game's frame, yet it is kept: "_1_TLUT" does not begin with the
// target's path, so the two cannot be compared as one asset with its parts.
TEST_F(PackOverrideTest, TheShortestEntryOfAnIdIsItsTargetAndASuffixThatDoesNotExtendItIsNeverPruned) {
    WriteBase();
    WritePack(kPack, LangInfoBytes(2, { { 1, 0, "French" } }),
              { { "assets/lang/pal/sprite/ASSET_81B_NOTE_1_0", BlobEntry("frame") },
                { "assets/lang/pal/sprite/ASSET_81B_NOTE_1_TLUT", BlobEntry("palette") } });
    Mount({ "qz.v2k", kPack });
    EXPECT_EQ(Build(), (LanguageOverrideTable { { 0x81B, "assets/lang/pal/sprite/ASSET_81B_NOTE_1_0" } }));
}

// One misplaced entry refuses the whole pack, including the dialog that lies where it should.
TEST_F(PackOverrideTest, AnEntryBelowLangButOutsideAssetsIsRefused) {
    WritePack(kPack, LangInfoBytes(2, { { 0, 0, "French" } }),
              { { "assets/lang/pal/dialog/ASSET_C20_TEXT", BlobEntry("texte") },
                { "lang/pal/sprite/ASSET_6EB_X", BlobEntry("x") } });
    Mount({ kPack });
    EXPECT_TRUE(Build(PackOverrideMode::Base, false).empty());
    EXPECT_TRUE(log.Contains("pack entry 'lang/pal/sprite/ASSET_6EB_X' lies outside")) << log.Text();
}

// The same pack content loses this sprite when the base archive is mounted. With nothing to
// compare against, the entry has to stay.
TEST_F(PackOverrideTest, WithoutABaseArchiveNothingIsPruned) {
    WritePack(kPack, LangInfoBytes(2, { { 1, 0, "French" } }),
              { { "assets/lang/pal/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", BlobEntry("font mask") } });
    Mount({ kPack });
    EXPECT_EQ(Build().count(0x6EB), 1u);
}

TEST_F(PackOverrideTest, AVersionOnePackIsAcceptedOnlyFromTheUs10Release) {
    WriteBase();
    const std::vector<std::string> packs = { "mods/~lang/big.v2k", "mods/~lang/little.v2k" };
    // The value is both the byte order of the "version" entry and the index of the pack, so 0
    // writes the big-endian pack and 1 the little-endian one. Both have to be read as the same
    // release.
    for (const uint8_t byteOrder : { 0, 1 }) {
        WritePack(packs[byteOrder], LangInfoBytes(1, { { 0, 0, "French" } }),
                  { { "version", VersionEntry(byteOrder, kUs10) },
                    { "assets/lang/us/dialog/ASSET_C20_TEXT", BlobEntry("texte") } });
    }
    Mount({ "qz.v2k", packs[0], packs[1] });
    for (const std::string& pack : packs) {
        EXPECT_EQ(Build(PackOverrideMode::Base, true, pack).count(0xC20), 1u) << pack;
    }
}

// Covers three packs: version 1 with the wrong release, version 1 with no "version" entry, and
// version 2 with that same wrong release. Only the last one passes in base mode, so the release
// matters for version 1 alone.
TEST_F(PackOverrideTest, AVersionOnePalPackIsRefusedWithTheReExportMessage) {
    WritePack(
        kPack, LangInfoBytes(1, { { 0, 0, "French" } }),
        { { "version", VersionEntry(1, kPal) }, { "assets/lang/pal/dialog/ASSET_C20_TEXT", BlobEntry("texte") } });
    WritePack("mods/~lang/none.v2k", LangInfoBytes(1, { { 0, 0, "French" } }));
    WritePack("mods/~lang/v2.v2k", LangInfoBytes(2, { { 0, 0, "French" } }), { { "version", VersionEntry(1, kPal) } });
    Mount({ kPack, "mods/~lang/none.v2k", "mods/~lang/v2.v2k" });
    // The row put in beforehand shows that a refused pack leaves the caller's table as it was.
    // Build cannot show this, as it always starts from an empty table.
    LanguageOverrideTable table = { { 1, "kept" } };
    EXPECT_FALSE(Quorvane::BuildPackOverride(Loaded(kPack), "French", PackOverrideMode::Base, table));
    EXPECT_EQ(table, (LanguageOverrideTable { { 1, "kept" } })) << "untouched";
    EXPECT_TRUE(log.Has(err, "[Lang] 'French': pack was built for ROM 0xb1cc3f73 by an older Kindrel; re-export it "
                             "with the current one."))
        << log.Text();
    // A version-1 pack that names no release is refused too; version 2 passes.
    EXPECT_TRUE(Build(PackOverrideMode::Base, false, "mods/~lang/none.v2k").empty());
    // A missing "version" entry is reported as release 0xffffffff, which is not the accepted one.
    EXPECT_TRUE(log.Contains("pack was built for ROM 0xffffffff"));
    Build(PackOverrideMode::Base, true, "mods/~lang/v2.v2k");
    // The romhack side takes no version check.
    EXPECT_EQ(Build(PackOverrideMode::Romhack, true).count(0xC20), 1u);
}

TEST_F(PackOverrideTest, APackNamingAssetsOutsideItsLanguageFolderIsRefused) {
    // Three ways to miss the "assets/lang/" prefix: no language folder at all, a path that starts
    // at "lang", and a "lang" folder below some other one. Each pack also has a valid dialog, so
    // an empty table shows that the whole pack was refused.
    const std::vector<std::string> outside = { "assets/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", "lang//ASSET_6EB_X",
                                               "x/lang/ASSET_6EB_X" };
    std::vector<std::string> packs;
    for (size_t i = 0; i < outside.size(); i++) {
        packs.push_back("mods/~lang/p" + std::to_string(i) + ".v2k");
        WritePack(
            packs[i], LangInfoBytes(2, { { 0, 0, "French" } }),
            { { "assets/lang/pal/dialog/ASSET_C20_TEXT", BlobEntry("texte") }, { outside[i], BlobEntry("outside") } });
    }
    Mount(packs);
    for (size_t i = 0; i < outside.size(); i++) {
        // The location rule holds in both modes, unlike the release check, which romhack mode
        // skips.
        for (const PackOverrideMode mode : { PackOverrideMode::Base, PackOverrideMode::Romhack }) {
            EXPECT_TRUE(Build(mode, false, packs[i]).empty()) << outside[i];
        }
        EXPECT_TRUE(log.Has(err, "[Lang] 'French': pack entry '" + outside[i] +
                                     "' lies outside \"assets/lang/\"; the pack is refused."))
            << log.Text();
    }
}

// Names that climb out of the archive are refused by the archive itself: the pack
// keeps its other entries.
TEST_F(PackOverrideTest, EntriesClimbingOutOfThePackAreLeftOutOfIt) {
    // One name climbs with forward slashes and the other with backslashes. Neither begins with
    // "assets/lang/", so the pack itself would be refused if these names reached
    // BuildPackOverride. The pack is accepted because the archive has dropped them by then.
    const std::vector<std::string> climbing = { "lang/../assets/ASSET_6EB_X", "lang/pal\\..\\ASSET_6EB_X" };
    std::vector<std::string> packs;
    for (size_t i = 0; i < climbing.size(); i++) {
        packs.push_back("mods/~lang/c" + std::to_string(i) + ".v2k");
        WritePack(packs[i], LangInfoBytes(2, { { 0, 0, "French" } }),
                  { { "assets/lang/pal/dialog/ASSET_C20_TEXT", BlobEntry("texte") }, { climbing[i], BlobEntry("outside") } });
    }
    Mount(packs);
    for (size_t i = 0; i < climbing.size(); i++) {
        EXPECT_EQ(Build(PackOverrideMode::Romhack, true, packs[i]),
                  (LanguageOverrideTable { { 0xC20, "assets/lang/pal/dialog/ASSET_C20_TEXT" } }))
            << climbing[i];
        EXPECT_TRUE(log.Contains("Refusing entry \"" + climbing[i] + "\" of zip archive ")) << log.Text();
    }
}

// The overlay supplies id 0x6EB under another file name, so in romhack mode the font is compared
// with "hack font" and dropped. The overlay has no 0x3B1, so the model and its texture are
// compared with the base game's entries and dropped too.
TEST_F(PackOverrideTest, ARomhackPackIsComparedWithTheOverlayThatRepointsTheId) {
    WriteBase();
    qztest::WriteZip("hack.v2k", { { "assets/aGameConfig", "config" },
                                   { "assets/sprite/ASSET_6EB_HACK_FONT", BlobEntry("hack font") } });
    WritePack(kPack, LangInfoBytes(2, { { 1, 0, "French" } }),
              { { "assets/lang/hack/sprite/ASSET_6EB_FONT", BlobEntry("hack font") },
                { "assets/lang/hack/model/ASSET_3B1_UNNAMED", BlobEntry("model") },
                { "assets/lang/hack/model/ASSET_3B1_UNNAMED_tex_6", BlobEntry("texture") } });
    Mount({ "qz.v2k", "hack.v2k", kPack });
    // Has to come after mounting, since it works out from the mounted archives which ids the
    // overlay repoints. Without it the font would have no overlay entry to be compared with.
    ResourceHelpers_BuildOverlayRepoints();
    EXPECT_TRUE(Build(PackOverrideMode::Romhack).empty()) << "the font equals the overlay's, the model the base game's";
    // "hack font" and "font mask" have the same length but different bytes, so the font stays. The
    // model is still identical to the base game's and is dropped in this mode too.
    EXPECT_EQ(Build(PackOverrideMode::Base),
              (LanguageOverrideTable { { 0x6EB, "assets/lang/hack/sprite/ASSET_6EB_FONT" } }))
        << "in base mode the font is compared with the base game's";
}

// The first two files lie outside "assets/lang/" as well, but their names hold no asset id. They
// are passed over instead of causing a refusal.
TEST_F(PackOverrideTest, EntriesWithoutAnAssetIdAreNoOverrides) {
    WritePack(
        kPack, LangInfoBytes(2, { { 0, 0, "French" } }),
        { { "manifest.json", "{}" }, { "readme.txt", "hello" }, { "assets/lang/pal/dialog/ASSET_C20_TEXT", "t" } });
    Mount({ kPack });
    EXPECT_EQ(Build(), (LanguageOverrideTable { { 0xC20, "assets/lang/pal/dialog/ASSET_C20_TEXT" } }));
}

// Puts in place of the zip at path, as a new file, the same zip hiding an oversized
// end record in its comment; an archive mounted from the old file reads on from it.
void HideOversizedEndRecord(const std::string& path) {
    // The changed copy is completed under another name and then renamed into place, so the bytes
    // behind the already mounted file are never overwritten.
    qztest::WriteFile(path + ".new", qztest::WithOversizedEndRecordHidden(qztest::ReadFile(path)));
    std::filesystem::rename(path + ".new", path);
}

// The two flags choose which zip is swapped after mounting, and pruned is the outcome expected.
// The name becomes part of the test's name, so it has to be unique and made of characters that are
// valid there.
struct LyingZipCase {
    const char* name;
    bool baseLies;
    bool packLies;
    bool pruned;
};

class PackOverrideSizedZipsTest : public PackOverrideTest, public testing::WithParamInterface<LyingZipCase> {};

// The pruning opens the pack and the base game's archive from disk, each sized first:
// a zip whose comment hides an end record past the caps is not opened, though libzip
// would open it by its real one, and nothing is pruned against it.
TEST_P(PackOverrideSizedZipsTest, NothingIsPrunedAgainstAZipHidingAnOversizedDirectory) {
    const LyingZipCase& c = GetParam();
    WriteBase();
    WritePack(kPack, LangInfoBytes(2, { { 1, 0, "French" } }),
              { { "assets/lang/pal/sprite/ASSET_6EB_DIALOG_FONT_ALPHAMASK", BlobEntry("font mask") } });
    // Mounting comes before the swap so that both archives load normally. Only the later opening
    // from disk, done for the comparison, meets the altered file.
    Mount({ "qz.v2k", kPack });
    if (c.baseLies) {
        HideOversizedEndRecord("qz.v2k");
    }
    if (c.packLies) {
        HideOversizedEndRecord(kPack);
    }
    // The sprite equals the base game's, so it is missing from the table exactly when the
    // comparison took place.
    EXPECT_EQ(Build().count(0x6EB), c.pruned ? 0u : 1u) << log.Text();
}

// The honest case proves that this pack would be pruned, which gives the other two their meaning.
// In those, one altered zip on either side is enough to stop the pruning.
INSTANTIATE_TEST_SUITE_P(Zips, PackOverrideSizedZipsTest,
                         testing::Values(LyingZipCase { "honest", false, false, true },
                                         LyingZipCase { "baseLies", true, false, false },
                                         LyingZipCase { "packLies", false, true, false }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

}  // namespace pack_override_test
