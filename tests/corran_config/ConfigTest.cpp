/*
 * Pins down how Config loads, changes and saves a JSON settings file addressed by dotted keys,
 * down to the exact text written. A typical test lays a file at kPath, constructs a Config, which
 * loads it at once, makes changes, and then inspects the file or a second Config built from it.
 * Plain setters leave a change pending until Save, whereas EraseBlock and SetBlock write the file
 * themselves. Failures are provoked by held temporary names or by a RecordingFileLayer, which acts
 * while it lives. They are observed through a LogCapture or the notice handler, so a LogCapture
 * must exist before the call whose messages are checked.
 */
#include "corran/config/Config.h"

#include "support/Files.h"
#include "support/LogCapture.h"
#include "support/RecordingFileLayer.h"
#include "support/TemporaryNames.h"
#include "support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace config_test {

namespace {

using Corran::Config;
using qztest::ReadFile;
using qztest::WriteFile;

// The leading "./" matters to the expected texts: log messages quote the path with it, while
// notices and recorded steps show the bare file name.
const char* const kPath = "./quorvane.cfg.json";

// Gives each test its own temporary folder, so files at the shared kPath do not carry over from
// one test to the next.
class ConfigTest : public testing::Test {
  protected:
    qztest::TempDir mDir;
};

// The keys are set in one order and written in another: members come out sorted by name, so
// "Height" precedes "Width". Each dot opens a group, the indent is four spaces, UTF-8 text stays
// unescaped and no newline follows the last brace.
TEST_F(ConfigTest, WritesTheFileFormat) {
    Config config(kPath);
    // The float is stored as a double, and the nearest float to 0.1 is 0.10000000149011612 when
    // widened.
    config.SetFloat("CVars.gSettings.Scale", 0.1f);
    config.SetInt("Window.Width", -640);
    config.SetUInt("Window.Height", 480u);
    config.SetBool("Window.Fullscreen.Enabled", true);
    config.SetString("Game.Main Archive", "caf\xC3\xA9");
    config.Save();

    EXPECT_EQ(ReadFile(kPath), "{\n"
                               "    \"CVars\": {\n"
                               "        \"gSettings\": {\n"
                               "            \"Scale\": 0.10000000149011612\n"
                               "        }\n"
                               "    },\n"
                               "    \"Game\": {\n"
                               "        \"Main Archive\": \"caf\xC3\xA9\"\n"
                               "    },\n"
                               "    \"Window\": {\n"
                               "        \"Fullscreen\": {\n"
                               "            \"Enabled\": true\n"
                               "        },\n"
                               "        \"Height\": 480,\n"
                               "        \"Width\": -640\n"
                               "    }\n"
                               "}");
    EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".tmp"));
}

TEST_F(ConfigTest, ReadsBackWhatItSaved) {
    {
        Config config(kPath);
        config.SetInt("Window.Width", 800);
        config.SetString("Window.Backend.Name", "OpenGL");
        config.Save();
    }
    // The first object is gone by now, so these values can come from the file alone.
    Config config(kPath);
    EXPECT_EQ(config.GetInt("Window.Width", 0), 800);
    EXPECT_EQ(config.GetString("Window.Backend.Name", ""), "OpenGL");
    EXPECT_EQ(config.GetJsonRoot()["Window"]["Width"], 800);
}

// Names are written as they stand and read back the same, also those holding the two
// characters a flattened key escapes; a save after them still works.
TEST_F(ConfigTest, NamesWithTildeAndSlashRoundTrip) {
    {
        Config config(kPath);
        config.SetString("CVars.a~b.c/d", "first");
        // In a JSON pointer "~0" stands for "~" and "~1" for "/". Names that already look like
        // these escapes must not be decoded on the way through.
        config.SetInt("CVars.~0.~1/", 7);
        config.Save();
        // A change after the first save shows that such names do not block the next one.
        config.SetString("Later.Key", "saved too");
        config.Save();
    }
    EXPECT_NE(ReadFile(kPath).find("\"a~b\": {\n            \"c/d\": \"first\""), std::string::npos) << ReadFile(kPath);
    Config config(kPath);
    EXPECT_EQ(config.GetString("CVars.a~b.c/d", ""), "first");
    EXPECT_EQ(config.GetInt("CVars.~0.~1/", 0), 7);
    EXPECT_EQ(config.GetString("Later.Key", ""), "saved too");
    config.SetString("CVars.a~b.c/d", "second");
    config.Save();
    EXPECT_EQ(Config(kPath).GetString("CVars.a~b.c/d", ""), "second");
    // "a~b" and "~0" are the two members: setting "second" replaced the old value and did not add
    // a differently escaped twin.
    EXPECT_EQ(config.GetJsonRoot()["CVars"].size(), 2u);
}

