// Language packs the extractor writes from another release's ROM, mounted beside the
// base game's archive: listed, chosen, and the game handed their texts.
#include "PipelineRom.h"

#include "port/Localization/Language.h"
#include "port/Localization/LanguageList.h"
#include "port/Resource/SpriteResource.h"
#include "port/ResourceHelpers.h"
#include "support/Files.h"

#include <gtest/gtest.h>

namespace language_packs_end_to_end_test {

namespace {

using namespace pipelinetest;

// Both extractions of a test share "src" and "out", and each rewrites the one configuration file,
// so they run one after the other. Mount follows the last of them, once both archives exist.
class LanguagePacksEndToEnd : public PipelineTest {
  protected:
    // Extracts the release's ROM with the given dialog texts: the base archive
    // "out/qz.v2k", or the release's language pack below "out/mods/~lang/".
    // With modding, the run reads the modding files of "out/src/assets" too.
    void ExtractRelease(const Release& release, const std::vector<std::string>& texts, bool pack,
                        bool modding = false) {
        // For Japan the slot table is filled up with empty slots until the late sprite lands
        // exactly on kJapaneseFontId.
        const Bytes image = MakePipelineRom(release, MakeSlotContents(texts), release.country == 'J');
        // Without a pack this stays a null node, which WriteShippedSources skips because it merges
        // only a map.
        YAML::Node extra;
        if (pack) {
            extra["dialog_pack"] = true;
        }
        // The configuration entry is keyed by the image's SHA-1, so it must be written from the
        // same bytes that Extract is given.
        WriteShippedSources(release, image, extra);
        Extract(image, QZ64::ExportType::Binary, modding);
    }

