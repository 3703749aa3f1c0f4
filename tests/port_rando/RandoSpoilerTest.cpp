// Spoiler files written by a real generation and read back, and the reader's refusals.
#include "GenerationFixture.h"

#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoSpoiler.h"

#include "support/LogCapture.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>

namespace rando_spoiler_test {

namespace fs = std::filesystem;

namespace {

// Adds spoiler files and a small hand-made spoiler to the generation fixture. The two spoiler
// settings are cleared after each test because the listing test changes them.
class SpoilerTest : public GenerationTest {
  protected:
    void TearDown() override {
        CVarClear("gRandoSettings.SpoilerFile");
        CVarClear("gRandoSettings.SpoilerFileIndex");
        GenerationTest::TearDown();
    }

    // Writes the bytes as given, past the spoiler writer and its checks, so a test can plant text
    // the writer would not produce.
    static void WriteRaw(const std::string& name, const std::string& text) {
        fs::create_directories(Rando_SpoilerDirectory());
        std::ofstream(fs::path(Rando_SpoilerDirectory()) / name, std::ios::binary) << text;
    }

    // A file that cannot be opened reads as an empty string, so comparing the content also shows
    // whether the file is still there.
    static std::string ReadRaw(const std::string& name) {
        std::ifstream in(fs::path(Rando_SpoilerDirectory()) / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The checks of the secret items, the only kind the small spoiler shuffles.
    static std::vector<int32_t> SecretChecks() {
        // The ids come in table order, and tests use that order to name the first, second and
        // third secret check. There are seven, as the faults expected below count them.
        std::vector<int32_t> ids;
        for (const RandoCheck& check : Rando_CheckTable()) {
            if (check.kind == RIK_SNJ_ITEM) {
                ids.push_back(check.id);
            }
        }
        return ids;
    }

    // A check state holding source's own item.
    static nlohmann::json Holding(int32_t check, int32_t source) {
        // Item and sub id are both taken from the source's table row, so the state agrees with
        // itself wherever it is placed. The last three fields say shuffled, not obtained, not
        // skipped.
        const RandoCheck& from = Rando_GetCheck(source);
        return nlohmann::json::array(
            { check, Rando_GetItemForObject(from.objectId), source, from.subId, true, false, false });
    }

    static std::string NameOf(int32_t check) { return Rando_GetCheck(check).name; }

    // The first note play cannot find.
    static int32_t LostNote() {
        for (const RandoCheck& check : Rando_CheckTable()) {
            if (check.kind == RIK_NOTE && !Rando_CheckIsFoundInPlay(check.id)) {
                return check.id;
            }
        }
        return RC_UNKNOWN;
    }

    // A small spoiler written by hand: the secret items alone shuffled, each moved one
    // check on, and the unshuffled check 0.
    static nlohmann::json SmallSpoiler() {
        // Only the secret items' switch is on. RO_NOT_AN_OPTION is in no table, and the spoiler is
        // read all the same.
        nlohmann::json spoiler = nlohmann::json::parse(R"({
            "type": "QUORVANE_RANDO_SPOILER",
            "seed": -123,
            "options": { "RO_LOGIC": 1, "RO_NOT_AN_OPTION": 7, "RO_SHUFFLE_EMPTY_HONEYCOMBS": 0,
                         "RO_SHUFFLE_PLINKETS": 0, "RO_SHUFFLE_WIMBITS": 0, "RO_SHUFFLE_MOLEHILLS": 0,
                         "RO_SHUFFLE_ZORBLE_TOKENS": 0, "RO_SHUFFLE_MUSIC_NOTES": 0, "RO_SHUFFLE_STOP_N_JUBB": 1 },
            "checks": { "RC_UNKNOWN": [0, 1, 12, 3, false, false, false] },
            "loadout": { "abilities": [10, 19, 6], "items": [15] }
        })");
        const std::vector<int32_t> secrets = SecretChecks();
        for (size_t i = 0; i < secrets.size(); i++) {
            // The modulo makes the last check hold the first one's item: of seven, check 0 holds
            // the item of 1 and check 6 that of 0. Each item therefore appears exactly once, as
            // the reader demands.
            spoiler["checks"][NameOf(secrets[i])] = Holding(secrets[i], secrets[(i + 1) % secrets.size()]);
        }
        return spoiler;
    }
};

TEST_F(SpoilerTest, WrittenSeedReadsBackToTheSameStates) {
    SaveBuffer* fresh = FreshRecord();
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(fresh));
    const std::string name = Rando_SpoilerFileName(RandoRecord_GetSeedId(*fresh));
    EXPECT_EQ(name, "1136836824.json");
    ASSERT_EQ(Rando_SaveSpoilerFile(name, Rando_WriteSpoilerJson(nlohmann::ordered_json::object())), name);
    const std::string text = ReadRaw(name);
    // Searching backwards from position 0 can match only at the start, so this pins the indent of
    // four and the order type, seed, options.
    EXPECT_EQ(text.rfind("{\n    \"type\": \"QUORVANE_RANDO_SPOILER\",\n    \"seed\": 1136836824,\n    \"options\": {", 0), 0u)
        << text.substr(0, 200);
    // Only the seed's checks are listed: those play cannot find keep their own items.
    const nlohmann::json written = nlohmann::json::parse(text);
    // The one extra state is RC_UNKNOWN's.
    EXPECT_EQ(written["checks"].size(), static_cast<size_t>(ChecksFoundInPlay()) + 1);
    for (const auto& [key, state] : written["checks"].items()) {
        EXPECT_TRUE(key == "RC_UNKNOWN" || Rando_CheckIsFoundInPlay(state[0].get<int32_t>())) << key;
    }

