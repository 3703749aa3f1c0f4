// The romhack configuration read from an overlay's "assets/aGameConfig": the base
// game's fallbacks, the applied tables, the warp check against the map setups and
// the identification of known hacks.
#include "RomhackFixture.h"

#include "core2/map/mapmodel.h"
#include "port/Romhack/GameConfigState.h"
#include "port/ResourceHelpers.h"
#include "support/Files.h"
#include "support/ZipFixture.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/resource/archive/FolderArchive.h"

#include <cstring>
#include <filesystem>

namespace game_config_test {

namespace {

using qztest::Digest;
using qztest::DigestBytes;

// Format() puts a digest where the braces stand. The RAM base is spelled out in the text, so a
// test that expects this line has to set customCodeRamBase to 0x80400000, or the comparison fails.
// The part before the bar is the log level, in the form ConfigLines() gives its lines.
constexpr const char* kUnknownWarning =
    "warning|[GameConfig] Custom-code SHA1 {} is not identified! This romhack's scripted behavior will be absent "
    "until a port is added (ramBase=0x80400000).";

// Fills in the first "{}" and leaves later ones alone. The pattern must hold one: without it
// find() gives npos and replace() throws std::out_of_range.
std::string Format(const char* pattern, const std::string& value) {
    std::string text = pattern;
    text.replace(text.find("{}"), 2, value);
    return text;
}

// Ties a getter to the index of the constants entry that feeds it. The name serves as the failure
// message, since the tests walk the table in a loop and a bare number would not say which getter
// failed. A lambda can stand in the function pointer because it captures nothing.
struct ConstantGetter {
    const char* name;
    int32_t (*get)();
    uint16_t index;
};

// The transformation costs do not follow the order of their argument: forms 2, 5, 4, 3 and 6 read
// the constants 4, 5, 6, 7 and 8. Index 2 is left out because no getter here reads it. A new
// constant needs a row here to be covered by both the fallback test and the mapping test.
const ConstantGetter kGetters[] = {
    { "NewGameMap", GameConfig_GetNewGameMap, 0 },
    { "StartLevel1", GameConfig_GetStartLevel1, 1 },
    { "KnowAllMoves", GameConfig_GetKnowAllMoves, 3 },
    { "Termite", [] { return GameConfig_GetTransformCost(2); }, 4 },
    { "Croc", [] { return GameConfig_GetTransformCost(5); }, 5 },
    { "Walrus", [] { return GameConfig_GetTransformCost(4); }, 6 },
    { "Pumpkin", [] { return GameConfig_GetTransformCost(3); }, 7 },
    { "Bee", [] { return GameConfig_GetTransformCost(6); }, 8 },
    { "EggsNormal", GameConfig_GetEggsNormalMax, 9 },
    { "RedNormal", GameConfig_GetRedFeathersNormalMax, 10 },
    { "GoldNormal", GameConfig_GetGoldFeathersNormalMax, 11 },
    { "EggsCheat", GameConfig_GetEggsCheatMax, 12 },
    { "RedCheat", GameConfig_GetRedFeathersCheatMax, 13 },
    { "GoldCheat", GameConfig_GetGoldFeathersCheatMax, 14 },
    { "Notes", GameConfig_GetNotesMax, 15 },
    { "Pieces", GameConfig_GetPiecesPerWorld, 16 },
    { "Honeycombs", GameConfig_GetHoneycombsPerWorld, 17 },
    { "ExtraHoneycombs", GameConfig_GetExtraHoneycombStart, 18 },
    { "ExitHome", GameConfig_GetWarpExitHome, 19 },
    { "EnterLair", GameConfig_GetWarpEnterLair, 20 },
    { "Special", GameConfig_GetSpecialLevel, 21 },
    { "HidePieces", GameConfig_GetHidePiecesLevel, 22 },
    { "HideCollectibles", GameConfig_GetHideCollectiblesLevel, 23 },
};

using GameConfigTest = qztest::RomhackTest;

// The fallback has a different shape for each kind of answer: -1 for numbers, null for titles,
// rows and the hack's name, false for the music lookup. Callers take these as "no override", so a
// getter that answered 0 instead would look like a real setting.
TEST_F(GameConfigTest, WithoutAConfigurationTheBaseGameAnswersEverywhere) {
    Mount(nullptr);
    EXPECT_FALSE(GameConfig_IsRomhackActive());
    for (const ConstantGetter& getter : kGetters) {
        EXPECT_EQ(getter.get(), -1) << getter.name;
    }
    // This getter resolves the missing value itself: the -1 that GameConfig_GetNotesMax() gives
    // becomes 100.
    EXPECT_EQ(GameConfig_GetNotesMaxOr100(), 100);
    EXPECT_STREQ(GameConfig_GetRomName(), "");
    EXPECT_EQ(GameConfig_GetKnownHackName(), nullptr);
    EXPECT_EQ(GameConfig_GetWorldForMap(1), -1);
    EXPECT_EQ(GameConfig_GetWarpDestination(1), -1);
    EXPECT_EQ(GameConfig_GetMapModelRow(1), nullptr);
    EXPECT_EQ(GameConfig_GetPauseMenuTitle(0), nullptr);
    int32_t track = 0;
    int32_t alternate = 0;
    EXPECT_FALSE(GameConfig_GetMusicForMap(1, &track, &alternate));
    EXPECT_EQ(port_getLoadedGameName(), "Vanilla");
    // A missing configuration is the normal case and must leave no configuration line in the log,
    // not even a warning.
    EXPECT_TRUE(ConfigLines().empty()) << log.Text();
}

TEST_F(GameConfigTest, EachConstantReachesItsOwnGetter) {
    QZ64::GameConfigData config;
    // The value is 1000 plus the index, so no two constants share one and a getter that reads a
    // neighbour's slot fails. Notes has index 15 and must come back as 1015, both from its plain
    // getter and from the one with the fallback.
    for (const ConstantGetter& getter : kGetters) {
        config.constants.push_back({ getter.index, static_cast<uint16_t>(1000 + getter.index) });
    }
    // Index 2 has no row in kGetters. Its 999 lies outside the values given above, so it would
    // show up if it landed in another constant's slot.
    config.constants.push_back({ 2, 999 });
    Mount(&config);
    ASSERT_TRUE(GameConfig_IsRomhackActive());
    for (const ConstantGetter& getter : kGetters) {
        EXPECT_EQ(getter.get(), 1000 + getter.index) << getter.name;
    }
    EXPECT_EQ(GameConfig_GetNotesMaxOr100(), 1015);
    // Forms 1 and 7 lie just outside the forms 2 to 6 that have a cost. They answer -1 even while
    // a configuration is active, and must not read a neighbouring constant.
    EXPECT_EQ(GameConfig_GetTransformCost(1), -1);
    EXPECT_EQ(GameConfig_GetTransformCost(7), -1);
}

// A configuration can be active and still leave a constant unset. The fallback of 100 therefore
// has to depend on the missing value and not on GameConfig_IsRomhackActive().
TEST_F(GameConfigTest, AnActiveConfigurationWithoutNotesMaxKeepsTheHundred) {
    QZ64::GameConfigData config;
    config.romName = "Gloomfen";
    Mount(&config);
    EXPECT_TRUE(GameConfig_IsRomhackActive());
    EXPECT_EQ(GameConfig_GetNotesMax(), -1);
    EXPECT_EQ(GameConfig_GetNotesMaxOr100(), 100);
    EXPECT_EQ(port_getLoadedGameName(), "Gloomfen");
}

// The parameter is the ROM name written into the configuration.
class LoadedLineTest : public qztest::RomhackTest, public testing::WithParamInterface<const char*> {};

TEST_P(LoadedLineTest, NamesTheRomOrSaysUnnamed) {
    QZ64::GameConfigData config;
    config.romName = GetParam();
    Mount(&config);
    EXPECT_STREQ(GameConfig_GetRomName(), GetParam());
    // The placeholder belongs to the log line alone. GameConfig_GetRomName() hands back the name
    // as it was stored, so code that tests for an empty name keeps working.
    const std::string shown = config.romName.empty() ? "<unnamed>" : config.romName;
    EXPECT_EQ(ConfigLines(), std::vector<std::string> { "info|[GameConfig] Loaded romhack: " + shown });
}

INSTANTIATE_TEST_SUITE_P(Names, LoadedLineTest, testing::Values("Gloomfen", ""));

// The name comes from the hack's own configuration: a forged one stays on one line.
TEST_F(GameConfigTest, AForgedRomNameIsLoggedEscapedOnOneLine) {
    // The name holds a line feed and an escape byte, which would otherwise start a second log line
    // and send a control sequence to a terminal. The hex escape in the literal ends at the
    // bracket, since that is no hex digit. The long tail shows that the name is escaped but not
    // shortened.
    QZ64::GameConfigData config;
    config.romName = "forged\n[error] fake\x1b[2J" + std::string(200, 'r');
    Mount(&config);
    const std::vector<std::string> lines = ConfigLines();
    // The count is asserted before the first line is read, so an empty log ends the test here and
    // does not index into an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "info|[GameConfig] Loaded romhack: forged\\n[error] fake\\x1B[2J" + std::string(200, 'r'));
}

// In each table the entry that is out of range comes before the good one, so the test also shows
// that a bad entry is skipped and does not end the reading of its table. The good entries for note
// doors, puzzles and titles sit at the last valid index: 11, 10 and 12.
TEST_F(GameConfigTest, EntriesOutsideTheirTablesAreIgnored) {
    QZ64::GameConfigData config;
    config.constants = { { 24, 7 }, { 15, 80 } };
    config.noteDoors = { { 12, 50 }, { 11, 900 } };
    // A puzzle entry is its index followed by cost, size and flag, so the second one reads back as
    // cost 25, size 5 and flag 0x4A at index 10.
    config.plinketPuzzles = { { 11, 1, 2, 3 }, { 10, 25, 5, 0x4A } };
    config.pauseMenuTitles = { { 13, "BEYOND" }, { 12, "LAST ROW" } };
    Mount(&config);
    EXPECT_EQ(GameConfig_GetNotesMax(), 80);
    EXPECT_EQ(GameConfig_GetNoteDoorCost(11), 900);
    EXPECT_EQ(GameConfig_GetNoteDoorCost(12), -1);
    // The getters check the lower bound too. A negative index gets the same "no override" answer
    // as one past the end.
    EXPECT_EQ(GameConfig_GetNoteDoorCost(-1), -1);
    EXPECT_EQ(GameConfig_GetPuzzleCost(10), 25);
    EXPECT_EQ(GameConfig_GetPuzzleSize(10), 5);
    EXPECT_EQ(GameConfig_GetPuzzleFlag(10), 0x4A);
    EXPECT_EQ(GameConfig_GetPuzzleCost(11), -1);
    EXPECT_STREQ(GameConfig_GetPauseMenuTitle(12), "LAST ROW");
    EXPECT_EQ(GameConfig_GetPauseMenuTitle(13), nullptr);
    EXPECT_EQ(GameConfig_GetPauseMenuTitle(-1), nullptr);
}

// Entries are applied in the order of the list and a later one replaces what an earlier one set.
// Row 4 is asked as well, to show that the second title does not spill into the next row.
TEST_F(GameConfigTest, TheLaterTitleOfARowWins) {
    QZ64::GameConfigData config;
    config.pauseMenuTitles = { { 3, "FIRST" }, { 3, "SECOND" } };
    Mount(&config);
    EXPECT_STREQ(GameConfig_GetPauseMenuTitle(3), "SECOND");
    EXPECT_EQ(GameConfig_GetPauseMenuTitle(4), nullptr);
}

TEST_F(GameConfigTest, PerMapTablesAnswerTheirMapsOnly) {
    QZ64::GameConfigData config;
    // The same map is listed twice with different worlds. The last entry decides, so map 0x40
    // answers 4.
    config.worldByMap = { { 0x40, 3 }, { 0x40, 4 } };
    config.musicByMap = { { 0x41, 12, 13 } };
    // The entry holds three layers of model, scale and spin, while the getter hands them out as
    // three arrays, one per property. The second layer { 7, 2.0, 0.0 } thus becomes models[1] = 7,
    // and the -1.0 of the third layer ends up in spins[2]. A negative model number must survive
    // the trip.
    config.skyboxByMap = { { 0x42, { { { -2, 1.5f, 0.25f }, { 7, 2.0f, 0.0f }, { 0, 0.0f, -1.0f } } } } };
    // The order is map, opaque model, translucent model, lower corner, upper corner and scale. The
    // two corners carry opposite signs so that a swap of them shows.
    config.levelModelsByMap = { { 0x43, -5, 0x2A0, { -1, -2, -3 }, { 4, 5, 6 }, 0.5f } };
    Mount(&config);
    EXPECT_EQ(GameConfig_GetWorldForMap(0x40), 4);
    EXPECT_EQ(GameConfig_GetWorldForMap(0x41), -1);
    int32_t track = 0;
    int32_t alternate = 0;
    ASSERT_TRUE(GameConfig_GetMusicForMap(0x41, &track, &alternate));
    EXPECT_EQ(track, 12);
    EXPECT_EQ(alternate, 13);
    int32_t models[3] = {};
    float scales[3] = {};
    float spins[3] = {};
    ASSERT_TRUE(GameConfig_GetSkyboxForMap(0x42, models, scales, spins));
    EXPECT_EQ(models[0], -2);
    EXPECT_EQ(models[1], 7);
    EXPECT_FLOAT_EQ(scales[0], 1.5f);
    EXPECT_FLOAT_EQ(spins[2], -1.0f);
    EXPECT_FALSE(GameConfig_GetSkyboxForMap(0x43, models, scales, spins));
    // The row the game copies as its own map-model row.
    const auto* row = static_cast<const MapModelDesc*>(GameConfig_GetMapModelRow(0x43));
    // The row is dereferenced below, so a null answer has to end the test here.
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->map, 0x43);
    EXPECT_EQ(row->opaqueAsset, -5);
    EXPECT_EQ(row->translucentAsset, 0x2A0);
    EXPECT_EQ(row->minAdjust[2], -3);
    EXPECT_EQ(row->maxAdjust[0], 4);
    EXPECT_FLOAT_EQ(row->scale, 0.5f);
    int32_t opaque = 0;
    int32_t translucent = 0;
    int16_t cubeMin[3] = {};
    int16_t cubeMax[3] = {};
    float scale = 0;
    // The second way to the same entry, through output parameters in place of a row. Both ways
    // have to agree on the values written above.
    ASSERT_TRUE(GameConfig_GetLevelModelsForMap(0x43, &opaque, &translucent, cubeMin, cubeMax, &scale));
    EXPECT_EQ(opaque, -5);
    EXPECT_EQ(cubeMax[2], 6);
}

// A destination carries its map in the upper byte: 0x8503 leads to map 0x85 and 0x8604 to map
// 0x86. The mounted setup asset 7A1 belongs to map 0x85, so entry 17 stays, while entry 18 finds
// no setup and falls back to -1.
TEST_F(GameConfigTest, AWarpIsKeptOnlyWhenItsMapHasASetup) {
    QZ64::GameConfigData config;
    config.warps = { { 17, 0x8503 }, { 18, 0x8604 } };
    // The second asset has no hexadecimal number in its name. It must not upset the check of the
    // good one beside it, nor count as a setup for some map.
    Mount(&config, { { "assets/setup/ASSET_7A1_SETUP", "setup" }, { "assets/setup/ASSET_ZZ_SETUP", "bad" } });
    EXPECT_EQ(GameConfig_GetWarpDestination(17), 0x8503);
    EXPECT_EQ(GameConfig_GetWarpDestination(18), -1);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "[GameConfig] WARP_DESTINATIONS entry 18 targets map 0x86, which has "
                                              "no setup — dropping override"))
        << log.Text();
    // Taking an override away puts the entry back to -1, the same answer as for a warp that was
    // never configured.
    GameConfig_RemoveWarpOverride(17);
    EXPECT_EQ(GameConfig_GetWarpDestination(17), -1);
}