TEST_F(ConfigTest, SavesOnlyWhatChanged) {
    Config config(kPath);
    config.SetInt("Window.Width", 1);
    config.Save();
    // With the file gone, its presence after the next Save tells whether anything was written.
    std::filesystem::remove(kPath);
    config.Save();
    EXPECT_FALSE(std::filesystem::exists(kPath));

    config.SetInt("Window.Width", 1);
    config.Save();
    EXPECT_FALSE(std::filesystem::exists(kPath)) << "setting the same value is no change";
}

TEST_F(ConfigTest, TypedReadsAnswerTheDefaultForOtherKinds) {
    // The values probe the borders between kinds: a whole number written as a float, an integer
    // beyond the signed 32-bit range, an empty string, and 1 next to true.
    WriteFile(kPath, R"({"A": {"Float": 5.0, "Max": 4294967295, "Empty": "", "One": 1, "Text": "t", "Yes": true}})");
    Config config(kPath);
    // 5.0 is stored as a float and is not taken for an integer, even though it is whole.
    EXPECT_EQ(config.GetInt("A.Float", 7), 7);
    // 4294967295 does count as an integer; cut to 32 bits it is 0xFFFFFFFF, which reads as -1, not
    // as the default.
    EXPECT_EQ(config.GetInt("A.Max", 7), -1);
    EXPECT_EQ(config.GetInt("A.Yes", 7), 7);
    // An empty string is treated like a missing one and yields the default.
    EXPECT_EQ(config.GetString("A.Empty", "dflt"), "dflt");
    EXPECT_EQ(config.GetString("A.Text", "dflt"), "t");
    // Numbers are not converted to booleans, nor booleans to numbers as the A.Yes line above
    // shows.
    EXPECT_EQ(config.GetBool("A.One", false), false);
    EXPECT_EQ(config.GetBool("A.Yes", false), true);
    EXPECT_EQ(config.GetInt("Missing.Key", 3), 3);
}

TEST_F(ConfigTest, LookupSkipsMissingLevels) {
    WriteFile(kPath, R"({"Window": {"Width": 640}, "Top": 9})");
    Config config(kPath);
    // The missing "Nowhere" is passed over and the search goes on in "Window", where it finds
    // "Width". A misspelt middle level can therefore still answer a value.
    EXPECT_EQ(config.GetInt("Window.Nowhere.Width", 0), 640);
    EXPECT_EQ(config.GetInt("Window.Nowhere", 5), 5) << "the enclosing group is not an integer";
    EXPECT_EQ(config.GetInt("Top", 0), 9);
}

// The files that a configuration which did not parse was moved to.
std::vector<std::filesystem::path> MovedAsideFiles() {
    std::vector<std::filesystem::path> movedAside;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        // The marker stands between the stem and the extension, so the file keeps its ".json"
        // ending.
        if (entry.path().filename().string().starts_with("quorvane.cfg_invalid_")) {
            movedAside.push_back(entry.path());
        }
    }
    return movedAside;
}

// The user's settings survive a file that does not parse: it is moved aside, and the
// next save writes a fresh file beside it.
TEST_F(ConfigTest, UnparsableFileIsMovedAsideAndTheDefaultsUsed) {
    // Comments are not part of JSON, so the strict parser rejects this text.
    const std::string broken = "{ \"Window\": // comment\n }";
    WriteFile(kPath, broken);
    // Loading happens in the constructor, so the capture has to start before it.
    qztest::LogCapture log;
    Config config(kPath);
    EXPECT_TRUE(log.Contains("error|Failed to parse config file ./quorvane.cfg.json: "));
    EXPECT_EQ(config.GetInt("Window.Width", 3), 3);
    EXPECT_FALSE(std::filesystem::exists(kPath));
    const std::vector<std::filesystem::path> movedAside = MovedAsideFiles();
    ASSERT_EQ(movedAside.size(), 1u);
    EXPECT_EQ(movedAside[0].extension(), ".json");
    EXPECT_EQ(ReadFile(movedAside[0]), broken);
    EXPECT_TRUE(log.Contains("warning|Moved the unreadable config file ./quorvane.cfg.json to ./" +
                             movedAside[0].filename().string()))
        << log.Text();

    config.SetInt("Window.Width", 4);
    config.Save();
    EXPECT_EQ(Config(kPath).GetInt("Window.Width", 0), 4);
    // The later save must not have written over the copy kept for the user.
    EXPECT_EQ(ReadFile(movedAside[0]), broken);
}