    // The states are copied out before FreshRecord is called again, so the comparison does not
    // depend on what becomes of the first record.
    std::vector<RandoCheckState> generated;
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        generated.push_back(RandoRecord_GetCheck(*fresh, id));
    }
    FreshRecord();
    // Emptied so that the abilities found at the end can only come from the spoiler's loadout.
    game.abilities.clear();
    ASSERT_TRUE(Rando_ReadSpoilerJson(Rando_LoadSpoilerFile(name)));
    EXPECT_EQ(RandoRecord_GetSeedId(*record), 1136836824);
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const RandoCheckState read = RandoRecord_GetCheck(*record, id);
        // Only the shuffled states are compared here. The test after this one compares the others
        // too.
        if (!generated[id].shuffled) {
            continue;
        }
        EXPECT_EQ(read.checkId, generated[id].checkId) << id;
        EXPECT_EQ(read.itemId, generated[id].itemId) << id;
        EXPECT_EQ(read.sourceCheckId, generated[id].sourceCheckId) << id;
        EXPECT_TRUE(read.shuffled);
    }
    EXPECT_EQ(RandoRecord_GetOption(*record, RO_SHUFFLE_MOLEHILLS).value, 1);
    // Abilities 10 and 19 are in the loadout without any loadout setting being made in this test.
    EXPECT_EQ(game.abilities[10], 1);
    EXPECT_EQ(game.abilities[19], 1);
}

// A spoiler read into a new file's record, as the file load hands it over, gives back
// the record the seed was made into: every check state, unshuffled ones and check 0's
// among them, the options and the seed id.
TEST_F(SpoilerTest, ASpoilerLoadsBackIntoExactlyTheRecordItWasWrittenFrom) {
    // One way to make a seed: options apply on top of every shuffle being on, and loadout names a
    // setting to switch on or is null.
    struct Setting {
        const char* name;
        // The value for RO_LOGIC: 0 places items with logic, 1 without.
        int32_t logic;
        std::vector<std::pair<RandoOptionId, int32_t>> options;
        const char* loadout;
    };
    const Setting settings[] = {
        { "every shuffle", 0, {}, nullptr },
        { "notes and secret items left where they lie", 0,
          { { RO_SHUFFLE_MUSIC_NOTES, 0 }, { RO_SHUFFLE_STOP_N_JUBB, 0 } }, nullptr },
        { "molehills with Claw Swipe in the loadout", 0, {}, "gRandoSettings.Loadout.Abilities.ClawSwipe" },
        { "no logic", 1, { { RO_SHUFFLE_MUSIC_NOTES, 0 } }, nullptr },
        { "plinkets alone", 0,
          { { RO_SHUFFLE_WIMBITS, 0 }, { RO_SHUFFLE_MOLEHILLS, 0 }, { RO_SHUFFLE_ZORBLE_TOKENS, 0 },
            { RO_SHUFFLE_MUSIC_NOTES, 0 }, { RO_SHUFFLE_EMPTY_HONEYCOMBS, 0 }, { RO_SHUFFLE_STOP_N_JUBB, 0 } },
          nullptr },
    };
    for (const Setting& setting : settings) {
        SCOPED_TRACE(setting.name);
        // All shuffles go back on first, because the previous setting may have turned some off.
        SetShuffles(1);
        SetOption(RO_LOGIC, setting.logic);
        for (const auto& [option, value] : setting.options) {
            SetOption(option, value);
        }
        if (setting.loadout != nullptr) {
            CVarSetInteger(setting.loadout, 1);
        }
        // The run state is global and still holds the seed read in the previous pass.
        Rando_RunState().clear();
        ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
        // A copy by value, since record is made fresh before the spoiler is read into it.
        const SaveBuffer written = *record;
        // Going through text and back gives the reader what it would get from a file, and turns
        // the ordered object into a plain one.
        const nlohmann::json spoiler =
            nlohmann::json::parse(Rando_WriteSpoilerJson(nlohmann::ordered_json::object()).dump());
        // Cleared before the read, so the reader has only the spoiler to learn the loadout from,
        // and the next setting starts without it.
        if (setting.loadout != nullptr) {
            CVarClear(setting.loadout);
        }

        FreshRecord();
        ASSERT_TRUE(Rando_ReadSpoilerJson(spoiler));
        EXPECT_EQ(RandoRecord_GetSeedId(*record), RandoRecord_GetSeedId(written));
        for (int32_t id = 0; id < kRandoCheckCount; id++) {
            const RandoCheckState was = RandoRecord_GetCheck(written, id);
            const RandoCheckState read = RandoRecord_GetCheck(*record, id);
            // The unshuffled states must match as well, although the file lists only the seed's
            // checks and RC_UNKNOWN. The reader has to leave the rest as a new record has them.
            EXPECT_EQ(std::tie(read.checkId, read.itemId, read.sourceCheckId, read.sourceSubId, read.shuffled,
                               read.obtained, read.skipped),
                      std::tie(was.checkId, was.itemId, was.sourceCheckId, was.sourceSubId, was.shuffled, was.obtained,
                               was.skipped))
                << "check " << id;
        }
        for (int32_t option = 0; option < kRandoOptionCount; option++) {
            EXPECT_EQ(RandoRecord_GetOption(*record, option).value, RandoRecord_GetOption(written, option).value)
                << Rando_GetOption(option).name;
        }
    }
}

