// Spoiler files written by a real generation and read back, and the reader's refusals.
#include "GenerationFixture.h"

#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoSpoiler.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class SpoilerTest : public GenerationTest {
  protected:
    void TearDown() override {
        CVarClear("gRandoSettings.SpoilerFile");
        CVarClear("gRandoSettings.SpoilerFileIndex");
        GenerationTest::TearDown();
    }

    static void WriteRaw(const std::string& name, const std::string& text) {
        fs::create_directories(Rando_SpoilerDirectory());
        std::ofstream(fs::path(Rando_SpoilerDirectory()) / name, std::ios::binary) << text;
    }

    static std::string ReadRaw(const std::string& name) {
        std::ifstream in(fs::path(Rando_SpoilerDirectory()) / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A small spoiler written by hand: one shuffled check and the unshuffled key.
    static nlohmann::json SmallSpoiler() {
        return nlohmann::json::parse(R"({
            "type": "QUORVANE_RANDO_SPOILER",
            "seed": -123,
            "options": { "RO_LOGIC": 1, "RO_NOT_AN_OPTION": 7 },
            "checks": {
                "RC_UNKNOWN": [0, 1, 12, 3, false, false, false],
                "X": [5, 2, 9, 1, true, false, true]
            },
            "loadout": { "abilities": [10, 19, 6], "items": [15] }
        })");
    }
};

TEST_F(SpoilerTest, WrittenSeedReadsBackToTheSameStates) {
    SaveBuffer* fresh = FreshRecord();
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(fresh));
    const std::string name = Rando_SpoilerFileName(RandoRecord_GetSeedId(*fresh));
    EXPECT_EQ(name, "1136836824.json");
    ASSERT_EQ(Rando_SaveSpoilerFile(name, Rando_WriteSpoilerJson(nlohmann::ordered_json::object())), name);
    const std::string text = ReadRaw(name);
    EXPECT_EQ(text.rfind("{\n    \"type\": \"QUORVANE_RANDO_SPOILER\",\n    \"seed\": 1136836824,\n    \"options\": {", 0), 0u)
        << text.substr(0, 200);

    std::vector<RandoCheckState> generated;
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        generated.push_back(RandoRecord_GetCheck(*fresh, id));
    }
    FreshRecord();
    game.abilities.clear();
    ASSERT_TRUE(Rando_ReadSpoilerJson(Rando_LoadSpoilerFile(name)));
    EXPECT_EQ(RandoRecord_GetSeedId(*record), 1136836824);
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const RandoCheckState read = RandoRecord_GetCheck(*record, id);
        if (!generated[id].shuffled) {
            continue;
        }
        EXPECT_EQ(read.checkId, generated[id].checkId) << id;
        EXPECT_EQ(read.itemId, generated[id].itemId) << id;
        EXPECT_EQ(read.sourceCheckId, generated[id].sourceCheckId) << id;
        EXPECT_TRUE(read.shuffled);
    }
    EXPECT_EQ(RandoRecord_GetOption(*record, RO_SHUFFLE_MOLEHILLS).value, 1);
    EXPECT_EQ(game.abilities[10], 1);
    EXPECT_EQ(game.abilities[19], 1);
}

TEST_F(SpoilerTest, ReadAppliesOptionsLoadoutAndTheUnshuffledState) {
    FreshRecord();
    ASSERT_TRUE(Rando_ReadSpoilerJson(SmallSpoiler()));
    EXPECT_EQ(RandoRecord_GetSeedId(*record), -123);
    EXPECT_EQ(RandoRecord_GetOption(*record, RO_LOGIC).value, 1);
    ASSERT_EQ(Rando_RunState().size(), 2u);
    EXPECT_EQ(Rando_RunState()[0].checkId, 0);
    EXPECT_EQ(Rando_RunState()[1].checkId, 5);
    // The check id comes from the state, not from the member's key.
    EXPECT_STREQ(Rando_RunState()[1].name, Rando_GetCheck(5).name);
    EXPECT_TRUE(RandoRecord_GetCheck(*record, 5).skipped);
    EXPECT_EQ(game.abilities[6], 1);
    EXPECT_EQ(game.itemFills, (std::vector<int32_t> { 15 }));
}

