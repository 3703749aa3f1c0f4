/*
 * Tests the readable YAML form of a game config. Records go through GameConfigToYaml and
 * GameConfigFromYaml and must come back equal, also once written as blobs. Other tests read one
 * setting in several spellings, or look for the names and notes the writer adds as comments.
 * FromYaml() puts the top-level key in front of an indented body and expects success; YamlError()
 * takes a whole document and expects a refusal, whose text must say where the problem is.
 */
#include "factories/qz64/GameConfigYaml.h"
#include "ConfigBlobBytes.h"
#include "factories/qz64/ModdingYaml.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace game_config_yaml_test {

namespace {

using namespace configtest;

// The body has to be indented, since it becomes the content of the map opened here.
QZ64::GameConfigData FromYaml(const std::string& body) {
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_TRUE(QZ64::GameConfigFromYaml("aGameConfig:\n" + body, config, error)) << error;
    return config;
}

std::string YamlError(const std::string& document) {
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_FALSE(QZ64::GameConfigFromYaml(document, config, error));
    return error;
}

// The names and notes are YAML comments and vanish on reading, so the values themselves must carry
// the whole record. The document is part of the failure messages because a bad value is hard to
// place without it.
TEST(GameConfigYaml, ARecordSurvivesTheDocumentAndBack) {
    const QZ64::GameConfigData full = FullRecord();
    const std::string text = QZ64::GameConfigToYaml(full);
    ASSERT_EQ(text.back(), '\n');
    QZ64::GameConfigData back;
    std::string error;
    ASSERT_TRUE(QZ64::GameConfigFromYaml(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(back, full) << text;
    // And the blob of what was read is the blob of the record.
    EXPECT_EQ(QZ64::WriteGameConfig(back), QZ64::WriteGameConfig(full));
}

TEST(GameConfigYaml, TheWriterNamesMapsWorldsAndTheGamesValues) {
    // The stored numbers are split or renamed: 0x8C03 becomes Map 0x8c and Entrance 3, 3992
    // becomes true. Door index 11 is called door 12 in its note, since the note counts from one.
    // An id without a name, such as map 0x1f0, keeps its number and is marked unknown.
    const std::string text = QZ64::GameConfigToYaml(FullRecord());
    // In YAML a backslash inside single quotes is an ordinary character. The writer therefore uses
    // an escape of its own, a doubled backslash or \xA7 for a byte outside ASCII, which the config
    // reader has to undo.
    for (const char* expected :
         { "NEW_GAME_MAP: 0x8c  # QM_TOLVARS_HOUSE", "KNOW_ALL_MOVES: true",
           "HIDE_PLINKETS_LEVEL: 0x7  # QUASBIS_VALLEY",
           "WARP_EXIT_TOLVARS_HOUSE: {Map: 0x8c, Entrance: 3}  # QM_TOLVARS_HOUSE",
           "0x8c: 0x2  # QM_TOLVARS_HOUSE -> JEZZEL_QUELMISH_COVE", "0x1f0: 0xff  # unknown map -> unknown world",
           "# was JELVESSA'S LAIR", "11: 1000  # door 12, was 882", "Opaque: 0x14a1, Translucent: -1",
           "{Cost: 40, Size: 5, Flag: 0xffff}", "RomName: 'Plinket Hunt \\\\ v2'", "2: 'HAUNTED \\xA7 HILL'" }) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
}

TEST(GameConfigYaml, AnEmptyRecordIsAnEmptyMap) {
    const std::string text = QZ64::GameConfigToYaml({});
    // Filled beforehand, so the comparison also shows that the reader clears the record it is
    // given.
    QZ64::GameConfigData back = FullRecord();
    std::string error;
    ASSERT_TRUE(QZ64::GameConfigFromYaml(text, back, error)) << error << "\n" << text;
    EXPECT_EQ(back, QZ64::GameConfigData {});
    EXPECT_EQ(FromYaml("  {}\n"), QZ64::GameConfigData {});
}

TEST(GameConfigYaml, EveryFormOfAMapReadsTheSame) {
    // 0x8C, 140 and the octal 0214 are one number: 2 * 64 + 1 * 8 + 4 = 140. The form is used once
    // as a value and once as a key, because a map can stand in both places.
    for (const char* form : { "QM_TOLVARS_HOUSE", "MAP_8C_QM_TOLVARS_HOUSE", "0x8C", "140", "0214" }) {
        const auto config =
            FromYaml(std::string("  Constants:\n    NEW_GAME_MAP: ") + form + "\n  WorldByMap:\n    " + form + ": 1\n");
        ASSERT_EQ(config.constants.size(), 1u) << form;
        EXPECT_EQ(config.constants[0].value, 140) << form;
        ASSERT_EQ(config.worldByMap.size(), 1u) << form;
        EXPECT_EQ(config.worldByMap[0].map, 140) << form;
    }
}

TEST(GameConfigYaml, EveryFormOfAWorldReadsTheSame) {
    for (const char* form : { "QUASBIS_VALLEY", "LEVEL_7_QUASBIS_VALLEY", "0x7", "7" }) {
        const auto config = FromYaml(std::string("  Constants:\n    SPECIAL_LEVEL: ") + form + "\n");
        ASSERT_EQ(config.constants.size(), 1u) << form;
        EXPECT_EQ(config.constants[0], (QZ64::GameConfigConstant { 21, 7 })) << form;
    }
}

TEST(GameConfigYaml, EveryFormOfAnEntranceReadsTheSame) {
    // The map fills the high byte and the entrance the low one, 0x8C * 256 + 3 = 0x8C03. The order
    // of the two keys and the flow or block style make no difference.
    for (const char* form : { "{Map: 0x8C, Entrance: 3}", "{Map: QM_TOLVARS_HOUSE, Entrance: 0x3}",
                              "{Entrance: 3, Map: 140}", "\n      Map: MAP_8C_QM_TOLVARS_HOUSE\n      Entrance: 03" }) {
        const auto config = FromYaml(std::string("  Warps:\n    0x10: ") + form + "\n");
        ASSERT_EQ(config.warps.size(), 1u) << form;
        EXPECT_EQ(config.warps[0], (QZ64::GameConfigWarp { 0x10, 0x8C03 })) << form;
    }
}

// true stands for 3992 and is written back that way. false gives no entry at all, not an entry of
// 0, and any other number is stored as it is.
TEST(GameConfigYaml, KnowAllMovesTakesATruthOrANumber) {
    EXPECT_EQ(FromYaml("  Constants: {KNOW_ALL_MOVES: true}\n").constants,
              (std::vector<QZ64::GameConfigConstant> { { 3, 3992 } }));
    EXPECT_TRUE(FromYaml("  Constants: {KNOW_ALL_MOVES: false}\n").constants.empty());
    EXPECT_EQ(FromYaml("  Constants: {KNOW_ALL_MOVES: 5}\n").constants,
              (std::vector<QZ64::GameConfigConstant> { { 3, 5 } }));
    QZ64::GameConfigData config;
    config.constants = { { 3, 3992 } };
    EXPECT_NE(QZ64::GameConfigToYaml(config).find("KNOW_ALL_MOVES: true"), std::string::npos);
}

// The document is complete, with its top-level key, and the error is the full text expected.
struct ErrorCase {
    const char* document;
    const char* error;
};

class GameConfigYamlErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(GameConfigYamlErrors, NameWhereTheProblemIs) {
    EXPECT_EQ(YamlError(GetParam().document), GetParam().error);
}

// The texts go from section to key to field and quote a number the way the document spells it, so
// 0x10000 is not turned into decimal. Many cases sit one past a limit: an entrance or map of a
// warp has one byte, hence 256 and 0x100 fail, and warp 558 follows the last index. Opaque is a
// signed 16-bit field, so 40000 is over its 32767. Hash positions count from 1, and the length is
// checked before the digits.
INSTANTIATE_TEST_SUITE_P(
    Documents, GameConfigYamlErrors,
    testing::Values(
        ErrorCase { "something: 1\n", "no aGameConfig map" }, ErrorCase { "aGameConfig: 3\n", "no aGameConfig map" },
        ErrorCase { "- aGameConfig\n", "no aGameConfig map" },
        ErrorCase { "aGameConfig:\n  RomName: '"
                    "\\x41\\x42"
                    "' \n  Constants: {NOTES_MAXX: 3}\n",
                    "Constants: NOTES_MAXX isn't a setting" },
        ErrorCase { "aGameConfig:\n  Constants: {NOTES_MAX: 0x10000}\n", "Constants NOTES_MAX: 0x10000 is over 65535" },
        ErrorCase { "aGameConfig:\n  Constants: {START_LEVEL_1: NOWHERE}\n",
                    "Constants START_LEVEL_1: \"NOWHERE\" isn't a number" },
        ErrorCase { "aGameConfig:\n  Constants: {HIDE_COLLECTIBLES_LEVEL: 256}\n",
                    "Constants HIDE_COLLECTIBLES_LEVEL: 256 is over 255" },
        ErrorCase { "aGameConfig:\n  Warps: {0x10: {Map: 0x8C, Entrance: 256}}\n",
                    "Warps 0x10 Entrance: 256 is over 255" },
        ErrorCase { "aGameConfig:\n  Warps: {0x10: {Map: 0x100, Entrance: 1}}\n", "Warps 0x10 Map: 0x100 is over 255" },
        ErrorCase { "aGameConfig:\n  Warps: {0x10: {Map: 0x8C}}\n", "Warps 0x10: needs a Map and an Entrance" },
        ErrorCase { "aGameConfig:\n  Warps: {558: {Map: 1, Entrance: 1}}\n", "Warps 558: 558 is over 557" },
        ErrorCase { "aGameConfig:\n  Constants:\n    WARP_ENTER_LAIR: 7\n",
                    "Constants WARP_ENTER_LAIR: needs a Map and an Entrance" },
        ErrorCase { "aGameConfig:\n  SkyboxByMap:\n    0x12: [{Model: 1, Scale: 1, Spin: 0}, {Model: 2, Scale: 1, "
                    "Spin: 0}]\n",
                    "SkyboxByMap 0x12: needs three layers" },
        ErrorCase { "aGameConfig:\n  ReturnToLair: {3: {Map: 0x69}}\n", "ReturnToLair 3: needs Exit" },
        ErrorCase { "aGameConfig:\n  ReturnToLair: {256: {Map: 0x69, Exit: 1}}\n",
                    "ReturnToLair 256: 256 is over 255" },
        ErrorCase { "aGameConfig:\n  MusicByMap: {0x1: {Track: 0x22}}\n", "MusicByMap 0x1: needs Alternate" },
        ErrorCase { "aGameConfig:\n  LevelModelsByMap: {0x40: {Opaque: 1, Translucent: 2, CubeMin: [1, 2], "
                    "CubeMax: [1, 2, 3], Scale: 1}}\n",
                    "LevelModelsByMap 0x40 CubeMin: needs 3 numbers" },
        ErrorCase { "aGameConfig:\n  LevelModelsByMap: {0x40: {Opaque: 40000, Translucent: 2}}\n",
                    "LevelModelsByMap 0x40 Opaque: 40000 is out of range" },
        ErrorCase { "aGameConfig:\n  PauseMenuTitles: {13: X}\n", "PauseMenuTitles 13: 13 is over 12" },
        ErrorCase { "aGameConfig:\n  NoteDoors: {12: 5}\n", "NoteDoors 12: 12 is over 11" },
        ErrorCase { "aGameConfig:\n  PlinketPuzzles: {11: {Cost: 1, Size: 1, Flag: 1}}\n",
                    "PlinketPuzzles 11: 11 is over 10" },
        ErrorCase { "aGameConfig:\n  PlinketPuzzles: {1: {Cost: 256, Size: 1, Flag: 1}}\n",
                    "PlinketPuzzles 1 Cost: 256 is over 255" },
        ErrorCase { "aGameConfig:\n  RomHash: 0123456789012345678901234567890123456789a\n",
                    "RomHash: needs 40 hex digits" },
        ErrorCase { "aGameConfig:\n  RomHash: 012345678901234567890123456789012345678\n",
                    "RomHash: needs 40 hex digits" },
        ErrorCase { "aGameConfig:\n  RomHash: zz23456789012345678901234567890123456789\n",
                    "RomHash: character 1 isn't a hex digit" },
        // What a number parser would have taken: a "0x" pair, a blank, a sign, a digit cut short.
        ErrorCase { "aGameConfig:\n  RomHash: 0x23456789012345678901234567890123456789\n",
                    "RomHash: character 2 isn't a hex digit" },
        ErrorCase { "aGameConfig:\n  RomHash: '01 3456789012345678901234567890123456789'\n",
                    "RomHash: character 3 isn't a hex digit" },
        ErrorCase { "aGameConfig:\n  RomHash: 0123-56789012345678901234567890123456789\n",
                    "RomHash: character 5 isn't a hex digit" },
        ErrorCase {
            "aGameConfig:\n  CustomCode: {RamBase: 1, Kind: 1, Sha1: 012345678901234567890123456789012345678g}\n",
            "CustomCode Sha1: character 40 isn't a hex digit" },
        ErrorCase { "aGameConfig:\n  CustomCode: {RamBase: 1, Sha1: 00, Kind: 1}\n",
                    "CustomCode Sha1: needs 40 hex digits" },
        ErrorCase { "aGameConfig:\n  CustomCode: {Sha1: 0123456789012345678901234567890123456789, Kind: 1}\n",
                    "CustomCode: needs RamBase" },
        ErrorCase { "aGameConfig:\n  Warps: [1, 2]\n", "Warps: isn't a map" }));

// The blob writer cuts long texts without a word, but here 256 characters are an error, so the
// author of the document learns that the text doesn't fit.
TEST(GameConfigYaml, LongTextsAreRefused) {
    EXPECT_EQ(YamlError("aGameConfig:\n  RomName: " + std::string(256, 'r') + "\n"),
              "RomName: longer than 255 characters");
    EXPECT_EQ(YamlError("aGameConfig:\n  PauseMenuTitles: {4: " + std::string(256, 't') + "}\n"),
              "PauseMenuTitles 4: longer than 255 characters");
    // An escape counts as the one byte it stands for.
    std::string escaped;
    // The document holds 255 * 4 = 1020 characters for this name, yet the limit applies to the 255
    // bytes after unescaping.
    for (int i = 0; i < 255; i++) {
        escaped += "\\xA7";
    }
    EXPECT_EQ(FromYaml("  RomName: '" + escaped + "'\n").romName, std::string(255, '\xA7'));
}

TEST(GameConfigYaml, APuzzleNoWorldCanFinishIsStoredWithAWarning) {
    qztest::LogCapture log;
    const auto config = FromYaml("  PlinketPuzzles:\n    8: {Cost: 33, Size: 4, Flag: 0x76}\n"
                                 "    9: {Cost: 40, Size: 5, Flag: 0x7A}\n");
    EXPECT_EQ(config.plinketPuzzles, (std::vector<QZ64::GameConfigPuzzle> { { 8, 33, 4, 0x76 }, { 9, 40, 5, 0x7A } }));
    // Puzzle 8 is the one warned about. Puzzle 9 costs more but has size 5, and brings no second
    // warning.
    EXPECT_EQ(log.CountContaining(spdlog::level::warn, "plinkets can't be finished"), 1u) << log.Text();
    EXPECT_TRUE(log.Has("warning", "[aGameConfig] PlinketPuzzles 8: a picture needing more than 32 plinkets can't be "
                                   "finished"))
        << log.Text();
}

// The parser reports bad syntax by throwing, and the reader has to turn that into its false
// result. The wording is the library's, so the test asks only that there is some.
TEST(GameConfigYaml, AnUnparsableDocumentIsAnErrorNotAThrow) {
    QZ64::GameConfigData config;
    std::string error;
    EXPECT_FALSE(QZ64::GameConfigFromYaml("aGameConfig: [unclosed\n", config, error));
    EXPECT_FALSE(error.empty());
}

// The target is a plain array, so the caller's count is what keeps the writes inside it. A short
// list, a single number and a map all get the same error, with the name passed in as its prefix.
TEST(ReadYamlShortList, NeedsExactlyTheCount) {
    int16_t out[3] = {};
    QZ64::ReadYamlShortList(YAML::Load("[1, -2, 0x7FFF]"), out, 3, "Size");
    EXPECT_EQ(out[0], 1);
    EXPECT_EQ(out[1], -2);
    // The largest value an int16_t can hold.
    EXPECT_EQ(out[2], 0x7FFF);
    for (const char* bad : { "[1, 2]", "7", "{a: 1}" }) {
        try {
            QZ64::ReadYamlShortList(YAML::Load(bad), out, 3, "Size");
            // Reached only if nothing was thrown; it records the failure and lets the remaining
            // inputs run.
            ADD_FAILURE() << bad;
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "Size: needs 3 numbers");
        }
    }
}

} // namespace

}  // namespace game_config_yaml_test