TEST_F(SpoilerTest, ReadAppliesOptionsLoadoutAndTheUnshuffledState) {
    FreshRecord();
    ASSERT_TRUE(Rando_ReadSpoilerJson(SmallSpoiler()));
    EXPECT_EQ(RandoRecord_GetSeedId(*record), -123);
    EXPECT_EQ(RandoRecord_GetOption(*record, RO_LOGIC).value, 1);
    const int32_t first = SecretChecks().at(0);
    // The secret checks and the one unshuffled state of check 0, which is counted on its own
    // below.
    ASSERT_EQ(Rando_RunState().size(), SecretChecks().size() + 1);
    EXPECT_EQ(std::count_if(Rando_RunState().begin(), Rando_RunState().end(),
                            [](const RandoCheckState& state) { return state.checkId == 0; }),
              1);
    // The file's states carry no name field, so the names in the run state have to come from the
    // check table.
    for (const RandoCheckState& state : Rando_RunState()) {
        EXPECT_STREQ(state.name, Rando_GetCheck(state.checkId).name);
    }
    // The rotation in SmallSpoiler gives the first check the second one's item.
    EXPECT_EQ(RandoRecord_GetCheck(*record, first).sourceCheckId, SecretChecks().at(1));
    EXPECT_EQ(game.abilities[6], 1);
    EXPECT_EQ(game.itemFills, (std::vector<int32_t> { 15 }));
}