TEST_F(ConfigTest, DeeplyNestedFileIsRefusedLikeOneThatDoesNotParse) {
    const size_t depth = 100000;
    // The brackets balance, so the text is well-formed JSON and the depth limit is the sole ground
    // for refusing it.
    const std::string nested = "{\"Window\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    WriteFile(kPath, nested);
    qztest::LogCapture log;
    Config config(kPath);
    EXPECT_TRUE(log.Contains("error|Failed to parse config file ./quorvane.cfg.json: ")) << log.Text();
    EXPECT_TRUE(log.Contains("nested deeper than 64 levels"));
    EXPECT_EQ(config.GetInt("Window.Width", 3), 3);
    const std::vector<std::filesystem::path> movedAside = MovedAsideFiles();
    ASSERT_EQ(movedAside.size(), 1u) << "kept for the user, as a file that does not parse is";
    EXPECT_EQ(ReadFile(movedAside[0]), nested);
}

TEST_F(ConfigTest, MoreValuesThanTheCapAreRefusedLikeAFileThatDoesNotParse) {
    // Builds an object with one array of count zeros. The first zero is in the opening text, which
    // is why the loop starts at 1.
    const auto arrayOf = [](size_t count) {
        std::string text = "{\"A\": [0";
        for (size_t i = 1; i < count; i++) {
            text += ",0";
        }
        return text + "]}";
    };
    // Exactly at the cap the file loads, and the array that holds the values does not itself use
    // up the allowance. One value more, below, is refused.
    WriteFile(kPath, arrayOf(65536));
    EXPECT_EQ(Config(kPath).GetJsonRoot()["A"].size(), 65536u);
    EXPECT_TRUE(MovedAsideFiles().empty());

    const std::string over = arrayOf(65537);
    WriteFile(kPath, over);
    qztest::LogCapture log;
    Config config(kPath);
    EXPECT_TRUE(log.Contains("error|Failed to parse config file ./quorvane.cfg.json: ")) << log.Text();
    EXPECT_TRUE(log.Contains("holds more than 65536 values")) << log.Text();
    EXPECT_TRUE(config.GetJsonRoot().is_null() || config.GetJsonRoot().empty());
    const std::vector<std::filesystem::path> movedAside = MovedAsideFiles();
    ASSERT_EQ(movedAside.size(), 1u);
    EXPECT_EQ(ReadFile(movedAside[0]), over);
}

TEST_F(ConfigTest, SavesStayWithinTheSizeThatIsReadBack) {
    // 16 << 20 is 16777216 bytes, the largest file that is loaded again.
    constexpr size_t kReadCap = 16 << 20;
    // Settings eight levels down: indenting adds over 30 bytes to each line.
    const auto deepSettings = [](Config& config, int count) {
        for (int i = 0; i < count; i++) {
            // Seven groups, A to G, enclose the H settings, so an indented line starts with 8 * 4
            // = 32 spaces.
            config.SetInt("A.B.C.D.E.F.G.H" + std::to_string(i), i);
        }
    };
    {
        Config config(kPath);
        // Leaves 20000 bytes for everything else. A thousand indented settings need at least 32000
        // for their spaces alone, while compact they take about 11 bytes each, so the save has to
        // fall back to the compact form.
        config.SetString("Text", std::string(kReadCap - 20000, 'x'));
        deepSettings(config, 1000);
        config.Save();
    }
    const std::string written = ReadFile(kPath);
    EXPECT_LE(written.size(), kReadCap);
    EXPECT_EQ(written.find('\n'), std::string::npos) << "written compact";
    Config reread(kPath);
    EXPECT_EQ(reread.GetInt("A.B.C.D.E.F.G.H999", 0), 999);
    EXPECT_EQ(reread.GetString("Text").size(), kReadCap - 20000);

    // Settings that do not fit even compact leave the file as it was and stay pending.
    reread.SetString("More", std::string(30000, 'y'));
    // Some 9000 bytes are free even in compact form, so the 30000 added above cannot fit.
    qztest::LogCapture log;
    reread.Save();
    EXPECT_TRUE(log.Contains("error|Could not write \"./quorvane.cfg.json\"; keeping the existing config: the "
                             "settings take "))
        << log.Text();
    EXPECT_EQ(ReadFile(kPath), written);
    // Emptying the large value makes the settings fit again, and the save goes through.
    reread.SetString("More", "");
    reread.Save();
    // The stored string is empty, which reads as the default.
    EXPECT_EQ(Config(kPath).GetString("More", "none"), "none");
}

