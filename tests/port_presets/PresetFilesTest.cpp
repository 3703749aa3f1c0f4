// Preset files: safe file names, what the reader refuses (logged, skipped, the scan
// going on), built-in presets beside the folder's, and the file the save writes.
#include "PresetFixture.h"

#include "support/LogCapture.h"
#include "support/ProjectPaths.h"

#include <fstream>
#include <sstream>

namespace preset_files_test {

namespace {

using qztest::LogCapture;

// Each unsafe byte gives one underscore, so the two UTF-8 bytes of an accented letter give two:
// "caf__". Dots and spaces are cut from the end but kept inside, and a name with nothing left,
// such as ". . .", becomes "Unnamed".
TEST(PresetFileNameTest, UnsafeBytesBecomeUnderscoresAndEmptyNamesAreUnnamed) {
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        { "a:b", "a_b" },   { "<>\"/\\|?*", "________" }, { ". . .", "Unnamed" },      { "", "Unnamed" },
        { "Run. ", "Run" }, { "caf\xc3\xa9", "caf__" },   { "tab\there", "tab_here" }, { "a.b c", "a.b c" },
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(SanitizePresetFileName(entry.name), entry.file) << entry.name;
    }
    SetPresetsFolder("presets");
    // Different names can share one path: "a_b" leads to this file as well.
    EXPECT_EQ(GetPresetPath("a:b"), "presets/a_b.json");
}

class PresetFilesTest : public qztest::PresetTest {};

TEST_F(PresetFilesTest, MalformedFilesAreLoggedAndSkippedWhileTheGoodOneLoads) {
    WritePresetFile("good.json", R"({"presetName": "Good", "blocks": {"cosmetics": {"gCosmetics": null}}})");
    // Each text must cost only its own file. A wrong kind refuses the file even where the rest
    // fits: in overwrite.json the cosmetics block is good, but gSettings is an array. deep.json
    // nests 200 arrays, and huge.json passes the limit because its one string is already
    // kPresetMaxFileBytes long.
    const struct {
        const char* file;
        std::string text;
    } bad[] = {
        { "notjson.json", "{\"presetName\": " },
        { "comment.json", "// a note\n{\"presetName\": \"C\"}" },
        { "name.json", R"({"presetName": 4})" },
        { "builtin.json", R"({"presetName": "B", "isBuiltIn": "yes"})" },
        { "strategy.json", R"({"presetName": "S", "blockStrategy": {"cosmetics": 1}})" },
        { "strategies.json", R"({"presetName": "S2", "blockStrategy": ["merge"]})" },
        { "merge.json",
          R"({"presetName": "M", "blockStrategy": {"cosmetics": "merge"}, "blocks": {"cosmetics": {"gCosmetics": 3}}})" },
        { "overwrite.json", R"({"presetName": "O", "blocks": {"cosmetics": {"gCosmetics": {"A": 1}},
          "settings": {"gSettings": [1, 2, 3]}}})" },
        { "scalar.json",
          R"({"presetName": "N", "blockStrategy": {"enhancements": "overwrite"},
          "blocks": {"enhancements": {"gCheats": 7}}})" },
        { "tracker.json",
          R"({"presetName": "T", "blocks": {"trackers": {"windows": {"Check Tracker": {"pos": {"x": 1}}}}}})" },
        { "deep.json", "{\"presetName\": \"D\", \"x\": " + std::string(200, '[') + std::string(200, ']') + "}" },
        { "huge.json", "{\"presetName\": \"H\", \"x\": \"" + std::string(kPresetMaxFileBytes, 'a') + "\"}" },
    };
    for (const auto& entry : bad) {
        WritePresetFile(entry.file, entry.text);
    }
    // These two are valid JSON without a presetName, so they get the "was not a preset file"
    // message instead of a load failure.
    WritePresetFile("array.json", "[1, 2]");
    WritePresetFile("unnamed.json", R"({"blocks": {}})");

    LogCapture log;
    LoadPresets();

    ASSERT_EQ(PresetList().size(), 1u);
    EXPECT_EQ(PresetList().begin()->first, "Good");
    EXPECT_EQ(PresetList().begin()->second.fileName, "good");
    // Loading ticks a section when the file has a block for it: index 2 is cosmetics, index 0 is
    // settings, which good.json lacks.
    EXPECT_TRUE(PresetList().begin()->second.sectionEnabled[2]);
    EXPECT_FALSE(PresetList().begin()->second.sectionEnabled[0]);
    for (const auto& entry : bad) {
        EXPECT_EQ(
            log.CountContaining(spdlog::level::err, std::string("Failed to load preset presets/") + entry.file + ": "),
            1u)
            << entry.file << "\n"
            << log.Text().substr(0, 2000);
    }
    for (const char* file : { "array.json", "unnamed.json" }) {
        EXPECT_TRUE(log.Has(spdlog::level::err, std::string("Attempted to load file presets/") + file +
                                                    " as a preset, but was not a preset file."))
            << file;
    }
}