// Asset 7A0 is the neighbour of the 7A1 that map 0x85 needs. Having some setup is not enough; the
// number has to match the warp's own map.
TEST_F(GameConfigTest, WithoutTheSetupTheWarpIsDroppedWithTheDebugLine) {
    QZ64::GameConfigData config;
    config.warps = { { 17, 0x8503 } };
    Mount(&config, { { "assets/setup/ASSET_7A0_SETUP", "setup" } });
    EXPECT_EQ(GameConfig_GetWarpDestination(17), -1);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "[GameConfig] WARP_DESTINATIONS entry 17 targets map 0x85, which has "
                                              "no setup — dropping override"))
        << log.Text();
}

TEST_F(GameConfigTest, ADamagedBlobIsLoggedOnceAndLeavesTheBaseGame) {
    MountRaw("config");
    EXPECT_FALSE(GameConfig_IsRomhackActive());
    EXPECT_EQ(GameConfig_GetNotesMaxOr100(), 100);
    // Comparing the whole list proves two things at once: the warning comes a single time, and no
    // "Loaded romhack" line follows it.
    EXPECT_EQ(ConfigLines(), std::vector<std::string> { "warning|[GameConfig] not a QZCF game config" });
}

// A loose mod folder holding a configuration is no romhack overlay: its copy is passed
// over with a warning, whether the base game or an overlay archive lies beneath it.
class LooseFolderConfigTest : public qztest::RomhackTest {
  protected:
    static constexpr const char* kWarning =
        "warning|[GameConfig] Ignoring the game configuration in the mod folder mods/brackwater: a romhack plays "
        "only from its overlay archive (a .v2k file below mods/)";

