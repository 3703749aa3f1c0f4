// The list of dialog languages from the base release and the mounted packs, the
// active language and its interface strings.
#include "LanguagePacks.h"

#include "port/Localization/Language.h"
#include "port/Localization/LanguageList.h"
#include "port/Localization/Localization.h"

#include "corran/utils/StopRequest.h"
#include "libquillon/bridge/consolevariablebridge.h"

#include <gtest/gtest.h>

namespace language_list_test {

namespace {

using qztest::BlobEntry;
using qztest::LangInfoBytes;
using spdlog::level::err;
using spdlog::level::info;

// Values for the first argument of Language_BuildList, which picks the built-in languages: three
// for kPal, Japanese for kJp and "English (US)" for kUs. A 0 gives the same list as kUs.
constexpr uint32_t kPal = 0xB1CC3F73;
constexpr uint32_t kJp = 0x20D56851;
constexpr uint32_t kUs = 0x0693BFA4;
// Holds the id of the chosen language, as computed by Language_NameId from its name, and not a
// position in the list. The choice therefore does not depend on the order in which packs are
// mounted.
constexpr const char* kLanguageCVar = "gSettings.DialogLanguage";

// Keeps the order of the entries, so comparing the result checks the order of the list as well as
// its contents.
std::vector<std::string> Names(const LanguageList& list) {
    std::vector<std::string> names;
    for (const LanguageEntry& entry : list.entries) {
        names.push_back(entry.name);
    }
    return names;
}

// These tests hand the mounted archives to Language_BuildList and inspect the list it returns.
// They need no RescanLanguages call and do not look at the active language.
class LanguageListTest : public qztest::LanguagePackTest {};

TEST_F(LanguageListTest, TheBaseReleaseGivesTheBuiltInLanguages) {
    const LanguageList us = Language_BuildList(kUs, {}, false);
    EXPECT_EQ(Names(us), std::vector<std::string> { "English (US)" });
    EXPECT_EQ(Names(Language_BuildList(0, {}, false)), std::vector<std::string> { "English (US)" });

    const LanguageList pal = Language_BuildList(kPal, {}, false);
    ASSERT_EQ(Names(pal), (std::vector<std::string> { "English (UK)", "French", "German" }));
    // Built-in languages are numbered by their place in the base release and share its count of
    // three. A null basePack marks them as not coming from a pack.
    for (int32_t i = 0; i < 3; i++) {
        EXPECT_EQ(pal.entries[i].languageIndex, i);
        EXPECT_EQ(pal.entries[i].languageCount, 3);
        EXPECT_EQ(pal.entries[i].script, 0);
        EXPECT_EQ(pal.entries[i].basePack, nullptr);
    }

    const LanguageList jp = Language_BuildList(kJp, {}, false);
    ASSERT_EQ(Names(jp), std::vector<std::string> { "Japanese" });
    EXPECT_EQ(jp.entries[0].script, 1);
}

// "Spanish" is in both packs and "French" is in a pack and in the base release, so both kinds of
// duplicate are covered. Each name keeps its first position and its first source.
TEST_F(LanguageListTest, PackLanguagesFollowInArchiveOrderAndTheFirstSourceOfANameWins) {
    WritePack("mods/~lang/a.v2k",
              LangInfoBytes(2, { { 0, 0, "Spanish" }, { 1, 0, "French" } }, { { "GAME ", "JUEGO " } }));
    WritePack("mods/~lang/b.v2k", LangInfoBytes(2, { { 0, 0, "Spanish" }, { 3, 0, "Italian" } }));
    Mount({ "mods/~lang/a.v2k", "mods/~lang/b.v2k" });
    const LanguageList list = Language_BuildList(kPal, AllLoaded(), false);
    ASSERT_EQ(Names(list), (std::vector<std::string> { "English (UK)", "French", "German", "Spanish", "Italian" }));
    // The built-in French keeps no pack, yet the pack's strings serve it.
    EXPECT_EQ(list.entries[1].basePack, nullptr);
    // Tables are keyed by language name, apart from the entries, which is how a built-in language
    // can gain strings from a pack. The assertion comes first because `at` throws on a missing
    // key.
    ASSERT_TRUE(list.tables.contains("French"));
    EXPECT_EQ(list.tables.at("French")->at("GAME "), "JUEGO ");
    EXPECT_EQ(list.entries[3].basePack, Loaded("mods/~lang/a.v2k"));
    // The count is what the pack declares, two, including the "French" that added no entry of its
    // own.
    EXPECT_EQ(list.entries[3].languageCount, 2);
    EXPECT_EQ(list.entries[4].basePack, Loaded("mods/~lang/b.v2k"));
    // The index is the one stored in the pack's record, 3, although "Italian" is only the second
    // language there and the fifth in the list.
    EXPECT_EQ(list.entries[4].languageIndex, 3);
    EXPECT_FALSE(list.tables.contains("Italian")) << "a pack without strings registers no table";
}

// One entry can draw on two packs, each with its own index: "Spanish" is 0 in the base pack and 4
// in the romhack pack, so the two indices must not be mixed. "Dutch" has only the romhack side.
// The list is the same with and without an active romhack, since no language here relies on a base
// pack alone.
TEST_F(LanguageListTest, ARomhackPackFillsTheRomhackSideOfAnExistingLanguage) {
    WritePack("mods/~lang/es.v2k", LangInfoBytes(2, { { 0, 0, "Spanish" } }));
    WritePack("mods/~lang/MyHack/es.v2k", LangInfoBytes(2, { { 4, 0, "Spanish" }, { 1, 0, "Dutch" } }));
    Mount({ "mods/~lang/es.v2k", "mods/~lang/MyHack/es.v2k" });
    for (const bool romhackActive : { false, true }) {
        const LanguageList list = Language_BuildList(kUs, AllLoaded(), romhackActive);
        ASSERT_EQ(Names(list), (std::vector<std::string> { "English (US)", "Spanish", "Dutch" })) << romhackActive;
        EXPECT_EQ(list.entries[1].basePack, Loaded("mods/~lang/es.v2k"));
        EXPECT_EQ(list.entries[1].romhackPack, Loaded("mods/~lang/MyHack/es.v2k"));
        EXPECT_EQ(list.entries[1].romhackLanguageIndex, 4);
        EXPECT_EQ(list.entries[2].basePack, nullptr);
        EXPECT_EQ(list.entries[2].romhackPack, Loaded("mods/~lang/MyHack/es.v2k"));
        EXPECT_EQ(list.entries[2].romhackLanguageIndex, 1);
    }
}

// "Italian" has only a base pack and is dropped. "Dutch" stays through its romhack pack, and the
// three built-in languages stay although they have no pack at all.
TEST_F(LanguageListTest, WithARomhackActiveBasePackOnlyLanguagesLeave) {
    WritePack("mods/~lang/it.v2k", LangInfoBytes(2, { { 0, 0, "Italian" } }));
    WritePack("mods/~lang/Hack/nl.v2k", LangInfoBytes(2, { { 0, 0, "Dutch" } }));
    Mount({ "mods/~lang/it.v2k", "mods/~lang/Hack/nl.v2k" });
    EXPECT_EQ(Names(Language_BuildList(kPal, AllLoaded(), true)),
              (std::vector<std::string> { "English (UK)", "French", "German", "Dutch" }));
}

// The check is made per language, not per pack. "Japanese" has script 1 and its pack lacks sprite
// 0x6EA, so it goes along with its strings, while "Romaji" in the same pack has script 0 and
// stays. "Nihongo" shows that script 1 is accepted once the font entry is there.
TEST_F(LanguageListTest, AJapanesePackWithoutItsFontIsLeftOutWithAnError) {
    WritePack("mods/~lang/jp.v2k", LangInfoBytes(2, { { 0, 1, "Japanese" }, { 1, 0, "Romaji" } }, { { "K", "V" } }),
              { { "assets/lang/jp/dialog/ASSET_C20_TEXT", BlobEntry("text") } });
    WritePack("mods/~lang/jp2.v2k", LangInfoBytes(2, { { 0, 1, "Nihongo" } }),
              { { "assets/lang/jp/sprite/ASSET_6EA_JP_FONT", BlobEntry("font") } });
    Mount({ "mods/~lang/jp.v2k", "mods/~lang/jp2.v2k" });
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "English (US)", "Romaji", "Nihongo" }));
    EXPECT_FALSE(list.tables.contains("Japanese"));
    EXPECT_TRUE(log.Has(err, "[Lang] Pack '" + Loaded("mods/~lang/jp.v2k")->GetPath() +
                                 "' declares Japanese ('Japanese') but is missing the JP "
                                 "font sprite (0x6EA); excluding it. Re-extract the pack from a Japanese ROM."))
        << log.Text();
}