TEST_F(ConfigTest, NestingUpToTheLimitLoads) {
    std::string nested = "1";
    // 63 wrapped objects and the outer one make 64 levels, exactly the limit.
    for (int level = 0; level < 63; level++) {
        nested = "{\"a\":" + nested + "}";
    }
    WriteFile(kPath, "{\"Deep\":" + nested + "}");
    Config config(kPath);
    // Flattening leaves one entry for each innermost value, so a single entry means that the whole
    // chain was loaded.
    EXPECT_EQ(config.GetJsonRoot().flatten().size(), 1u);
}

TEST_F(ConfigTest, MissingFileAndNonePathStartEmpty) {
    // A folder at the path must be treated like a missing file and not raise an error.
    std::filesystem::create_directory("folder.json");
    for (const char* path : { "./absent.json", "None", "./folder.json" }) {
        Config config(path);
        EXPECT_EQ(config.GetInt("Window.Width", 2), 2) << path;
    }
}

TEST_F(ConfigTest, EmptyGroupsComeBackAsNull) {
    WriteFile(kPath, R"({"A": {}, "B": [], "C": 1})");
    Config config(kPath);
    // Without a change Save would write nothing, and the form of the empty groups would not show.
    // Empty objects and arrays have no entry of their own in the library's flattened form except
    // null, so both come back as null.
    config.SetInt("C", 2);
    config.Save();
    EXPECT_EQ(ReadFile(kPath), "{\n    \"A\": null,\n    \"B\": null,\n    \"C\": 2\n}");
}

TEST_F(ConfigTest, EraseBlockRemovesTheSubtreeAndSaves) {
    WriteFile(kPath, R"({"CVars": {"gSettings": {"IgnoredControllers": {"a": 1, "b": {"c": 2}}, "Keep": 3}}})");
    Config config(kPath);
    // There is no Save here: erasing a block writes the file at once. The nested group "b" goes
    // with its parent, and the neighbour "Keep" stays.
    config.EraseBlock("CVars.gSettings.IgnoredControllers");
    EXPECT_EQ(ReadFile(kPath),
              "{\n    \"CVars\": {\n        \"gSettings\": {\n            \"Keep\": 3\n        }\n    }\n}");
}

// Erasing the last block of a group leaves the group empty, saved as null: a key set
// later fills the group again, and the file reads back, keeps and erases it as a group.
TEST_F(ConfigTest, AnEmptiedGroupTakesLaterKeysAsAGroup) {
    // One scenario: the file to start from, the key to erase, and the document expected on disk
    // right after the erasure.
    struct Case {
        const char* name;
        const char* file;
        const char* erased;
        const char* emptied;
    };
    // The cases differ in what the erasure leaves behind: a null at the top level, no member at
    // all, or a null deeper down. The key set afterwards is the same for all three and has to fill
    // whichever gap there is.
    const Case cases[] = {
        { "the only family", R"({"CVars": {"gSettings": {"A": 1, "B": {"C": 2}}}, "Window": {"Width": 5}})",
          "CVars.gSettings", R"({"CVars": null, "Window": {"Width": 5}})" },
        { "the whole group", R"({"CVars": {"gSettings": {"A": 1}}, "Window": {"Width": 5}})", "CVars",
          R"({"Window": {"Width": 5}})" },
        { "last member of a nested group", R"({"CVars": {"gSettings": {"Deep": {"A": 1}}}})", "CVars.gSettings.Deep.A",
          R"({"CVars": {"gSettings": {"Deep": null}}})" },
    };
    for (const auto& c : cases) {
        std::filesystem::remove(kPath);
        WriteFile(kPath, c.file);
        {
            Config config(kPath);
            config.EraseBlock(c.erased);
            // Parsed before comparing, so the indentation does not matter; the contents must
            // already be on disk without a Save.
            EXPECT_EQ(nlohmann::json::parse(ReadFile(kPath)), nlohmann::json::parse(c.emptied)) << c.name;
            config.SetInt("CVars.gSettings.Deep.Boot", 2);
            config.Save();
        }
        const auto saved = nlohmann::json::parse(ReadFile(kPath));
        // If the null stayed in the way, the key would be written as a dotted name beside it and
        // this nested path would not exist.
        EXPECT_EQ(saved["CVars"]["gSettings"]["Deep"]["Boot"], 2) << c.name << ": " << saved.dump();
        Config reloaded(kPath);
        EXPECT_EQ(reloaded.GetInt("CVars.gSettings.Deep.Boot", 0), 2) << c.name;
        EXPECT_EQ(reloaded.GetJsonRoot()["CVars"]["gSettings"]["Deep"]["Boot"], 2) << c.name;
        reloaded.EraseBlock("CVars.gSettings");
        // A fresh load answers the default 0, so the erasure reached the nested value in the file
        // too.
        EXPECT_EQ(Config(kPath).GetInt("CVars.gSettings.Deep.Boot", 0), 0) << c.name << ": erased again";
    }
}