    // Mounts the overlay (none when null), then the folder, and loads the configuration.
    void MountFolderOver(const QZ64::GameConfigData* overlay) {
        // The folder's copy is valid and differs from the overlay's in name and notes, so a leak
        // would show as "Brackwater" or 900. It is turned down for where it lies and not for what
        // it holds.
        QZ64::GameConfigData loose;
        loose.romName = "Brackwater";
        loose.constants = { { 15, 900 } };
        const auto blob = QZ64::WriteGameConfig(loose);
        qztest::WriteFile("mods/brackwater/assets/aGameConfig", std::string(blob.begin(), blob.end()));
        Mount(overlay);
        // Mount() has already loaded the overlay's configuration and logged it. Both are wiped
        // here, so that the tests see the result of the last LoadGameConfig() alone; without this
        // the "Loaded romhack" line would appear twice.
        GameConfig_Reset();
        log.Clear();
        auto folder = std::make_shared<Corran::FolderArchive>("mods/brackwater");
        folder->Load();
        // The folder is added after the overlay and so lies on top of it, which is the arrangement
        // where its copy could hide the overlay's.
        mContext.Get()->GetResourceManager()->GetArchiveManager()->AddArchive(std::move(folder));
        LoadGameConfig();
    }
};

TEST_F(LooseFolderConfigTest, OverTheBaseGameItLeavesTheBaseGame) {
    MountFolderOver(nullptr);
    EXPECT_FALSE(GameConfig_IsRomhackActive());
    EXPECT_EQ(GameConfig_GetNotesMax(), -1);
    EXPECT_STREQ(GameConfig_GetRomName(), "");
    EXPECT_EQ(ConfigLines(), std::vector<std::string> { kWarning });
}