TEST_F(LanguageListTest, APackOverTheCapsIsRefusedWithItsEscapedPathAndTheOthersStay) {
    std::vector<qztest::PackLanguage> many;
    // The `<=` is deliberate: it makes 65 languages, one more than the cap.
    for (uint32_t i = 0; i <= kLangInfoMaxLanguages; i++) {
        many.push_back({ i, 0, "L" + std::to_string(i) });
    }
    // The line break would let the rest of the path pass for a log line of its own, and the escape
    // byte starts a terminal sequence. Both must be written out as visible text in the log.
    const std::string forged = "mods/~lang/x\n[critical] FORGED\x1b[2J.v2k";
    WritePack(forged, LangInfoBytes(2, many, { { "K", "V" } }));
    // The second language has script 1 and no font in its pack, so it is left out with an error
    // that quotes its name. That puts a line break from inside the pack's data, not only from its
    // path, through the same escaping.
    WritePack("mods/~lang/ok.v2k", LangInfoBytes(2, { { 0, 0, "Spanish" }, { 1, 1, "Ja\npanese" } }));
    Mount({ forged, "mods/~lang/ok.v2k" });
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "English (US)", "Spanish" }));
    EXPECT_TRUE(list.tables.empty());
    // Builds the expected text from the real path: the line break becomes a backslash and "n", and
    // the escape byte becomes "\x1B" spelled out in four characters.
    std::string shown = Loaded(forged)->GetPath();
    shown.replace(shown.find('\n'), 1, "\\n");
    shown.replace(shown.find('\x1b'), 1, "\\x1B");
    EXPECT_TRUE(log.Has(err, "[Lang] Pack '" + shown + "' is refused: it declares 65 languages, more than 64."))
        << log.Text();
    // No log line may begin with the text that follows the break in the path.
    EXPECT_EQ(log.Text().find("\n[critical]"), std::string::npos) << log.Text();
    EXPECT_NE(log.Text().find("declares Japanese ('Ja\\npanese')"), std::string::npos) << log.Text();
}