// A file saved while an emptied group's null stood in the way holds the group's later
// keys as dotted names beside it: they load into the group and the next save nests them.
TEST_F(ConfigTest, DottedNamesBesideAnEmptiedGroupMoveBackIntoIt) {
    // Three situations in one file: an emptied group at the top, one inside "Window", and "Keep",
    // whose name holds a real value. The first two take their dotted neighbours in; the third does
    // not.
    WriteFile(kPath, R"({"CVars": null, "CVars.gSettings.Boot": 2, "CVars.gSettings.Tint.R": 7,
                         "CVars.gOther": "s", "Window": {"Width": 5, "Dock": null, "Dock.Side": 1},
                         "Keep": 3, "Keep.Sub": 4})");
    Config config(kPath);
    const auto root = config.GetJsonRoot();
    EXPECT_EQ(root["CVars"], nlohmann::json::parse(R"({"gSettings": {"Boot": 2, "Tint": {"R": 7}}, "gOther": "s"})"));
    EXPECT_EQ(root["Window"], nlohmann::json::parse(R"({"Width": 5, "Dock": {"Side": 1}})"));
    EXPECT_EQ(config.GetInt("CVars.gSettings.Boot", 0), 2);
    EXPECT_EQ(config.GetInt("Keep.Sub", 0), 4) << "a dotted name beside a value stays as it is";
    // Nothing was set since loading, yet the file must come out nested: moving the names back
    // counts as a change to save.
    config.Save();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(kPath)),
              nlohmann::json::parse(R"({"CVars": {"gSettings": {"Boot": 2, "Tint": {"R": 7}}, "gOther": "s"},
                                        "Window": {"Width": 5, "Dock": {"Side": 1}}, "Keep": 3, "Keep.Sub": 4})"));
}

TEST_F(ConfigTest, EraseLeavesMembersBelowTheKey) {
    Config config(kPath);
    config.SetInt("A.B", 1);
    config.SetInt("A.C", 2);
    // "A" is a group and holds no value of its own, so this removes nothing. EraseBlock is the
    // call that takes a whole subtree.
    config.Erase("A");
    config.Erase("A.B");
    config.Save();
    EXPECT_EQ(ReadFile(kPath), "{\n    \"A\": {\n        \"C\": 2\n    }\n}");
}

TEST_F(ConfigTest, SetBlockCreatesNoMissingLevels) {
    WriteFile(kPath, R"({"CVars": {"x": 1}})");
    Config config(kPath);
    // "missing" does not exist, so the call changes nothing. Just the last part of the key may be
    // new, as the next call shows.
    config.SetBlock("CVars.missing.leaf", { { "v", 1 } });
    EXPECT_EQ(config.GetJsonRoot(), nlohmann::json::parse(R"({"CVars": {"x": 1}})"));

    config.SetBlock("CVars.block", { { "v", 2 } });
    EXPECT_EQ(config.GetJsonRoot(), nlohmann::json::parse(R"({"CVars": {"x": 1, "block": {"v": 2}}})"));
    config.SetBlock("Top", 5);
    // Read through a new Config without a Save in between: SetBlock has written the file.
    EXPECT_EQ(Config(kPath).GetInt("Top", 0), 5);
}

TEST_F(ConfigTest, EmptyConfigurationSavesNullAndReadsBackEmpty) {
    // A configuration that found no file writes one on its first Save even though nothing was set;
    // an empty document is the text "null".
    Config(kPath).Save();
    EXPECT_EQ(ReadFile(kPath), "null");
    Config config(kPath);
    EXPECT_EQ(config.GetInt("Any", 1), 1);
    // This Config did load a file and has no changes, so Save must not bring the file back.
    std::filesystem::remove(kPath);
    config.Save();
    EXPECT_FALSE(std::filesystem::exists(kPath));
}

// Documents that cannot be written are reported, never thrown, and the file on
// disk stays as it was.
TEST_F(ConfigTest, UnwritableDocumentsLeaveTheFileAlone) {
    // The damage goes through an ordinary setter, because the bad value is accepted at first and
    // fails when the document is turned into text.
    const struct {
        const char* name;
        void (*damage)(Config&);
    } cases[] = {
        { "invalid UTF-8", [](Config& c) { c.SetString("A.Text", "\xFF\xFE"); } },
    };
    for (const auto& c : cases) {
        WriteFile(kPath, R"({"A": {"B": 1}})");
        const std::string before = ReadFile(kPath);
        Config config(kPath);
        c.damage(config);
        qztest::LogCapture log;
        // The JSON library throws when it writes invalid UTF-8. Save, EraseBlock and SetBlock each
        // end in a write, so each has to catch that; GetInt in between shows that reading still
        // works.
        EXPECT_NO_THROW(config.Save()) << c.name;
        EXPECT_NO_THROW(config.GetInt("A.B", 0)) << c.name;
        EXPECT_NO_THROW(config.EraseBlock("A.B")) << c.name;
        EXPECT_NO_THROW(config.SetBlock("A.D", 1)) << c.name;
        EXPECT_TRUE(log.Contains("error|")) << c.name;
        EXPECT_EQ(ReadFile(kPath), before) << c.name;
        EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".tmp")) << c.name;
    }
}