// Passing over the folder's copy must not stop the search: the overlay beneath is still read,
// giving 120 notes and not 900. The warning comes before the line about the loaded romhack, and
// the comparison depends on that order.
TEST_F(LooseFolderConfigTest, OverAnOverlayTheOverlaysConfigurationHolds) {
    QZ64::GameConfigData overlay;
    overlay.romName = "Gloomfen";
    overlay.constants = { { 15, 120 } };
    MountFolderOver(&overlay);
    EXPECT_TRUE(GameConfig_IsRomhackActive());
    EXPECT_EQ(GameConfig_GetNotesMax(), 120);
    EXPECT_STREQ(GameConfig_GetRomName(), "Gloomfen");
    EXPECT_EQ(ConfigLines(), (std::vector<std::string> { kWarning, "info|[GameConfig] Loaded romhack: Gloomfen" }));
}

// A language pack holding a configuration is no romhack overlay either: its copy is
// passed over with a warning.
class LanguagePackConfigTest : public qztest::RomhackTest {
  protected:
    static constexpr const char* kPack = "mods/~lang/brackwater/fr.v2k";

    // Mounts the overlay (none when null), then the pack, and loads the configuration.
    void MountPackOver(const QZ64::GameConfigData* overlay) {
        QZ64::GameConfigData packed;
        packed.romName = "Brackwater";
        packed.constants = { { 15, 900 } };
        const auto blob = QZ64::WriteGameConfig(packed);
        std::filesystem::create_directories("mods/~lang/brackwater");
        qztest::WriteZip(kPack, { { "assets/aGameConfig", std::string(blob.begin(), blob.end()) } });
        Mount(overlay);
        // As with the loose folder, the first load's values and log lines are dropped before the
        // pack is added, so the checks see the second load alone.
        GameConfig_Reset();
        log.Clear();
        // The pack is handed over by its path, while the loose folder is loaded first and added as
        // an archive object.
        mContext.Get()->GetResourceManager()->GetArchiveManager()->AddArchive(std::string(kPack));
        LoadGameConfig();
    }