TEST_F(LanguageListTest, ManyPacksOfManyLanguagesKeepTheFirstSourceOfEachName) {
    std::vector<std::string> paths;
    for (int pack = 0; pack < 40; pack++) {
        std::vector<qztest::PackLanguage> languages;
        for (uint32_t i = 0; i < kLangInfoMaxLanguages; i++) {
            // Each pack starts 32 names after the one before and holds 64, so neighbours share
            // half their names. Packs 0 to 30 already cover L0 to L999, and the remainder wraps
            // later ones back onto names in use.
            languages.push_back({ i, 0, "L" + std::to_string((pack * 32 + i) % 1000) });
        }
        paths.push_back("mods/~lang/p" + std::to_string(pack) + ".v2k");
        WritePack(paths.back(), LangInfoBytes(2, languages));
    }
    Mount(paths);
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    // 40 packs of 64 make 2560 records, but only 1000 different names, plus the built-in language.
    ASSERT_EQ(list.entries.size(), 1u + 1000u);
    for (const LanguageEntry& entry : list.entries) {
        // "L40" is in pack 0 at index 40 and again in pack 1 at index 8; the first must win.
        if (entry.name == "L40") {
            EXPECT_EQ(entry.basePack, Loaded("mods/~lang/p0.v2k"));
            EXPECT_EQ(entry.languageIndex, 40);
        }
        // Pack 30 starts at 960, so "L999" is its index 39. Pack 31 starts at 992 and repeats it
        // at index 7.
        if (entry.name == "L999") {
            EXPECT_EQ(entry.basePack, Loaded("mods/~lang/p30.v2k"));
            EXPECT_EQ(entry.languageIndex, 39);
        }
    }
}