    // The game's dialog holds the one-line block of text.
    bool DialogSays(const std::string& text) {
        // The length byte counts the closing zero and keeps longer texts apart: "HELLO" searches
        // for 6, so a block of "HELLO UK", which stores 9, does not match.
        Bytes block = { 1, 0x80, static_cast<uint8_t>(text.size() + 1) };
        block.insert(block.end(), text.begin(), text.end());
        block.push_back(0);
        return Holds(GameBytes(kDialogId), block);
    }
};

TEST_F(LanguagePacksEndToEnd, AnotherReleasesTextsReplaceTheBaseGamesWhileTheirLanguageIsChosen) {
    ExtractRelease(kUs10, { "HELLO" }, false);
    ExtractRelease(kPal, { "HELLO UK", "BONJOUR", "HALLO" }, true);
    const auto pack = Entries("out/mods/~lang/qzpal.v2k");
    // substr(7) drops the leading "assets/", so the slot's folder and name follow the pack's own
    // prefix.
    ASSERT_TRUE(pack.contains(std::string("assets/lang/pal/") + SlotPath("dialog", kDialogId, "DIALOG").substr(7)))
        << log.Text();
    // The release's ROM does hold this map, so its absence shows that the pack run leaves it out.
    EXPECT_FALSE(pack.contains(SlotPath("setup", kMapId, "MAP")));

    Mount({ "out/qz.v2k", "out/mods/~lang/qzpal.v2k" });
    Quorvane::RescanLanguages();
    EXPECT_EQ(Language_GetNames(), (std::vector<std::string> { "English (US)", "English (UK)", "French", "German" }));
    // Mounting and scanning alone must not change the text: the base game's language is still in
    // force.
    EXPECT_TRUE(DialogSays("HELLO"));

    Quorvane::SetActiveLanguage("French");
    EXPECT_TRUE(ResourceHelpers_HasAssetOverride(kDialogId));
    EXPECT_EQ(ResourceHelpers_GetLanguageCount(), 3);
    // The index counts from 0 in the order of the ROM's texts: "HELLO UK" is 0, "BONJOUR" 1 and
    // "HALLO" 2.
    EXPECT_EQ(ResourceHelpers_GetLanguageIndex(), 1);
    EXPECT_EQ(GameBytes(kDialogId).at(0), 3) << "the pack's dialog, in three languages";
    EXPECT_TRUE(DialogSays("BONJOUR"));
    // The German text is found while French is chosen because the dialog is handed over whole; the
    // index above tells which block applies.
    EXPECT_TRUE(DialogSays("HALLO"));
    EXPECT_FALSE(ResourceHelpers_HasAssetOverride(kMapId)) << "packs carry texts, not maps";

    // Going back needs no new mount: the override ends and the same id yields the base dialog
    // again.
    Quorvane::SetActiveLanguage("English (US)");
    EXPECT_FALSE(ResourceHelpers_HasAssetOverride(kDialogId));
    EXPECT_TRUE(DialogSays("HELLO"));
    EXPECT_FALSE(log.Contains("is refused")) << log.Text();
}

// An added text is named with or without a word after its id: the pack's reader takes
// the id by the rule the extractor wrote it by.
class AddedTexts : public LanguagePacksEndToEnd, public testing::WithParamInterface<const char*> {};

TEST_P(AddedTexts, TravelWithTheirPack) {
    // Must equal the hex digits in both names the suite is instantiated with.
    constexpr uint32_t kAddedId = 0x1A2B;
    const std::string added = std::string("lang/pal/dialog/") + GetParam();
    ExtractRelease(kUs10, { "HELLO" }, false);
    // Must be in place before the pack's extraction, the only run here with modding on. The key
    // carries the "assets/" prefix, while the entry inside extra.yaml goes without it.
    qztest::WriteFile("out/src/assets/modding.yml", "assets: {assets/" + added + ": extra.yaml}\n");
    qztest::WriteFile("out/src/assets/extra.yaml",
                      added + ":\n  Bottom:\n    - [0x80, \"EXTRA\"]\n  Top:\n    - [0x4, \"\"]\n");
    ExtractRelease(kPal, { "HELLO UK", "BONJOUR", "HALLO" }, true, true);
    ASSERT_TRUE(Entries("out/mods/~lang/qzpal.v2k").contains("assets/" + added)) << log.Text();

    Mount({ "out/qz.v2k", "out/mods/~lang/qzpal.v2k" });
    Quorvane::RescanLanguages();
    // The pack is already mounted here, so this also shows that an added id stays hidden until one
    // of the pack's languages is chosen.
    EXPECT_EQ(ResourceMgr_LoadByAssetId(kAddedId), nullptr) << "the base game has no such asset";
    Quorvane::SetActiveLanguage("French");
    EXPECT_EQ(ResourceHelpers_ResolveAssetPath(kAddedId), "assets/" + added);
    EXPECT_TRUE(Holds(GameBytes(kAddedId), { 1, 0x80, 6, 'E', 'X', 'T', 'R', 'A', 0 }));
    EXPECT_TRUE(DialogSays("BONJOUR")) << "the slots from the ROM come with it";
}

INSTANTIATE_TEST_SUITE_P(Names, AddedTexts, testing::Values("ASSET_1A2B_EXTRA", "ASSET_1A2B"));

TEST_F(LanguagePacksEndToEnd, AJapanesePackBringsItsFontAndSwitchesToJapaneseText) {
    ExtractRelease(kUs10, { "HELLO" }, false);
    ExtractRelease(kJapan, { "KONNICHIWA" }, true);
    const auto pack = Entries("out/mods/~lang/qzjp.v2k");
    EXPECT_TRUE(pack.contains(std::string("assets/lang/jp/") + SlotPath("sprite", kJapaneseFontId, "SPRITE").substr(7)))
        << log.Text();

    Mount({ "out/qz.v2k", "out/mods/~lang/qzjp.v2k" });
    Quorvane::RescanLanguages();
    EXPECT_EQ(Language_GetNames(), (std::vector<std::string> { "English (US)", "Japanese" }));
    EXPECT_FALSE(log.Contains("missing the JP font sprite")) << log.Text();
    // Since the base game yields nothing for this id, the font loaded after the switch can only
    // come from the pack.
    EXPECT_EQ(ResourceMgr_LoadByAssetId(kJapaneseFontId), nullptr) << "the base game has no such slot";

    Quorvane::SetActiveLanguage("Japanese");
    EXPECT_TRUE(ResourceHelpers_IsJapaneseTextMode());
    EXPECT_TRUE(DialogSays("KONNICHIWA"));
    const auto* font = static_cast<const qz_sprite_s*>(ResourceMgr_LoadByAssetId(kJapaneseFontId));
    ASSERT_NE(font, nullptr) << log.Text();
    EXPECT_EQ(font->frameCount, 1);
}

} // namespace

}  // namespace language_packs_end_to_end_test