// A name may hold dots of its own ("gA.b" beside "gA"): it is written, read and saved
// again as one member, whatever order the two are set in, and later saves still work.
TEST_F(ConfigTest, DottedNamesBesideAValueRoundTrip) {
    WriteFile(kPath, R"({"CVars": {"gA": 1, "gA.b": 2, "gA.b.c": "three"}})");
    {
        Config config(kPath);
        EXPECT_EQ(config.GetInt("CVars.gA", 0), 1);
        EXPECT_EQ(config.GetInt("CVars.gA.b", 0), 2);
        EXPECT_EQ(config.GetString("CVars.gA.b.c", ""), "three");
        // Writes the dotted name first and the value it extends second; setting "gA" must not
        // swallow or drop "gA.b" and "gA.b.c".
        config.SetInt("CVars.gA.b", 20);
        config.SetInt("CVars.gA", 10);
        config.Save();
    }
    EXPECT_EQ(nlohmann::json::parse(ReadFile(kPath)),
              nlohmann::json::parse(R"({"CVars": {"gA": 10, "gA.b": 20, "gA.b.c": "three"}})"));

    // Set the other way round in a fresh file: the group below "gX" folds into dotted names.
    std::filesystem::remove(kPath);
    Config config(kPath);
    config.SetInt("CVars.gX.y.z", 5);
    // "gX" is a group at this point. It becomes the value 4, and its inner member lives on beside
    // it under the name "gX.y.z".
    config.SetInt("CVars.gX", 4);
    config.Save();
    EXPECT_EQ(nlohmann::json::parse(ReadFile(kPath)), nlohmann::json::parse(R"({"CVars": {"gX": 4, "gX.y.z": 5}})"));
    Config reloaded(kPath);
    EXPECT_EQ(reloaded.GetInt("CVars.gX", 0), 4);
    EXPECT_EQ(reloaded.GetInt("CVars.gX.y.z", 0), 5);
    EXPECT_EQ(reloaded.GetInt("CVars.gX.y", 7), 7) << "names nothing";
    reloaded.SetString("Later.Key", "saved");
    reloaded.Save();
    EXPECT_EQ(Config(kPath).GetString("Later.Key", ""), "saved");
}

// No set of keys can make the document one that cannot be nested: names that look like
// array indices, huge indices, a value where a group stood and deep dotted names all save.
TEST_F(ConfigTest, NoKeyStopsLaterSaves) {
    // Names made of digits are the trap: rebuilding nested JSON from flat keys can take them for
    // array indices. "Sparse" must stay an object with two members instead of becoming an array of
    // a hundred million slots, while "List" must stay a real array.
    WriteFile(kPath, R"({"List": ["a", "b"], "Sparse": {"0": 1, "99999999": 2}})");
    Config config(kPath);
    config.SetInt("CVars.0", 1);
    // "CVars.0" alone could pass for an array; this second member cannot be placed in one.
    config.SetInt("CVars.x", 2);
    config.SetInt("Sparse.x", 3);
    // The three calls from A.B.C up to A put a value where a group stood, twice in a row, and all
    // three must still be readable.
    config.SetInt("A.B.C", 1);
    config.SetInt("A.B", 2);
    config.SetInt("A", 3);
    std::string deep = "Deep";
    // Ends with 201 name parts. The loader refuses files nested deeper than 64 levels, so a save
    // that wrote one object per part could not be read back below.
    for (int i = 0; i < 200; i++) {
        deep += ".d";
    }
    config.SetInt(deep, 9);
    config.Save();
    Config reloaded(kPath);
    EXPECT_EQ(reloaded.GetInt("CVars.0", 0), 1);
    EXPECT_EQ(reloaded.GetInt("CVars.x", 0), 2);
    EXPECT_EQ(reloaded.GetInt("Sparse.99999999", 0), 2);
    EXPECT_EQ(reloaded.GetInt("A", 0), 3);
    EXPECT_EQ(reloaded.GetInt("A.B", 0), 2);
    EXPECT_EQ(reloaded.GetInt("A.B.C", 0), 1);
    EXPECT_EQ(reloaded.GetInt(deep, 0), 9);
    EXPECT_EQ(reloaded.GetJsonRoot()["List"], nlohmann::json::parse(R"(["a", "b"])")) << "arrays stay arrays";
    reloaded.SetInt("Later", 1);
    reloaded.Save();
    EXPECT_EQ(Config(kPath).GetInt("Later", 0), 1);
}