// Packs past the cap are refused with one line; those before it are read.
TEST_F(LanguageListTest, PacksPastTheCapAreRefusedWithOneLine) {
    std::vector<std::string> paths;
    // Writes 65 packs, p0 to p64, so exactly one is over the cap of 64.
    for (int pack = 0; pack <= 64; pack++) {
        paths.push_back("mods/~lang/p" + std::to_string(pack) + ".v2k");
        WritePack(paths.back(), LangInfoBytes(2, { { 0, 0, "L" + std::to_string(pack) } }));
    }
    // An archive without "langinfo", mounted after the cap has been reached. It must add neither a
    // language nor a second error line.
    qztest::WriteZip("plain.v2k", { { "assets/x", BlobEntry("x") } });
    paths.push_back("plain.v2k");
    Mount(paths);
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    EXPECT_EQ(list.entries.size(), 1u + 64u);
    EXPECT_EQ(list.entries.back().name, "L63");
    EXPECT_EQ(log.CountContaining(err, "' and those after it are refused: 64 packs are the most read."), 1u)
        << log.Text();
    EXPECT_TRUE(log.Contains("[Lang] Pack '" + Loaded("mods/~lang/p64.v2k")->GetPath() + "' and those after"));
}

// The interface strings of all packs together are capped in count and in bytes: a pack
// that would pass either total is refused whole; the packs before it, and a later one
// that fits in what is left, are read.
TEST_F(LanguageListTest, StringsOverTheTotalOfAllPacksAreRefusedPackByPack) {
    // The pack number in the key keeps the keys of different packs apart, so the totals are not
    // reached through repeated keys.
    const auto strings = [](int pack, size_t count, size_t valueBytes) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (size_t i = 0; i < count; i++) {
            pairs.emplace_back(std::to_string(pack) + ":" + std::to_string(i), std::string(valueBytes, 'v'));
        }
        return pairs;
    };
    // Four full packs of short strings reach the count; then packs of long strings
    // reach the bytes: 16 MiB is 4,096 strings of 4 KiB.
    std::vector<std::string> paths;
    // The first four packs hold 3 * 16384 + 16000 = 65152 strings, which leaves 384 of 65536. The
    // fifth, with 385, is one too many and is refused without using up the remainder, so the sixth
    // fits exactly.
    const struct {
        size_t count;
        size_t valueBytes;
    } packs[] = { { 16384, 1 }, { 16384, 1 }, { 16384, 1 }, { 16000, 1 }, { 385, 1 }, { 384, 1 } };
    for (size_t i = 0; i < std::size(packs); i++) {
        paths.push_back("mods/~lang/s" + std::to_string(i) + ".v2k");
        WritePack(paths.back(), LangInfoBytes(2, { { 0, 0, "S" + std::to_string(i) } },
                                              strings(static_cast<int>(i), packs[i].count, packs[i].valueBytes)));
    }
    Mount(paths);
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "English (US)", "S0", "S1", "S2", "S3", "S5" }));
    EXPECT_TRUE(log.Has(err, "[Lang] Pack '" + Loaded("mods/~lang/s4.v2k")->GetPath() +
                                 "' is refused: its 385 interface strings are more than the 384 left to the packs."))
        << log.Text();
}