TEST_F(SpoilerTest, InvalidContentIsRefusedWholeAndNothingApplies) {
    struct Case {
        const char* what;
        const char* pointer;
        nlohmann::json value;
    };
    const Case cases[] = {
        { "check id past the table", "/checks/X/0", 1208 },
        { "negative check id", "/checks/X/0", -1 },
        { "unknown item", "/checks/X/1", 13 },
        { "source check past the table", "/checks/X/2", 5000 },
        { "string for a number", "/checks/X/0", "5" },
        { "number for a flag", "/checks/X/4", 1 },
        { "short state", "/checks/X", nlohmann::json::array({ 5, 2, 9 }) },
        { "ability past the loadout", "/loadout/abilities/2", 20 },
        { "item that is no loadout item", "/loadout/items/0", 14 },
        { "option of text", "/options/RO_LOGIC", "one" },
        { "seed of text", "/seed", "x" },
        { "no checks", "/checks", nullptr },
    };
    for (const Case& c : cases) {
        nlohmann::json spoiler = SmallSpoiler();
        spoiler[nlohmann::json::json_pointer(c.pointer)] = c.value;
        FreshRecord();
        const RandoCheckState before = RandoRecord_GetCheck(*record, 5);
        game.itemFills.clear();
        EXPECT_THROW(Rando_ReadSpoilerJson(spoiler), std::runtime_error) << c.what;
        EXPECT_TRUE(Rando_RunState().empty()) << c.what;
        EXPECT_EQ(RandoRecord_GetSeedId(*record), 0) << c.what;
        EXPECT_EQ(RandoRecord_GetCheck(*record, 5).sourceCheckId, before.sourceCheckId) << c.what;
        EXPECT_TRUE(game.itemFills.empty()) << c.what;

        WriteRaw("bad.json", spoiler.dump());
        EXPECT_THROW(Rando_LoadSpoilerFile("bad.json"), std::runtime_error) << c.what;
    }
}

TEST_F(SpoilerTest, TypeMustMatchExactly) {
    nlohmann::json spoiler = SmallSpoiler();
    spoiler["type"] = "QUORVANE_RANDO_SPOILER ";
    FreshRecord();
    EXPECT_FALSE(Rando_ReadSpoilerJson(spoiler));
    WriteRaw("blank.json", spoiler.dump());
    try {
        Rando_LoadSpoilerFile("blank.json");
        ADD_FAILURE() << "a wrong type loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Spoiler file is not a valid spoiler file");
    }
}

TEST_F(SpoilerTest, MissingFileIsNullAndBadTextThrows) {
    EXPECT_TRUE(Rando_LoadSpoilerFile("none.json").is_null());
    WriteRaw("broken.json", "{\"type\": ");
    EXPECT_ANY_THROW(Rando_LoadSpoilerFile("broken.json"));
    WriteRaw("huge.json", std::string(kRandoSpoilerMaxBytes + 1, ' '));
    EXPECT_THROW(Rando_LoadSpoilerFile("huge.json"), std::runtime_error);
}

TEST_F(SpoilerTest, OnlyPlainFileNamesAreUsed) {
    WriteRaw("inside.json", SmallSpoiler().dump());
    for (const char* name : { "", ".", "..", "../inside.json", "sub/inside.json", "sub\\inside.json", "/tmp/x.json",
                              "C:x.json" }) {
        EXPECT_FALSE(Rando_IsPlainSpoilerName(name)) << name;
        EXPECT_THROW(Rando_LoadSpoilerFile(name), std::runtime_error) << name;
        EXPECT_EQ(Rando_SaveSpoilerFile(name, nlohmann::ordered_json::object()), "") << name;
    }
    EXPECT_TRUE(Rando_IsPlainSpoilerName("inside.json"));
    EXPECT_FALSE(Rando_LoadSpoilerFile("inside.json").is_null());
}

TEST_F(SpoilerTest, AnotherSeedsFileOfTheSameNameIsKept) {
    EXPECT_EQ(Rando_SpoilerFileName(-123), "123.json");
    EXPECT_EQ(Rando_SpoilerFileName(456), "456.json");
    nlohmann::ordered_json negative = { { "type", kRandoSpoilerType }, { "seed", -123 } };
    nlohmann::ordered_json positive = { { "type", kRandoSpoilerType }, { "seed", 123 } };
    ASSERT_EQ(Rando_SaveSpoilerFile("123.json", negative), "123.json");
    EXPECT_EQ(Rando_SaveSpoilerFile("123.json", positive), "123_2.json");
    EXPECT_NE(ReadRaw("123.json").find("-123"), std::string::npos);
    // The same seed again replaces its own file.
    EXPECT_EQ(Rando_SaveSpoilerFile("123.json", negative), "123.json");
    EXPECT_EQ(Rando_SaveSpoilerFile("123.json", positive), "123_2.json");
    EXPECT_FALSE(fs::exists(fs::path(Rando_SpoilerDirectory()) / "123.json.tmp"));
}

TEST_F(SpoilerTest, ListingFollowsTheChosenFile) {
    WriteRaw("a.json", "{}");
    CVarSetString("gRandoSettings.SpoilerFile", "a.json");
    Rando_ListSpoilerFiles();
    const std::vector<std::string> files = Rando_SpoilerFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files[0], "Generate New Seed");
    const int32_t index = CVarGetInteger("gRandoSettings.SpoilerFileIndex", -1);
    ASSERT_GT(index, 0);
    EXPECT_EQ(files[index], "a.json");

    fs::remove(fs::path(Rando_SpoilerDirectory()) / "a.json");
    Rando_ListSpoilerFiles();
    EXPECT_EQ(CVarGetInteger("gRandoSettings.SpoilerFileIndex", -1), 0);
    EXPECT_STREQ(CVarGetString("gRandoSettings.SpoilerFile", "x"), "");
}

} // namespace