// A named pipe where the file should be is not opened for reading: the settings start
// empty at once instead of waiting for a writer.
TEST_F(ConfigTest, ANamedPipeInPlaceOfTheFileIsNotRead) {
    ASSERT_EQ(mkfifo(kPath, 0600), 0);
    Config config(kPath);
    EXPECT_EQ(config.GetInt("Window.Width", 3), 3);
}

TEST_F(ConfigTest, AStaleTemporaryFileIsRemovedAtStart) {
    // Half a document, as an interrupted save would leave it. The constructor clears it away, even
    // with no settings file beside it.
    WriteFile(std::string(kPath) + ".tmp", "{\"half\": ");
    qztest::LogCapture log;
    Config config(kPath);
    EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".tmp"));
    EXPECT_TRUE(log.Contains("Removed \"./quorvane.cfg.json.tmp\", left by a save that did not finish")) << log.Text();
}

TEST_F(ConfigTest, UnparsableFilesMovedAsideInOneSecondAreAllKept) {
    // The rounds follow each other quickly, so a name built from the time alone could repeat and
    // overwrite an earlier copy.
    for (const char* text : { "{ first", "{ second", "{ third" }) {
        WriteFile(kPath, text);
        Config config(kPath);
    }
    std::vector<std::string> kept;
    for (const auto& file : MovedAsideFiles()) {
        kept.push_back(ReadFile(file));
    }
    // A directory is listed in no fixed order, so the contents are sorted before they are
    // compared.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (std::vector<std::string> { "{ first", "{ second", "{ third" }));
}

TEST_F(ConfigTest, UnopenableTemporaryFileKeepsTheChangePending) {
    // Laid before the Config is built, so the cleanup in its constructor meets them and must leave
    // them holding their names.
    qztest::HoldTemporaryNames(kPath);
    Config config(kPath);
    config.SetInt("A", 1);
    qztest::LogCapture log;
    config.Save();
    // The message names the sixteenth file because that is the last name tried.
    EXPECT_TRUE(log.Contains("error|Could not open \"./quorvane.cfg.json.16.tmp\" to save config: File exists"));
    EXPECT_FALSE(std::filesystem::exists(kPath));

    // Freeing one name in the middle is enough. Nothing is set again, so the value that arrives
    // proves that the failed save kept its change pending.
    std::filesystem::remove(qztest::TemporaryName(kPath, 7));
    config.Save();
    EXPECT_EQ(Config(kPath).GetInt("A", 0), 1);
}

// A save survives a power loss: the text is written beside the file, forced to the
// disk, moved over the file, and the folder's new entry is forced to the disk too.
TEST_F(ConfigTest, SaveWritesFlushesRenamesAndFlushesTheFolder) {
    qztest::RecordingFileLayer layer;
    Config config(kPath);
    config.SetInt("Window.Width", 640);
    config.Save();

    // Loading adds no steps to the record; the list holds those of the one save and nothing else.
    EXPECT_EQ(layer.Steps(),
              (std::vector<std::string> { "create quorvane.cfg.json.tmp", "write quorvane.cfg.json.tmp",
                                          "sync quorvane.cfg.json.tmp", "close quorvane.cfg.json.tmp",
                                          "replace quorvane.cfg.json.tmp quorvane.cfg.json", "sync folder ." }));
    EXPECT_EQ(Config(kPath).GetInt("Window.Width", 0), 640);
}