// Forged file names and keys reach the log as one escaped line of bounded length.
TEST_F(PresetFilesTest, ForgedNamesAreLoggedEscapedOnOneBoundedLine) {
    // Logged raw, the line break would start a line that looks like a real error, and the escape
    // byte would reach the terminal as a command.
    const std::string forged = "forged\n[error] fake\x1b[2J";
    WritePresetFile(forged + ".json", "[1, 2]");
    // The same name as the key, written with JSON escapes.
    WritePresetFile("key.json", R"({"presetName": "K", "blockStrategy": {"forged\n[error] fake\u001b[2J)" +
                                    std::string(100000, 'k') + R"(": 1}})");
    LogCapture log;
    LoadPresets();
    EXPECT_TRUE(PresetList().empty());
    EXPECT_EQ(log.CountContaining(spdlog::level::err,
                                  "Attempted to load file presets/forged\\n[error] fake\\x1B[2J.json as a preset"),
              1u)
        << log.Text().substr(0, 2000);
    // Only the start of the 100000 k's is matched, so the check does not depend on where the line
    // is cut.
    EXPECT_EQ(log.CountContaining(spdlog::level::err,
                                  "Failed to load preset presets/key.json: \"blockStrategy\".\"forged"
                                  "\\n[error] fake\\x1B[2Jkkk"),
              1u)
        << log.Text().substr(0, 2000);
    // Compared with an empty vector instead of asking empty(), so that a failure prints the
    // offending messages.
    EXPECT_EQ(log.UnsafeMessages(), std::vector<std::string>());
}

TEST_F(PresetFilesTest, ADuplicateNameGivesOneRowAndTheBuiltInWins) {
    // The two files named Shared differ in their blocks and notes, so the checks can tell whose
    // data won and whose flags were taken.
    WritePresetFile("mine.json", R"({"presetName": "Shared", "blocks": {"settings": {}}, "note": "folder"})");
    // A built-in preset's fileName is its path without the folder and ".json". broken.json has no
    // presetName: for a built-in that is a load failure, while a folder file without one is
    // reported as not being a preset file.
    AddBuiltInPresets({
        { "presets/Shared.json",
          R"({"presetName": "Shared", "isBuiltIn": true, "blocks": {"cosmetics": {}}, "note": "archive"})" },
        { "presets/broken.json", R"({"isBuiltIn": true})" },
        { "presets/x", R"({"presetName": "Short", "isBuiltIn": true})" },
    });
    LogCapture log;
    LoadPresets();

    ASSERT_EQ(PresetList().size(), 2u);
    const Preset& shared = PresetList().at("Shared");
    EXPECT_EQ(shared.data["note"], "archive");
    EXPECT_EQ(shared.fileName, "Shared");
    EXPECT_TRUE(shared.isBuiltIn);
    // Settings is ticked by the folder's file and cosmetics by the archive's, although the data is
    // the archive's alone.
    EXPECT_TRUE(shared.sectionEnabled[0]) << "a second file turns flags on but never off";
    EXPECT_TRUE(shared.sectionEnabled[2]);
    EXPECT_EQ(PresetList().at("Short").fileName, "x") << "nothing is cut from a path shorter than its suffix";
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Failed to load preset presets/broken.json: "), 1u);
}