TEST_F(SpoilerTest, InvalidContentIsRefusedWholeAndNothingApplies) {
    // One change to a good spoiler: pointer is the JSON pointer of the value to replace, value is
    // what goes there.
    struct Case {
        const char* what;
        std::string pointer;
        nlohmann::json value;
    };
    const std::string first = "/checks/" + NameOf(SecretChecks().at(0));
    // Within a state, /0 is the check, /1 the item, /2 the source, /4 shuffled, /5 obtained and /6
    // skipped. 2147483648 is one more than a signed 32-bit number holds and -2147483649 one less.
    // The loadout case turns the third ability, 6, into 20.
    const Case cases[] = {
        { "check id past the table", first + "/0", 1208 },
        { "negative check id", first + "/0", -1 },
        { "unknown item", first + "/1", 13 },
        { "source check past the table", first + "/2", 5000 },
        { "string for a number", first + "/0", "5" },
        { "number for a flag", first + "/4", 1 },
        { "short state", first, nlohmann::json::array({ 5, 2, 9 }) },
        { "ability past the loadout", "/loadout/abilities/2", 20 },
        { "item that is no loadout item", "/loadout/items/0", 14 },
        { "option of text", "/options/RO_LOGIC", "one" },
        { "seed of text", "/seed", "x" },
        { "seed past the signed 32-bit range", "/seed", 2147483648LL },
        { "seed below it", "/seed", -2147483649LL },
        { "option past the switch's values", "/options/RO_SHUFFLE_WIMBITS", 7 },
        { "logic of every bit", "/options/RO_LOGIC", 4294967295LL },
        { "negative option", "/options/RO_SHUFFLE_STOP_N_JUBB", -1 },
        { "a check already obtained", first + "/5", true },
        { "a check already skipped", first + "/6", true },
        { "no checks", "/checks", nullptr },
    };
    for (const Case& c : cases) {
        nlohmann::json spoiler = SmallSpoiler();
        spoiler[nlohmann::json::json_pointer(c.pointer)] = c.value;
        FreshRecord();
        // Taken before the read, so the check below can tell that the refused file did not reach
        // the record.
        const RandoCheckState before = RandoRecord_GetCheck(*record, SecretChecks().at(0));
        game.itemFills.clear();
        EXPECT_THROW(Rando_ReadSpoilerJson(spoiler), std::runtime_error) << c.what;
        // The fault may sit anywhere in the file, so nothing read ahead of it may have been
        // applied: no run state, seed id, check or item.
        EXPECT_TRUE(Rando_RunState().empty()) << c.what;
        EXPECT_EQ(RandoRecord_GetSeedId(*record), 0) << c.what;
        EXPECT_EQ(RandoRecord_GetCheck(*record, SecretChecks().at(0)).sourceCheckId, before.sourceCheckId) << c.what;
        EXPECT_TRUE(game.itemFills.empty()) << c.what;

        // The loader judges the content too, so a bad file is refused before a caller gets any
        // JSON from it.
        WriteRaw("bad.json", spoiler.dump());
        EXPECT_THROW(Rando_LoadSpoilerFile("bad.json"), std::runtime_error) << c.what;
    }
}

// A file whose states do not make up the seed's placement is refused with one line
// naming the fault, and the slot and the run state keep what they had.
TEST_F(SpoilerTest, APlacementTheSeedCannotHaveIsRefusedWithItsFault) {
    const std::vector<int32_t> secrets = SecretChecks();
    const std::string first = NameOf(secrets[0]);
    const std::string second = NameOf(secrets[1]);
    const std::string third = NameOf(secrets[2]);
    const std::string token = NameOf(RC_VQS_ZORBLE_TOKEN_BEHIND_WARBO);
    // edit damages a good spoiler, and fault is a part of the message that must name the damage.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> edit;
        std::string fault;
    };
    // In the small spoiler the second check already holds the third one's item. Giving that item
    // to the first check as well puts it on two checks, and the fault names the item's own check,
    // the third.
    const Case cases[] = {
        { "a pooled check left out", [&](nlohmann::json& s) { s["checks"].erase(second); },
          "lacks 1 of the seed's 7 checks, " + second + " first" },
        { "no checks at all", [](nlohmann::json& s) { s["checks"] = nlohmann::json::object(); },
          "lacks 7 of the seed's 7 checks" },
        { "one item on two checks", [&](nlohmann::json& s) { s["checks"][first] = Holding(secrets[0], secrets[2]); },
          "puts the item of " + third + " on two checks" },
        { "a check twice under another key", [&](nlohmann::json& s) { s["checks"]["Y"] = s["checks"][second]; },
          "check state Y holds the state of " + second },
        { "two check keys swapped", [&](nlohmann::json& s) { std::swap(s["checks"][second], s["checks"][third]); },
          // Keys are read in order: the first of the two is named.
          "check state " + std::min(second, third) + " holds the state of " + std::max(second, third) },
        { "a check the options leave unshuffled",
          [&](nlohmann::json& s) {
              // The token lies at its own check with its own item, so the only thing wrong is that
              // the options do not shuffle tokens.
              s["checks"][token] = Holding(RC_VQS_ZORBLE_TOKEN_BEHIND_WARBO, RC_VQS_ZORBLE_TOKEN_BEHIND_WARBO);
          },
          "which the seed's options leave unshuffled" },
        { "a note play cannot find, with notes shuffled",
          [&](nlohmann::json& s) {
              // With notes on, the option is no longer the reason to refuse. The other notes are
              // absent from the file too, yet the fault has to name the note that play cannot
              // find.
              s["options"]["RO_SHUFFLE_MUSIC_NOTES"] = 1;
              s["checks"][NameOf(LostNote())] = Holding(LostNote(), LostNote());
          },
          NameOf(LostNote()) + ", which play cannot find and no seed shuffles" },
        { "an item that is not its source's", [&](nlohmann::json& s) { s["checks"][first][3] = 999; },
          "holds an item that does not match its source" },
        { "a zorble token placed among the secret items",
          [&](nlohmann::json& s) { s["checks"][first] = Holding(secrets[0], RC_VQS_ZORBLE_TOKEN_BEHIND_WARBO); },
          "which is not in its pool" },
        { "a second unshuffled state", [](nlohmann::json& s) { s["checks"]["W"] = s["checks"]["RC_UNKNOWN"]; },
          "check state W holds the state of RC_UNKNOWN" },
    };
    for (const Case& c : cases) {
        nlohmann::json spoiler = SmallSpoiler();
        c.edit(spoiler);
        FreshRecord();
        // The seed id 77 and a run state of one entry are values the spoiler would replace, so
        // finding them afterwards shows that nothing was applied.
        RandoRecord_SetSeedId(*record, 77);
        Rando_RunState().assign(1, RandoRecord_GetCheck(*record, 1));
        try {
            Rando_ReadSpoilerJson(spoiler);
            // Reached only if the reader took the file without throwing.
            ADD_FAILURE() << c.what << ": read";
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            EXPECT_EQ(text.rfind("Spoiler file is not a valid spoiler file: ", 0), 0u) << text;
            EXPECT_NE(text.find(c.fault), std::string::npos) << c.what << ": " << text;
            // The fault must fit on one log line.
            EXPECT_EQ(text.find('\n'), std::string::npos) << text;
        }
        EXPECT_EQ(RandoRecord_GetSeedId(*record), 77) << c.what;
        EXPECT_EQ(Rando_RunState().size(), 1u) << c.what;
        // The spoiler holds this check as shuffled in most cases, while the fresh record does not.
        EXPECT_FALSE(RandoRecord_GetCheck(*record, secrets[1]).shuffled) << c.what;

        // The same fault must stop the file at loading, before any slot is involved.
        WriteRaw("placement.json", spoiler.dump());
        EXPECT_THROW(Rando_LoadSpoilerFile("placement.json"), std::runtime_error) << c.what;
    }
    // Takes the planted entry out of the global run state.
    Rando_RunState().clear();
}