TEST_F(LanguageListTest, StringBytesOverTheTotalOfAllPacksAreRefused) {
    // About 4 MB of strings a pack, under the cap of one "langinfo": the fifth passes 16 MiB.
    std::vector<std::pair<std::string, std::string>> big;
    // The values alone come to 4,096,000 bytes a pack. Four packs make 16,384,000, under the
    // 16,777,216 of 16 MiB, and a fifth would make 20,480,000.
    for (size_t i = 0; i < 1000; i++) {
        big.emplace_back("k" + std::to_string(i), std::string(4096, 'v'));
    }
    std::vector<std::string> paths;
    for (int i = 0; i < 5; i++) {
        paths.push_back("mods/~lang/b" + std::to_string(i) + ".v2k");
        WritePack(paths.back(), LangInfoBytes(2, { { 0, 0, "B" + std::to_string(i) } }, big));
    }
    Mount(paths);
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    EXPECT_EQ(Names(list), (std::vector<std::string> { "English (US)", "B0", "B1", "B2", "B3" }));
    // Only the start of the message is matched, without the number of bytes left. The log is cut
    // to 2000 characters if the check fails.
    EXPECT_TRUE(log.Contains("' is refused: its interface strings take more than the "))
        << log.Text().substr(0, 2000);
}

// A "langinfo" has its reader's cap, refused before it is inflated: the pack adds no
// language and the others stay.
TEST_F(LanguageListTest, ALanguageInfoOverItsCapIsRefusedByItsArchive) {
    // Zeroes are added after a valid language record, so the two packs differ only in name and in
    // one byte of size. The size alone decides which is refused.
    const auto padded = [](const std::string& name, uint64_t size) {
        std::string bytes = LangInfoBytes(2, { { 0, 0, name } });
        bytes.resize(size, '\0');
        return bytes;
    };
    WritePack("mods/~lang/fits.v2k", padded("Fits", Corran::kMaxLangInfoBytes));
    WritePack("mods/~lang/over.v2k", padded("Over", Corran::kMaxLangInfoBytes + 1));
    Mount({ "mods/~lang/fits.v2k", "mods/~lang/over.v2k" });
    EXPECT_EQ(Names(Language_BuildList(kUs, AllLoaded(), false)),
              (std::vector<std::string> { "English (US)", "Fits" }));
    EXPECT_TRUE(log.Has(err, "Refusing file langinfo in zip archive " + Loaded("mods/~lang/over.v2k")->GetPath() +
                                 ": it declares 4194305 bytes, more than the 4194304 it may hold"))
        << log.Text();
}

// The "langinfo" bytes read for one list are capped too: the pack that finds them spent
// is refused with those after it, in one line.
TEST_F(LanguageListTest, LanguageInfoPastTheTotalOfAllPacksIsNotRead) {
    std::vector<std::string> paths;
    for (int pack = 0; pack < 9; pack++) {
        std::string bytes = LangInfoBytes(2, { { 0, 0, "P" + std::to_string(pack) } });
        // Each entry is filled to its own cap of 4194304 bytes, so eight packs spend exactly
        // 33554432. The eighth, "P7", is still read, and the ninth finds nothing left.
        bytes.resize(Corran::kMaxLangInfoBytes, '\0');
        paths.push_back("mods/~lang/p" + std::to_string(pack) + ".v2k");
        WritePack(paths.back(), bytes);
    }
    Mount(paths);
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    EXPECT_EQ(list.entries.size(), 1u + 8u);
    EXPECT_EQ(list.entries.back().name, "P7");
    EXPECT_EQ(log.CountContaining(err, "' and those after it are refused: the packs before it read 33554432 bytes "
                                       "of language info, the most read."),
              1u)
        << log.Text();
    EXPECT_TRUE(log.Contains("[Lang] Pack '" + Loaded("mods/~lang/p8.v2k")->GetPath() + "' and those after"));
    // The list is built again from the start each time.
    EXPECT_EQ(Language_BuildList(kUs, AllLoaded(), false).entries.size(), 1u + 8u);
}