// Whichever step fails, the previous file stays whole, no temporary file is left, and
// the change stays pending for the next save.
TEST_F(ConfigTest, AFailedStepOfASaveKeepsThePreviousFile) {
    using Fault = qztest::RecordingFileLayer::Fault;
    // Write and Sync share a message, since either way the contents did not reach the disk. The
    // text for Replace stops before the system's reason, which is left unchecked.
    const struct {
        Fault fault;
        const char* message;
    } cases[] = {
        { Fault::Create, "error|Could not open \"./quorvane.cfg.json.tmp\" to save config: Permission denied" },
        { Fault::Write,
          "error|Could not write \"./quorvane.cfg.json.tmp\"; keeping the existing config: No space left on device" },
        { Fault::Sync,
          "error|Could not write \"./quorvane.cfg.json.tmp\"; keeping the existing config: No space left on device" },
        { Fault::Replace, "error|Could not replace config \"./quorvane.cfg.json\": " },
    };
    for (const auto& c : cases) {
        // Puts the old value back, as the round before ended with a successful save of 640.
        WriteFile(kPath, R"({"Window": {"Width": 320}})");
        Config config(kPath);
        config.SetInt("Window.Width", 640);
        {
            // The fault lasts until the end of this block, so the save further down meets a
            // working disk.
            qztest::RecordingFileLayer layer(c.fault);
            qztest::LogCapture log;
            config.Save();
            EXPECT_TRUE(log.Contains(c.message)) << c.message << "\n" << log.Text();
        }
        // The file was laid in compact form, and a save would have indented it, so equal text
        // means it was not rewritten at all.
        EXPECT_EQ(ReadFile(kPath), R"({"Window": {"Width": 320}})") << c.message;
        EXPECT_FALSE(std::filesystem::exists(std::string(kPath) + ".tmp")) << c.message;
        // No setter is called in between: this writes 640 just because the change was still
        // pending.
        config.Save();
        EXPECT_EQ(Config(kPath).GetInt("Window.Width", 0), 640) << c.message;
    }
}

// The notices the configuration hands its handler, in order.
struct Notices {
    std::vector<std::string> told;

    void Listen(Config& config) {
        // The handler keeps a pointer to this object, so the object must stay alive and in place
        // for as long as the configuration may send notices.
        config.SetNoticeHandler([this](const std::string& message) { told.push_back(message); });
    }
};

// The log alone would leave the user wondering where the settings went: the file set
// aside is told once, to a handler set after the file was read.
TEST_F(ConfigTest, AFileSetAsideIsToldOnceToTheHandlerSetLater) {
    WriteFile(kPath, "{ \"Window\": ");
    Config config(kPath);
    Notices notices;
    notices.Listen(config);
    const std::vector<std::filesystem::path> movedAside = MovedAsideFiles();
    ASSERT_EQ(movedAside.size(), 1u);
    // The file was read before a handler existed, so the notice waited and was delivered while the
    // handler was being set.
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_EQ(notices.told[0],
              "The settings file could not be read; the default settings are used.\nquorvane.cfg.json was kept as\n" +
                  movedAside[0].filename().string());

    config.SetInt("Window.Width", 4);
    config.Save();
    // Setting a handler again must not repeat what was already told.
    notices.Listen(config);
    EXPECT_EQ(notices.told.size(), 1u);
}

// A read-only home or a full disk fails every save: told once, however many saves
// fail, and told again only after a save worked in between.
TEST_F(ConfigTest, SavesThatKeepFailingAreToldOnceUntilOneWorks) {
    using Fault = qztest::RecordingFileLayer::Fault;
    Config config(kPath);
    Notices notices;
    notices.Listen(config);
    qztest::RecordingFileLayer layer(Fault::Create);
    qztest::LogCapture log;
    // The log gets an error for each of the three failed saves, but the user gets a single notice.
    for (int value = 1; value <= 3; value++) {
        config.SetInt("Window.Width", value);
        config.Save();
    }
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "Could not open"), 3u) << log.Text();
    ASSERT_EQ(notices.told.size(), 1u);
    EXPECT_EQ(notices.told[0], "The settings could not be saved to quorvane.cfg.json (" +
                                   std::make_error_code(std::errc::permission_denied).message() +
                                   "); the changes last until the program ends.");

    layer.SetFault(Fault::None);
    // Writes the pending value 3. This success is what allows the next failure to be told again,
    // although that one happens at a different step.
    config.Save();
    layer.SetFault(Fault::Replace);
    config.SetInt("Window.Width", 9);
    config.Save();
    EXPECT_EQ(notices.told.size(), 2u);
}

// The handler runs outside the configuration's lock: another thread may use the
// configuration while a notice is being shown.
TEST_F(ConfigTest, TheHandlerRunsOutsideTheLock) {
    Config config(kPath);
    bool otherThreadRead = false;
    config.SetNoticeHandler([&](const std::string&) {
        // Were the lock held during the notice, the new thread would wait for it in GetInt while
        // join waits for the thread, and the test would hang. A separate thread is needed, as a
        // lock that its own thread may take twice would not show the problem. The join also makes
        // the plain bool safe to read afterwards.
        std::thread([&] { otherThreadRead = config.GetInt("Window.Width", 0) == 5; }).join();
    });
    // A failing write is the means to raise a notice from within Save.
    qztest::RecordingFileLayer layer(qztest::RecordingFileLayer::Fault::Write);
    config.SetInt("Window.Width", 5);
    config.Save();
    EXPECT_TRUE(otherThreadRead);
}

} // namespace

}  // namespace config_test