// A seed's molehill pool leaves out the loadout's abilities, and a spoiler without
// options is judged by the options the slot holds.
TEST_F(SpoilerTest, LoadoutMolehillsMayBeLeftOutAndMissingOptionsComeFromTheSlot) {
    // The setting is on only while the seed is generated. From then on the spoiler's own loadout
    // is the only record of it.
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Eggs", 1);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    nlohmann::json spoiler = nlohmann::json::parse(Rando_WriteSpoilerJson(nlohmann::ordered_json::object()).dump());
    CVarClear("gRandoSettings.Loadout.Abilities.Eggs");
    // Molehill 6 teaches what the loadout already gives, so the seed has no check for it and the
    // spoiler may lack it. An empty fault means the spoiler is valid.
    EXPECT_FALSE(spoiler["checks"].contains(Rando_GetCheck(Rando_GetCheckForMolehill(6)).name));
    EXPECT_EQ(Rando_SpoilerFault(spoiler), "");

    // Without ability 6 in the loadout nothing excuses the absent molehill, and the same checks
    // now fall one short.
    spoiler["loadout"]["abilities"] = nlohmann::json::array({ 10, 19 });
    const std::string lacking = "lacks 1 of the seed's " + std::to_string(ChecksFoundInPlay()) + " checks";
    EXPECT_NE(Rando_SpoilerFault(spoiler).find(lacking), std::string::npos)
        << Rando_SpoilerFault(spoiler);

    spoiler.erase("options");
    // The loadout is made whole again, so the absent options are the only difference from the
    // valid spoiler.
    spoiler["loadout"]["abilities"] = nlohmann::json::array({ 10, 19, 6 });
    FreshRecord();
    EXPECT_EQ(Rando_SpoilerFault(spoiler), "") << "every shuffle is on in the slot";
    // With notes unshuffled in the slot, the notes' checks and items are out of place.
    RandoRecord_SetOption(*record, RO_SHUFFLE_MUSIC_NOTES, { "RO_SHUFFLE_MUSIC_NOTES", 0 });
    EXPECT_NE(Rando_SpoilerFault(spoiler), "");
}