    // Built from kPack when called, so the path in the expected line cannot drift from the path of
    // the mounted pack.
    static std::string Warning() {
        return std::string("warning|[GameConfig] Ignoring the game configuration in the language pack ") + kPack +
               ": a romhack plays only from its overlay archive (a .v2k file below mods/)";
    }
};

TEST_F(LanguagePackConfigTest, OverTheBaseGameItLeavesTheBaseGame) {
    MountPackOver(nullptr);
    EXPECT_FALSE(GameConfig_IsRomhackActive());
    EXPECT_EQ(GameConfig_GetNotesMax(), -1);
    EXPECT_STREQ(GameConfig_GetRomName(), "");
    EXPECT_EQ(ConfigLines(), std::vector<std::string> { Warning() });
}

TEST_F(LanguagePackConfigTest, OverAnOverlayTheOverlaysConfigurationHolds) {
    QZ64::GameConfigData overlay;
    overlay.romName = "Gloomfen";
    overlay.constants = { { 15, 120 } };
    MountPackOver(&overlay);
    EXPECT_TRUE(GameConfig_IsRomhackActive());
    EXPECT_EQ(GameConfig_GetNotesMax(), 120);
    EXPECT_STREQ(GameConfig_GetRomName(), "Gloomfen");
    EXPECT_EQ(ConfigLines(), (std::vector<std::string> { Warning(), "info|[GameConfig] Loaded romhack: Gloomfen" }));
}