TEST_F(PresetFilesTest, TheSavedFileMatchesTheGoldenFile) {
    // The values give the comparison nested groups, a fraction, a non-ASCII letter, and connection
    // members beside the ordinary Name.
    SetConfig("gSettings", { { "Menu", { { "Theme", 3 } } }, { "ImGuiScale", 1 } });
    SetConfig("gCheats", { { "Name", "Z\xc3\xb6rbel" } });
    SetConfig("gEnhancements", { { "Fixes", { { "Zeta", 1 }, { "Alpha", 0 } } } });
    SetConfig("gCosmetics", { { "Tolvar", { { "Fur", { { "Enabled", 1 } } } } } });
    SetConfig("gTrackers", { { "Scale", 1.5 } });
    SetConfig("gRemote", { { "Kelsto",
                             { { "Host", "example.invalid" },
                               { "Port", 1234 },
                               { "RoomId", "r" },
                               { "LastClientId", 7 },
                               { "Name", "Pim" } } } });
    std::array<bool, kPresetSectionCount> all {};
    all.fill(true);
    ASSERT_TRUE(SavePresetFromSettings("Gold:en", all, ""));

    // Binary mode keeps the bytes as stored. A golden file that cannot be opened leaves an empty
    // text, which fails the comparison instead of passing it.
    std::ifstream golden(std::string(qztest::SourcePath()) + "/tests/port_presets/golden/Gold_en.json", std::ios::binary);
    std::stringstream expected;
    expected << golden.rdbuf();
    std::string text = expected.str();
    // The golden file ends with the line break text files end with; the save adds none.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    EXPECT_EQ(ReadPresetFile("Gold_en.json"), text);
    // The save writes under a temporary name and then moves the file into place, so nothing may
    // remain under that name.
    EXPECT_FALSE(PresetFileExists("Gold_en.json.tmp"));
    // Rows are keyed by the preset's own name, colon included; only fileName is cleaned.
    ASSERT_EQ(PresetList().count("Gold:en"), 1u) << "the list is read again from the file";
    EXPECT_EQ(PresetList().at("Gold:en").fileName, "Gold_en");
}

TEST_F(PresetFilesTest, AFailedSaveIsReportedAndARenameKeepsTheOldPreset) {
    SetConfig("gCosmetics", { { "A", 1 } });
    std::array<bool, kPresetSectionCount> cosmetics {};
    cosmetics[2] = true;
    // The last argument names the preset being edited; an empty one means that nothing is being
    // replaced.
    ASSERT_TRUE(SavePresetFromSettings("Old", cosmetics, ""));
    ASSERT_TRUE(PresetFileExists("Old.json"));

    // A folder where the new file should go: it can be neither written nor renamed over.
    std::filesystem::create_directories("presets/New.json/inside");
    LogCapture log;
    // The new file has to be in place before the old one is removed; the other order would lose
    // the preset here.
    EXPECT_FALSE(SavePresetFromSettings("New", cosmetics, "Old"));
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Failed to save preset 'New'"), 1u) << log.Text();
    EXPECT_TRUE(PresetFileExists("Old.json")) << "the edited preset is kept when its successor was not saved";
    EXPECT_EQ(PresetList().count("Old"), 1u);

    std::filesystem::remove_all("presets/New.json");
    // The same call once nothing blocks the path: now Old goes, both its file and its row.
    EXPECT_TRUE(SavePresetFromSettings("New", cosmetics, "Old"));
    EXPECT_FALSE(PresetFileExists("Old.json"));
    EXPECT_TRUE(PresetFileExists("New.json"));
    EXPECT_EQ(PresetList().count("Old"), 0u);
}

TEST_F(PresetFilesTest, DeleteRemovesTheFileAndTheRow) {
    WritePresetFile("Mine.json", R"({"presetName": "Mine"})");
    // DeletePreset finds the file through the row, so the list has to be loaded first.
    LoadPresets();
    DeletePreset("Mine");
    EXPECT_FALSE(PresetFileExists("Mine.json"));
    EXPECT_TRUE(PresetList().empty());
}