// Three ways to give nothing: no "langinfo" at all, an empty one, and one whose version is not
// readable.
TEST_F(LanguageListTest, ArchivesWithoutUsableLanguageInfoAddNothing) {
    qztest::WriteZip("plain.v2k", { { "assets/x", BlobEntry("x") } });
    WritePack("empty.v2k", "");
    WritePack("future.v2k", LangInfoBytes(9, { { 0, 0, "Klingon" } }));
    Mount({ "plain.v2k", "empty.v2k", "future.v2k" });
    EXPECT_EQ(Names(Language_BuildList(kUs, AllLoaded(), false)), std::vector<std::string> { "English (US)" });
}

// The module's own list, rebuilt from the mounted archives (the base release is
// unknown here, so the built-in language is "English (US)").
class ActiveLanguageTest : public qztest::LanguagePackTest {
  protected:
    // Only writes and mounts the pack. The module's list changes when the test calls
    // RescanLanguages, so the language variable can be set in between. The dialog entry gives the
    // pack an asset, 0xC20, by which the tests can tell whether its overrides are in force.
    void MountSpanish(const std::vector<std::pair<std::string, std::string>>& strings) {
        WritePack("mods/~lang/es.v2k", LangInfoBytes(2, { { 0, 0, "Spanish" } }, strings),
                  { { "assets/lang/us/dialog/ASSET_C20_TEXT", BlobEntry("texto") } });
        Mount({ "mods/~lang/es.v2k" });
    }
};

TEST_F(ActiveLanguageTest, AUsBaseAloneListsOneLanguageAndActivatesIt) {
    Mount({});
    Quorvane::RescanLanguages();
    EXPECT_EQ(Language_GetCount(), 1);
    EXPECT_EQ(Language_GetNames(), std::vector<std::string> { "English (US)" });
    const auto options = Language_GetOptions();
    ASSERT_EQ(options.size(), 1u);
    EXPECT_EQ(options[0].first, 1582200838);
    EXPECT_STREQ(options[0].second, "English (US)");
    // The variable was not set beforehand, so the id read here was stored by the rescan itself.
    EXPECT_EQ(CVarGetInteger(kLanguageCVar, 0), 1582200838) << "0 chooses the first and stores its id";
    EXPECT_TRUE(log.Has(info, "[Lang] Active language 'English (US)'")) << log.Text();
    EXPECT_FALSE(Localization_HasStringTable());
}

TEST_F(ActiveLanguageTest, TheConfiguredLanguageIsActivatedWithItsStringsAndOverrides) {
    MountSpanish({ { "GAME ", "PARTIDA " }, { ": EMPTY", "" } });
    CVarSetInteger(kLanguageCVar, Language_NameId("Spanish"));
    // Taken before the rescan so that the check below can require exactly one step: activating a
    // language raises the generation once, not once for its strings and again for its overrides.
    const uint32_t generation = ResourceHelpers_GetLanguageGeneration();
    Quorvane::RescanLanguages();
    EXPECT_EQ(Language_GetCount(), 2);
    EXPECT_TRUE(log.Has(info, "[Lang] Active language 'Spanish'")) << log.Text();
    EXPECT_EQ(ResourceHelpers_GetLanguageGeneration(), generation + 1);
    EXPECT_TRUE(ResourceHelpers_HasAssetOverride(0xC20));
    EXPECT_TRUE(Localization_HasStringTable());
    EXPECT_STREQ(Localization_Translate("GAME "), "PARTIDA ");
    // Kept in a variable because the check compares pointers, not text: the very pointer passed in
    // must come back, and two equal literals need not share an address.
    const char* empty = ": EMPTY";
    EXPECT_EQ(Localization_Translate(empty), empty) << "an empty translation keeps the text";
    const char* unknown = "VIEW TOTALS";
    EXPECT_EQ(Localization_Translate(unknown), unknown);
    EXPECT_EQ(Localization_Translate(nullptr), nullptr);
}