// A seed made without logic is a permutation that may move RC_UNKNOWN's empty entry
// onto a check; its spoiler reads back.
TEST_F(SpoilerTest, ASeedWithoutLogicReadsBack) {
    // The value 1 turns logic off.
    SetOption(RO_LOGIC, 1);
    SetOption(RO_SHUFFLE_MUSIC_NOTES, 0);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    const nlohmann::json spoiler =
        nlohmann::json::parse(Rando_WriteSpoilerJson(nlohmann::ordered_json::object()).dump());
    FreshRecord();
    // The fault is asked for first, so that a failure prints the reason and not just a throw from
    // the read.
    EXPECT_EQ(Rando_SpoilerFault(spoiler), "");
    EXPECT_TRUE(Rando_ReadSpoilerJson(spoiler));
}

// A seed starts with nothing collected and nothing skipped.
TEST_F(SpoilerTest, EveryCheckObtainedOrSkippedIsRefusedWithOneLine) {
    // The number is the field's position in a state: 5 is obtained, 6 is skipped.
    const std::pair<int, const char*> marks[] = {
        { 5, "is marked obtained, but a seed starts with nothing collected" },
        { 6, "is marked skipped, but a seed starts with nothing skipped" },
    };
    for (const auto& [field, refusal] : marks) {
        nlohmann::json spoiler = SmallSpoiler();
        // Every state is marked, RC_UNKNOWN's included, and still the fault is a single line and
        // not one for each check.
        for (auto& [key, state] : spoiler["checks"].items()) {
            state[field] = true;
        }
        const std::string fault = Rando_SpoilerFault(spoiler);
        EXPECT_NE(fault.find(refusal), std::string::npos) << fault;
        EXPECT_EQ(fault.find('\n'), std::string::npos) << fault;
    }
}

// The parse would keep the last of two equal keys; the file is refused instead.
TEST_F(SpoilerTest, AKeyTwiceInOneObjectIsRefused) {
    nlohmann::json spoiler = SmallSpoiler();
    // An option no table has, named as a check is: the same key in two objects.
    spoiler["options"][NameOf(SecretChecks().at(0))] = 0;
    const std::string text = spoiler.dump();
    // Each prefix replaces the opening brace of the text, which substr(1) cuts off. The result is
    // one object with the key at its start and again at its usual place.
    const std::pair<std::string, std::string> repeats[] = {
        { "{\"type\": \"QUORVANE_RANDO_SPOILER\",", "type" },
        { "{\"seed\": 5,", "seed" },
    };
    for (const auto& [prefix, key] : repeats) {
        WriteRaw("twice.json", prefix + text.substr(1));
        try {
            Rando_LoadSpoilerFile("twice.json");
            ADD_FAILURE() << key << " twice loaded";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Spoiler file is not a valid spoiler file: the key \"" + key + "\" appears twice in one object");
        }
    }
    // Here the check's name stands once among the options and once among the checks. Repeats count
    // within one object only.
    WriteRaw("once.json", text);
    EXPECT_FALSE(Rando_LoadSpoilerFile("once.json").is_null()) << "the same key in two objects is no repeat";
}

TEST_F(SpoilerTest, NamesFromTheFileReachTheFaultEscaped) {
    nlohmann::json spoiler = SmallSpoiler();
    // The key holds a newline and the byte 0x1B, and its value has two fields where seven are
    // needed, so the fault must quote the key.
    spoiler["checks"]["Q\n[Rando] forged\x1b[2J"] = nlohmann::json::array({ 1, 2 });
    // The control characters arrive spelled out, the newline as a backslash and n and the other
    // byte as \x1B, which keeps the fault on one line.
    EXPECT_EQ(Rando_SpoilerFault(spoiler),
              "check state Q\\n[Rando] forged\\x1B[2J is not [check, item, source, sub id, shuffled, obtained, skipped]");
    spoiler = SmallSpoiler();
    spoiler["options"]["RO\rX"] = "text";
    EXPECT_EQ(Rando_SpoilerFault(spoiler), "option RO\\rX is not a 32-bit number");
}