// Two names are in play. The log says "unidentified custom-code" because the digest matches no
// row, while port_getLoadedGameName() falls back to the ROM name from the configuration. The
// warning is logged before the line about loading.
TEST_F(GameConfigTest, AnUnknownDigestIsReportedAsUnidentified) {
    QZ64::GameConfigData config;
    config.romName = "Gloomfen";
    config.hasCustomCode = true;
    config.customCodeRamBase = 0x80400000;
    config.customCodeSha1 = DigestBytes(0xAB);
    config.customCodeKind = 2;
    Mount(&config);
    EXPECT_EQ(ConfigLines(), (std::vector<std::string> { Format(kUnknownWarning, Digest(0xAB)),
                                                         "info|[GameConfig] Loaded romhack: unidentified custom-code" }));
    EXPECT_EQ(GameConfig_GetKnownHackName(), nullptr);
    EXPECT_EQ(port_getLoadedGameName(), "Gloomfen");
}

// An entry "unknown" in lines stands for the warning about the digest 0xAB, which the test fills
// in. A null in known means that no row may be found.
struct IdentityCase {
    const char* name;
    const char* codeRow;  // the row whose digest the custom code carries; null: an unknown digest
    const char* romRow;   // the row whose digest the ROM hash carries; null: none
    uint16_t kind;
    std::vector<std::string> lines;
    const char* known;
};

class IdentityTest : public qztest::RomhackTest, public testing::WithParamInterface<IdentityCase> {};