// 12345 is the id of no listed language. The first entry is activated and its id replaces the
// stored one, so the variable does not keep a stale value.
TEST_F(ActiveLanguageTest, AnUnknownIdFallsBackToTheFirstLanguageAndRewritesIt) {
    MountSpanish({});
    CVarSetInteger(kLanguageCVar, 12345);
    Quorvane::RescanLanguages();
    EXPECT_EQ(CVarGetInteger(kLanguageCVar, 0), Language_NameId("English (US)"));
}

TEST_F(ActiveLanguageTest, SwitchingLanguagesMovesStringsOverridesAndTheVariable) {
    MountSpanish({ { "GAME ", "PARTIDA " } });
    Quorvane::RescanLanguages();
    Quorvane::SetActiveLanguage("Spanish");
    // This pointer is held across the switch and the second rescan below, and is read again at the
    // end.
    const char* translated = Localization_Translate("GAME ");
    EXPECT_STREQ(translated, "PARTIDA ");
    EXPECT_EQ(CVarGetInteger(kLanguageCVar, 0), Language_NameId("Spanish"));

    // The built-in language has no strings and no overrides, so both of the pack's must be
    // withdrawn, and "GAME " comes back as it was given.
    Quorvane::SetActiveLanguage("English (US)");
    EXPECT_FALSE(Localization_HasStringTable());
    EXPECT_FALSE(ResourceHelpers_HasAssetOverride(0xC20));
    EXPECT_STREQ(Localization_Translate("GAME "), "GAME ");
    // A rescan drops the list, yet a translation handed out before stays readable.
    Quorvane::RescanLanguages();
    // Reads through the old pointer, so the text must outlive both the switch away from its
    // language and the list it came from.
    EXPECT_STREQ(translated, "PARTIDA ");
}

TEST_F(ActiveLanguageTest, AnUnknownNameChangesNothing) {
    MountSpanish({ { "GAME ", "PARTIDA " } });
    CVarSetInteger(kLanguageCVar, Language_NameId("Spanish"));
    Quorvane::RescanLanguages();
    const uint32_t generation = ResourceHelpers_GetLanguageGeneration();
    // Names are matched exactly: the lower-case form is as unknown as "Klingon". In both cases the
    // generation, the variable and the string table stay as they were.
    Quorvane::SetActiveLanguage("spanish");
    Quorvane::SetActiveLanguage("Klingon");
    EXPECT_EQ(ResourceHelpers_GetLanguageGeneration(), generation);
    EXPECT_EQ(CVarGetInteger(kLanguageCVar, 0), Language_NameId("Spanish"));
    EXPECT_TRUE(Localization_HasStringTable());
}

// Once the program is stopping, no further pack is read: the list keeps the base
// release's languages.
TEST_F(LanguageListTest, NoPackIsReadOnceTheProgramIsStopping) {
    WritePack("mods/~lang/a.v2k", LangInfoBytes(2, { { 0, 0, "Spanish" } }));
    Mount({ "mods/~lang/a.v2k" });
    // The request holds for the whole process, so it is cleared right after the one call it is
    // meant for and before any check; left set, it would also affect later tests.
    Corran::RequestStop();
    const LanguageList list = Language_BuildList(kUs, AllLoaded(), false);
    Corran::ClearStopRequest();
    EXPECT_EQ(Names(list), std::vector<std::string> { "English (US)" });
    // With the request cleared, the same mounted archives give "Spanish" again, so it was the
    // request and not the pack that shortened the list.
    EXPECT_EQ(Names(Language_BuildList(kUs, AllLoaded(), false)),
              (std::vector<std::string> { "English (US)", "Spanish" }));
}

} // namespace

}  // namespace language_list_test