// A save of "Mine" cut before its move leaves the old value under a temporary name: the
// list takes only the "*.json" file, Delete removes it, and the preset stays deleted;
// the next start removes the leftovers and nothing else of the folder.
TEST_F(PresetFilesTest, ALeftoverOfACutSaveIsNoPresetAndADeletedPresetStaysDeleted) {
    WritePresetFile("Mine.json", R"({"presetName": "Mine", "blocks": {"cosmetics": {"gCosmetics": {"A": 2}}}})");
    // The leftovers hold A = 1 and the real file A = 2, so the value read shows which file was
    // taken. Both forms of temporary name are covered, with and without a number.
    for (const char* left : { "Mine.json.tmp", "Mine.json.2.tmp" }) {
        WritePresetFile(left, R"({"presetName": "Mine", "blocks": {"cosmetics": {"gCosmetics": {"A": 1}}}})");
    }
    // Good preset text under another ending: only the file name keeps it out of the list, and the
    // clean-up has to leave it alone.
    WritePresetFile("Notes.json.txt", R"({"presetName": "Notes"})");
    LogCapture log;
    LoadPresets();
    ASSERT_EQ(PresetList().size(), 1u) << log.Text();
    // A reference into the list, not to be used once DeletePreset has removed the row.
    const Preset& mine = PresetList().at("Mine");
    EXPECT_EQ(mine.data["blocks"]["cosmetics"]["gCosmetics"]["A"], 2);
    EXPECT_EQ(mine.file, PresetsFolder() / "Mine.json");
    EXPECT_EQ(mine.fileName, "Mine");
    EXPECT_EQ(log.Text(), "") << "a file that is no preset's is not read";

    DeletePreset("Mine");
    EXPECT_FALSE(PresetFileExists("Mine.json"));
    // Scans the folder while both leftovers are still in it; they go only with
    // RemoveLeftPresetFiles below.
    LoadPresets();
    EXPECT_TRUE(PresetList().empty()) << "the deleted preset came back";

    RemoveLeftPresetFiles();
    EXPECT_FALSE(PresetFileExists("Mine.json.tmp"));
    EXPECT_FALSE(PresetFileExists("Mine.json.2.tmp"));
    EXPECT_TRUE(PresetFileExists("Notes.json.txt"));
}

// The file a row was read from goes, whatever the preset's name makes of a file name.
TEST_F(PresetFilesTest, DeleteRemovesTheFileTheRowWasReadFrom) {
    // The preset's name would give "Other Name.json", which does not exist, so the deletion has to
    // use the path kept in the row.
    WritePresetFile("saved by hand.json", R"({"presetName": "Other Name"})");
    // Cleaning "a?b" gives "a_b", the file of another preset: deleting Asked by a cleaned file
    // name would take Underscored instead.
    WritePresetFile("a?b.json", R"({"presetName": "Asked"})");
    WritePresetFile("a_b.json", R"({"presetName": "Underscored"})");
    LoadPresets();
    DeletePreset("Other Name");
    DeletePreset("Asked");
    EXPECT_FALSE(PresetFileExists("saved by hand.json"));
    EXPECT_FALSE(PresetFileExists("a?b.json"));
    EXPECT_TRUE(PresetFileExists("a_b.json")) << "another preset's file was deleted";
    LoadPresets();
    EXPECT_EQ(PresetList().size(), 1u);
    EXPECT_EQ(PresetList().count("Underscored"), 1u);
}

// A rename to a name whose file is the edited preset's own keeps the saved preset.
TEST_F(PresetFilesTest, ARenameOntoTheEditedPresetsOwnFileKeepsIt) {
    SetConfig("gCosmetics", { { "A", 1 } });
    std::array<bool, kPresetSectionCount> cosmetics {};
    cosmetics[2] = true;
    ASSERT_TRUE(SavePresetFromSettings("a:b", cosmetics, ""));
    ASSERT_TRUE(PresetFileExists("a_b.json"));
    // Both names lead to a_b.json, so removing the edited preset's file after the save would
    // delete what was just written.
    ASSERT_TRUE(SavePresetFromSettings("a_b", cosmetics, "a:b"));
    EXPECT_TRUE(PresetFileExists("a_b.json"));
    // Read again from the folder, so that the row is proved by the file and not by the list left
    // from the save.
    LoadPresets();
    EXPECT_EQ(PresetList().count("a_b"), 1u);
}

} // namespace

}  // namespace preset_files_test