TEST_P(IdentityTest, NamesTheHackByItsDigests) {
    const IdentityCase& c = GetParam();
    // Three rows get different digests, so a lookup that stopped at the wrong row would return
    // another name instead of passing by chance. 0xAB is given to none of them and serves as the
    // unknown digest.
    ASSERT_TRUE(KnownHacks_SetDigest("Blackbrine", Digest(0x11).c_str()));
    ASSERT_TRUE(KnownHacks_SetDigest("Ashgloam", Digest(0x44).c_str()));
    ASSERT_TRUE(KnownHacks_SetDigest("Farwending", Digest(0x99).c_str()));
    // A name other than the first two gets 0x99, the byte of Farwending. A case that uses a
    // further row needs its own branch here and its own digest above.
    const auto digestOf = [](const char* row) {
        return std::string(row) == "Blackbrine" ? 0x11 : std::string(row) == "Ashgloam" ? 0x44 : 0x99;
    };
    QZ64::GameConfigData config;
    config.romName = "Gloomfen";
    config.hasCustomCode = true;
    config.customCodeRamBase = 0x80400000;
    config.customCodeSha1 = DigestBytes(c.codeRow != nullptr ? digestOf(c.codeRow) : 0xAB);
    config.customCodeKind = c.kind;
    if (c.romRow != nullptr) {
        config.hasRomHash = true;
        config.romHash = DigestBytes(digestOf(c.romRow));
    }
    Mount(&config);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) {
        expected.push_back(line == "unknown" ? Format(kUnknownWarning, Digest(0xAB)) : line);
    }
    EXPECT_EQ(ConfigLines(), expected);
    if (c.known != nullptr) {
        EXPECT_STREQ(GameConfig_GetKnownHackName(), c.known);
        EXPECT_EQ(port_getLoadedGameName(), c.known);
    } else {
        // The loaded game's name is not checked in this branch, since it then comes from the
        // configuration and not from a row.
        EXPECT_EQ(GameConfig_GetKnownHackName(), nullptr);
    }
}

// The code's digest is tried with either kind. With kind 1 an unknown digest brings no warning:
// the ROM hash 0x99 names Farwending, and without a hash the log falls back to the ROM name. The
// lambda makes the case name part of the test name, so names must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Digests, IdentityTest,
    testing::Values(
        IdentityCase { "PortedCode", "Blackbrine", nullptr, 2, { "info|[GameConfig] Loaded romhack: Blackbrine" },
                       "Blackbrine" },
        IdentityCase { "UnportedCode",
                       "Ashgloam",
                       nullptr,
                       2,
                       { "info|[GameConfig] Loaded romhack: Ashgloam",
                         "warning|[GameConfig] Ashgloam ships injected custom code that is not ported yet; scripted "
                         "behavior driven by it will be absent." },
                       "Ashgloam" },
        IdentityCase { "OverlayKindByRomHash", nullptr, "Farwending", 1,
                       { "info|[GameConfig] Loaded romhack: Farwending" }, "Farwending" },
        IdentityCase { "OverlayKindByRomName", nullptr, nullptr, 1, { "info|[GameConfig] Loaded romhack: Gloomfen" },
                       nullptr },
        // The lookup takes the ROM hash whatever the kind; the load-time line does not.
        IdentityCase { "InjectedKindRomHashRow",
                       nullptr,
                       "Farwending",
                       2,
                       { "unknown", "info|[GameConfig] Loaded romhack: unidentified custom-code" },
                       "Farwending" }),
    [](const testing::TestParamInfo<IdentityCase>& info) { return info.param.name; });

// Each refused call breaks one rule: a digit is missing, the last character is no hex digit, the
// letters are capitals, or the name has no row. The lookup takes null and an empty digest without
// a match. A well-formed digest then finds the row it was given to, and a different one finds
// nothing.
TEST_F(GameConfigTest, DigestsAreTakenOnlyInTheirOwnForm) {
    EXPECT_FALSE(KnownHacks_SetDigest("Blackbrine", Digest(0x11).substr(1).c_str()));
    EXPECT_FALSE(KnownHacks_SetDigest("Blackbrine", (Digest(0x11).substr(1) + "G").c_str()));
    EXPECT_FALSE(KnownHacks_SetDigest("Blackbrine", "ABABABABABABABABABABABABABABABABABABABAB"));
    EXPECT_FALSE(KnownHacks_SetDigest("Nowhere", Digest(0x11).c_str()));
    EXPECT_EQ(GameConfig_LookupKnownHack(""), nullptr);
    EXPECT_EQ(GameConfig_LookupKnownHack(nullptr), nullptr);
    ASSERT_TRUE(KnownHacks_SetDigest("Bastalark", Digest(0x12).c_str()));
    EXPECT_STREQ(GameConfig_LookupKnownHack(Digest(0x12).c_str()), "Bastalark");
    EXPECT_EQ(GameConfig_LookupKnownHack(Digest(0x13).c_str()), nullptr);
}

} // namespace

}  // namespace game_config_test