// The reader refuses text nested past the format's depth before parsing it: a file of
// two million brackets would otherwise hold the game thread for seconds. Brackets in
// strings do not count.
TEST_F(SpoilerTest, DeepNestingIsRefusedBeforeTheParse) {
    // The brackets are balanced, so the nesting is the only thing the message can be about.
    WriteRaw("deep.json", std::string(2'000'000, '[') + std::string(2'000'000, ']'));
    try {
        Rando_LoadSpoilerFile("deep.json");
        ADD_FAILURE() << "deep text loaded";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Spoiler file nests deeper than 8 levels");
    }
    nlohmann::json spoiler = SmallSpoiler();
    // The key holds more than eight opening brackets that never close, along with a quote and a
    // backslash. The depth count must follow the escapes to know where the string ends.
    spoiler["options"]["\"[[[[[[[[[[{{{{{{{{{{\\"] = 0;
    WriteRaw("brackets.json", spoiler.dump());
    EXPECT_FALSE(Rando_LoadSpoilerFile("brackets.json").is_null());
    // Nine levels are one more than allowed. The eight below pass the depth check and are refused
    // later, with another message, for being an array.
    WriteRaw("nine.json", "[[[[[[[[[1]]]]]]]]]");
    EXPECT_THROW(Rando_LoadSpoilerFile("nine.json"), std::runtime_error);
    WriteRaw("eight.json", "[[[[[[[[1]]]]]]]]");
    try {
        Rando_LoadSpoilerFile("eight.json");
        ADD_FAILURE() << "an array loaded as a spoiler";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Spoiler file is not a valid spoiler file") << "parsed, then refused";
    }
}

// A chosen path that is no regular file is refused with one line naming why, and never
// opened: a pipe would block the game thread, a device would not end, and a link may
// lead out of the home.
TEST_F(SpoilerTest, APathThatIsNoRegularFileIsRefusedWithOneLine) {
    const fs::path folder = Rando_SpoilerDirectory();
    // A folder with a spoiler's name. Creating it also creates the spoiler folder that the pipe
    // and the link need.
    fs::create_directories(folder / "folder.json");
    // Nothing ever writes to this pipe, so a loader that opened it for reading would wait without
    // end and the test would hang.
    ASSERT_EQ(mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder / "zero.json");
    struct Case {
        const char* name;
        const char* line;
    };
    for (const Case& c : {
             Case { "missing.json", "[Rando] Spoiler log missing.json didn't load: there is no such file" },
             Case { "folder.json", "[Rando] Spoiler log folder.json didn't load: it is not a regular file" },
             Case { "pipe.json", "[Rando] Spoiler log pipe.json didn't load: it is not a regular file" },
             Case { "zero.json", "[Rando] Spoiler log zero.json didn't load: it is a link, which is not followed" },
         }) {
        qztest::LogCapture log;
        // These paths give null and a log line, where a regular file with bad content throws.
        EXPECT_TRUE(Rando_LoadSpoilerFile(c.name).is_null()) << c.name;
        // The whole log is compared, so any second line would fail the case too.
        EXPECT_EQ(log.Texts(), std::vector<std::string> { c.line });
    }
}

TEST_F(SpoilerTest, TypeMustMatchExactly) {
    nlohmann::json spoiler = SmallSpoiler();
    // The space at the end is the only difference from the right type.
    spoiler["type"] = "QUORVANE_RANDO_SPOILER ";
    FreshRecord();
    // A wrong type makes the reader return false, while the file loader below throws for the same
    // content.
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
    // Any exception will do here, as the parser may throw a type of its own.
    EXPECT_ANY_THROW(Rando_LoadSpoilerFile("broken.json"));
    // One byte more than the limit.
    WriteRaw("huge.json", std::string(kRandoSpoilerMaxBytes + 1, ' '));
    EXPECT_THROW(Rando_LoadSpoilerFile("huge.json"), std::runtime_error);
}

TEST_F(SpoilerTest, OnlyPlainFileNamesAreUsed) {
    // The file exists under its plain name, and the end of the test loads it, so the names before
    // that fail for their form.
    WriteRaw("inside.json", SmallSpoiler().dump());
    for (const char* name : { "", ".", "..", "../inside.json", "sub/inside.json", "sub\\inside.json", "/tmp/x.json",
                              "C:x.json" }) {
        EXPECT_FALSE(Rando_IsPlainSpoilerName(name)) << name;
        // A file that is merely absent gives null, so the throw shows that the name itself was
        // refused.
        EXPECT_THROW(Rando_LoadSpoilerFile(name), std::runtime_error) << name;
        // An empty returned name means that nothing was saved.
        EXPECT_EQ(Rando_SaveSpoilerFile(name, nlohmann::ordered_json::object()), "") << name;
    }
    EXPECT_TRUE(Rando_IsPlainSpoilerName("inside.json"));
    EXPECT_FALSE(Rando_LoadSpoilerFile("inside.json").is_null());
}

TEST_F(SpoilerTest, AnotherSeedsFileOfTheSameNameIsKept) {
    // The name drops the sign, so the seeds -123 and 123 both ask for 123.json.
    EXPECT_EQ(Rando_SpoilerFileName(-123), "123.json");
    EXPECT_EQ(Rando_SpoilerFileName(456), "456.json");
    nlohmann::ordered_json negative = { { "type", kRandoSpoilerType }, { "seed", -123 } };
    nlohmann::ordered_json positive = { { "type", kRandoSpoilerType }, { "seed", 123 } };
    ASSERT_EQ(Rando_SaveSpoilerFile("123.json", negative), "123.json");
    // The file there holds another seed, so this one goes to the next name, 123_2.json, and the
    // caller learns the name from the return value.
    EXPECT_EQ(Rando_SaveSpoilerFile("123.json", positive), "123_2.json");
    EXPECT_NE(ReadRaw("123.json").find("-123"), std::string::npos);
    // The same seed again replaces its own file.
    EXPECT_EQ(Rando_SaveSpoilerFile("123.json", negative), "123.json");
    // The positive seed finds its own file under the second name and replaces it, so repeated
    // saves do not climb to 123_3.json.
    EXPECT_EQ(Rando_SaveSpoilerFile("123.json", positive), "123_2.json");
    // The text goes to a temporary file that is then moved into place, and nothing of it may
    // remain.
    EXPECT_FALSE(fs::exists(fs::path(Rando_SpoilerDirectory()) / "123.json.tmp"));
}

TEST_F(SpoilerTest, ListingFollowsTheChosenFile) {
    // The listing goes by name: an empty object is no valid spoiler, yet it is offered.
    WriteRaw("a.json", "{}");
    CVarSetString("gRandoSettings.SpoilerFile", "a.json");
    Rando_ListSpoilerFiles();
    const std::vector<std::string> files = Rando_SpoilerFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(files[0], "Generate New Seed");
    const int32_t index = CVarGetInteger("gRandoSettings.SpoilerFileIndex", -1);
    // Index 0 is the entry for a new seed, so a chosen file must lie above it.
    ASSERT_GT(index, 0);
    EXPECT_EQ(files[index], "a.json");

    fs::remove(fs::path(Rando_SpoilerDirectory()) / "a.json");
    Rando_ListSpoilerFiles();
    // When the chosen file is gone, the choice falls back to the new-seed entry and the stored
    // name is emptied, so index and name stay in step.
    EXPECT_EQ(CVarGetInteger("gRandoSettings.SpoilerFileIndex", -1), 0);
    EXPECT_STREQ(CVarGetString("gRandoSettings.SpoilerFile", "x"), "");
}

// A spoiler save cut before its move leaves its temporary file: the chooser offers only
// what a spoiler is written as, "*.json", and the next start removes the leftovers of
// the names seeds are written under, nothing else.
TEST_F(SpoilerTest, TheChooserOffersNoLeftoverAndStartUpRemovesOnlyTheSeedsOwn) {
    // These sit on the edges of what counts as a seed's leftover: a temporary number up to 16 and
    // a name suffix from 2 to 100.
    const std::vector<std::string> own = { "5.json.tmp", "5.json.16.tmp", "5_2.json.3.tmp", "5_100.json.tmp" };
    // Each of these just misses the pattern: no seed number for a name, temporary number 17,
    // suffix 1 or 101, a leading zero, a letter in front, or another ending.
    const std::vector<std::string> players = { "probe.json.3.tmp", "notes.tmp",     "5.json.17.tmp", "5_1.json.tmp",
                                               "5_101.json.tmp",   "5_02.json.tmp", "x5.json.tmp",   "5.json.bak" };
    WriteRaw("5.json", SmallSpoiler().dump());
    WriteRaw("probe.json", SmallSpoiler().dump());
    for (const std::string& name : own) {
        WriteRaw(name, SmallSpoiler().dump());
    }
    for (const std::string& name : players) {
        WriteRaw(name, "the player's");
    }
    // The list is made before the clean-up, while all the leftovers still lie in the folder.
    Rando_ListSpoilerFiles();
    std::vector<std::string> offered = Rando_SpoilerFiles();
    // The new-seed entry stays first. The rest is sorted because a folder is listed in no
    // particular order.
    std::sort(offered.begin() + 1, offered.end());
    EXPECT_EQ(offered, (std::vector<std::string> { "Generate New Seed", "5.json", "probe.json" }));

    Rando_RemoveLeftSpoilerFiles();
    const fs::path folder = Rando_SpoilerDirectory();
    for (const std::string& name : own) {
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    }
    for (const std::string& name : players) {
        // Comparing the text shows both that the file still exists and that it was not rewritten.
        EXPECT_EQ(ReadRaw(name), "the player's") << name;
    }
    // The finished spoiler stays, although several of the removed leftovers were named after it.
    EXPECT_TRUE(fs::exists(folder / "5.json"));
}

} // namespace

}  // namespace rando_spoiler_test
