// The game fixes answer the behaviour hook and edit event records only for what they
// fix, follow their switches and leave every other question to the game.
#include "FixesFixture.h"

#include "core2/actor/actor_record.h"
#include "core2/state/piecebits.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameFixes.h"
#include "port/Enhancements/Retention/WormSync.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace game_fixes_test {

namespace {

using qztest::Fakes;

// Each test raises the events and asks the behaviour questions the way the game does, then checks
// the returned value; the two helpers turn an edit event into a plain function from old value to
// new value.
class GameFixesTest : public qztest::FixesTest {
  protected:
    // The event carries the address of the by-value parameter, so a listener that rewrites the id
    // changes this local copy, which is then returned. With no listener registered the id comes
    // back as it went in.
    int32_t ResolveTokenId(int32_t map, std::array<int32_t, 3> position, int32_t tokenId) {
        ZorbleTokenIdResolveArgs args {};
        args.tokenId = &tokenId;
        args.position = position.data();
        args.map = map;
        EventSystemCallEvent(PortEventIds::OnZorbleTokenIdResolve, &args, __FILE__, __LINE__, "test");
        return tokenId;
    }

    // The text goes into a writable buffer with its own terminator because the listener edits it
    // in place through args.text. The buffer has no spare room, so a correction has to keep the
    // length of the text.
    std::string LoadBank(int32_t bank, std::string text) {
        std::vector<char> buffer(text.begin(), text.end());
        buffer.push_back('\0');
        DialogLoadedArgs args {};
        args.bankId = bank;
        args.text = buffer.data();
        EventSystemCallEvent(PortEventIds::OnDialogLoaded, &args, __FILE__, __LINE__, "test");
        return std::string(buffer.data());
    }
};

// A row with from equal to expected states that the event must leave the id alone; key is the
// label printed on a failure.
struct TokenCase {
    const char* key;
    int32_t map;
    std::array<int32_t, 3> position;
    int32_t from;
    int32_t expected;
};

TEST_F(GameFixesTest, TokenIdsAreRewrittenOnlyAtTheirExactSpot) {
    PortFeature_RunStartup();
    // Both switches are on for the whole table, so an unchanged id is the result of the comparison
    // with the spot and not of a switch that is off.
    Commit("gEnhancements.Fixes.ZorbleTokenZWM", 1);
    Commit("gEnhancements.Fixes.ZorbleTokenZZW", 1);
    // Each "one off" row changes a single value of an exact row, for example x 425 instead of 424
    // on map 141, so leaving out any one comparison fails its own row. The last row mixes the map
    // of one token with the position and id of the other.
    const TokenCase cases[] = {
        { "exact ZWM", 141, { 424, 170, 304 }, 61, 116 },  { "exact ZZW", 67, { -2649, 0, -395 }, 94, 93 },
        { "map one off", 142, { 424, 170, 304 }, 61, 61 }, { "x one off", 141, { 425, 170, 304 }, 61, 61 },
        { "y one off", 141, { 424, 169, 304 }, 61, 61 },   { "z one off", 67, { -2649, 0, -394 }, 94, 94 },
        { "id one off", 67, { -2649, 0, -395 }, 95, 95 },  { "other token's spot", 67, { 424, 170, 304 }, 61, 61 },
    };
    for (const TokenCase& c : cases) {
        EXPECT_EQ(ResolveTokenId(c.map, c.position, c.from), c.expected) << c.key;
    }
}

TEST_F(GameFixesTest, TokenListenerExistsOnlyWhileOneVariableIsOnAndChecksEachOnEveryCall) {
    PortFeature_RunStartup();
    // With neither variable on, nothing is registered, so the game's question reaches no listener.
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnZorbleTokenIdResolve), 0u);
    Commit("gEnhancements.Fixes.ZorbleTokenZZW", 1);
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnZorbleTokenIdResolve), 1u);
    // One listener serves both variables. The ZWM spot therefore still reaches it here, and it
    // must read that token's own variable on the call instead of relying on being registered.
    EXPECT_EQ(ResolveTokenId(141, { 424, 170, 304 }, 61), 61) << "the other variable is off";
    EXPECT_EQ(ResolveTokenId(67, { -2649, 0, -395 }, 94), 93);
    // Switching off the last variable that was on has to remove the listener again.
    Commit("gEnhancements.Fixes.ZorbleTokenZZW", 0);
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnZorbleTokenIdResolve), 0u);
}

TEST_F(GameFixesTest, ApeNameIsCorrectedOnceWithinTheText) {
    PortFeature_RunStartup();
    Commit("gEnhancements.Fixes.TamkooText", 1);
    // The fix replaces the final O of the name by A, which keeps the length, and stops after the
    // first match.
    EXPECT_EQ(LoadBank(2878, "HI TAMKO, BYE TAMKO"), "HI TAMKA, BYE TAMKO") << "only the first occurrence";
    EXPECT_EQ(LoadBank(2878, "NOTHING TO MEND"), "NOTHING TO MEND");
    // Four characters cannot hold the five-letter name; the search must not read past the
    // terminator.
    EXPECT_EQ(LoadBank(2878, "TAMK"), "TAMK") << "a text shorter than the name is left alone";
    EXPECT_EQ(LoadBank(2877, "HI TAMKO"), "HI TAMKO") << "another bank";
    // A start beyond the first 120 positions is not looked at.
    EXPECT_EQ(LoadBank(2878, std::string(120, '.') + "TAMKO"), std::string(120, '.') + "TAMKO");
    // Starts 0 to 119 are searched, so 119 is the last one that counts, although the rest of the
    // name then runs on to index 123.
    EXPECT_EQ(LoadBank(2878, std::string(119, '.') + "TAMKO"), std::string(119, '.') + "TAMKA");
}

TEST_F(GameFixesTest, ApeNameIsLeftAloneUnderARomhack) {
    // The romhack and the switch are both in place before start-up, unlike the test above, where
    // the switch is committed afterwards.
    Fakes().romhack = true;
    CVarSetInteger("gEnhancements.Fixes.TamkooText", 1);
    PortFeature_RunStartup();
    EXPECT_EQ(LoadBank(2878, "HI TAMKO"), "HI TAMKO");
}

TEST_F(GameFixesTest, RewardSpawnsWhileFewerThanTheCapLive) {
    PortFeature_RunStartup();
    Fakes().liveActorsById = { { 82, 7 }, { 297, 5 } };
    // Question 20 takes an actor id and a cap, and the default does not matter: 7 live of 8 gives
    // true over a default of 0, while 5 of 5 gives false over a default of 1.
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(20, 0, 82, 8));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(20, 1, 297, 5));
    // Reaching the cap already refuses the spawn, so the comparison is strict.
    Fakes().liveActorsById[82] = 8;
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(20, 1, 82, 8));
}

TEST_F(GameFixesTest, FinalBossIsNotKnockedBack) {
    PortFeature_RunStartup();
    // The test does not turn the switch on first; the refusal for 907 holds without that, and
    // committing 0 below hands the question back to its default.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(19, 1, 907));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(19, 1, 906));
    Commit("gEnhancements.Fixes.JelvyBounce", 0);
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(19, 1, 907));
}

TEST_F(GameFixesTest, ParadeTestFollowsGlobalFlag31) {
    // No start-up is run: the function reads the flag when it is called and needs no listener.
    EXPECT_FALSE(GameFixes_IsFlagSet());
    mGame.flags[{ GAME_FLAG_GLOBAL, 31 }] = 1;
    EXPECT_TRUE(GameFixes_IsFlagSet());
}

// One question with its switch: value is committed to key, then id is asked with defaultAnswer.
struct AnswerCase {
    const char* key;
    int32_t value;
    int32_t id;
    bool defaultAnswer;
    bool expected;
};

TEST_F(GameFixesTest, SwitchesAnswerTheirOwnIds) {
    // Most switches turn a true default into false when on. Ids 13 and 14 work the other way
    // round: switch 0 turns false into true, and switch 1 lets the default false stand.
    const AnswerCase cases[] = {
        { "gEnhancements.Fixes.TundryRaceGameOver", 1, 17, true, false },
        { "gEnhancements.Fixes.TundryRaceGameOver", 0, 17, true, true },
        { "gEnhancements.Fixes.ZZWFlowerReplant", 0, 14, false, true },
        { "gEnhancements.Fixes.ZZWFlowerReplant", 1, 14, false, false },
        { "gEnhancements.Fixes.ClawSwipeSlide", 1, 16, true, false },
        { "gEnhancements.Fixes.BrixelSpringRock", 0, 13, false, true },
        { "gEnhancements.Fixes.BrixelSpringRock", 1, 13, false, false },
        { "gEnhancements.Fixes.WimbitChargeSound", 1, 18, true, false },
        { "gEnhancements.Fixes.TermiteMoundSlopes", 1, 15, true, false },
        { "gEnhancements.Fixes.VoidOutGameOver", 1, 12, true, false },
        { "gEnhancements.Fixes.JelvyDefeatedFlag", 1, 11, true, false },
        { "gEnhancements.Fixes.JelvyDefeatedFlag", 0, 11, true, true },
    };
    PortFeature_RunStartup();
    for (const AnswerCase& c : cases) {
        // Start-up ran once before the loop, so each commit has to take effect on the running
        // game. Switches set by earlier rows stay as they are, which is harmless because a row
        // sets its own key before it asks.
        Commit(c.key, c.value);
        EXPECT_EQ(PortEnhancements_VanillaBehavior(c.id, c.defaultAnswer), c.expected) << c.key << " = " << c.value;
    }
}

TEST_F(GameFixesTest, WithEveryFixOnOtherIdsKeepTheirDefaults) {
    for (const char* key : { "gEnhancements.Fixes.TundryRaceGameOver", "gEnhancements.Fixes.PibboStumpRumble",
                             "gEnhancements.Fixes.ClawSwipeSlide", "gEnhancements.Fixes.JelvyBounce",
                             "gEnhancements.Fixes.JelvyDefeatedFlag", "gEnhancements.Fixes.WimbitChargeSound",
                             "gEnhancements.Fixes.TermiteMoundSlopes", "gEnhancements.Fixes.VoidOutGameOver" }) {
        CVarSetInteger(key, 1);
    }
    PortFeature_RunStartup();
    // Each id is asked with both defaults, so a fix that answers a foreign id with a constant
    // fails one of the two. The extra 907 is the actor that question 19 refuses, which exposes an
    // actor check made without looking at the id.
    for (int32_t id : { 0, 10, 25, 36, 38, 99, 130 }) {
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(id, 1, 907, 0)) << id;
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(id, 0, 907, 0)) << id;
    }
}

TEST_F(GameFixesTest, SpringRockCanBeDestroyedUnderARomhackWithTheFixOn) {
    Fakes().romhack = true;
    CVarSetInteger("gEnhancements.Fixes.BrixelSpringRock", 1);
    PortFeature_RunStartup();
    // The table above expects false for id 13 with this switch at 1; a romhack overrules that and
    // gives true.
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(13, 0));
}

TEST_F(GameFixesTest, DefeatFlagIsSetWhenTheSequenceCompletes) {
    CVarSetInteger("gEnhancements.Fixes.JelvyDefeatedFlag", 1);
    PortFeature_RunStartup();
    PortEventArgs args {};
    EventSystemCallEvent(PortEventIds::OnJelvyWimbitnatorComplete, &args, __FILE__, __LINE__, "test");
    // The pair needs its parentheses because the preprocessor would otherwise split the macro
    // argument at the comma between the braces.
    EXPECT_EQ(mGame.flags[(std::pair { GAME_FLAG_PROGRESS, 252 })], 1);
}

TEST_F(GameFixesTest, SkullPanelWarnsAtZeroLives) {
    CVarSetInteger("gEnhancements.Fixes.WexerQuimbleDialog", 1);
    PortFeature_RunStartup();
    // The listener lowers the required count through the pointer. Starting at 1 makes the write
    // visible.
    int32_t required = 1;
    WexerQuimbleDialogArgs args {};
    args.requiredCount = &required;
    EventSystemCallEvent(PortEventIds::OnWexerQuimbleDialog, &args, __FILE__, __LINE__, "test");
    EXPECT_EQ(required, 0);
}

TEST_F(GameFixesTest, StumpIsQuietOnceItsPieceIsMet) {
    PortFeature_RunStartup();
    // Question 23 receives the actor record, and the actor id 15 is reached through its
    // descriptor, so both have to be filled in and linked.
    ActorDescriptor descriptor {};
    descriptor.actorId = 15;
    ActorRecord stump {};
    stump.descriptor = &descriptor;
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(21, 1));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(23, 1, &stump));
    // Knowing piece 9 is enough to turn all three answers to false; the defaults passed in are
    // still 1.
    Fakes().piecesKnown[9] = true;
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(21, 1));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(22, 1));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(23, 1, &stump));
    // Map flag 2 changes the picture once more: question 22 now gives true even over a default of
    // 0, and question 23 goes back to its default.
    mGame.flags[{ GAME_FLAG_MAP, 2 }] = 1;
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(22, 0));
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(23, 1, &stump)) << "left alone with map flag 2 set";
}

TEST_F(GameFixesTest, LevelResetClearsTheLevelsRememberedStateUnlessSyncing) {
    PortFeature_RunStartup();
    Fakes().mapLevels = { { 40, 3 }, { 41, 4 } };
    Fakes().syncing = true;
    // The state is a flat list of triples whose middle value is the map. Map 40 belongs to level 3
    // and map 41 to level 4, so a reset of level 3 should drop the first triple and keep the
    // second.
    WormSync_LoadFromTeamState({ 0, 40, 11, 0, 41, 12 });
    auto reset = [](int32_t level) {
        LevelResetArgs args {};
        args.level = level;
        EventSystemCallEvent(PortEventIds::OnLevelReset, &args, __FILE__, __LINE__, "test");
    };
    reset(3);
    EXPECT_TRUE(Fakes().clearings.empty()) << "co-op keeps the team's state";
    Fakes().syncing = false;
    // Level 0 clears nothing, even with syncing off.
    reset(0);
    EXPECT_TRUE(Fakes().clearings.empty());
    reset(3);
    // The whole list is compared, so the order of the four clearings counts as well as the level
    // handed to them.
    EXPECT_EQ(Fakes().clearings,
              (std::vector<std::string> { "BreakObject 3", "HutSmash 3", "EggToll 3", "PuzzleStep 3" }));
    EXPECT_EQ(WormSync_ToVector(), (std::vector<int32_t> { 0, 41, 12 }));
    // Loading an empty state removes the triple of map 41, which would otherwise still be there
    // for a later test.
    WormSync_LoadFromTeamState({});
}

TEST_F(GameFixesTest, ThrownFruitHoldsBackPieceNineUntilItsMapFlag) {
    PortFeature_RunStartup();
    // An unhandled query returns -1, which keeps "left to the game" apart from a handled answer of
    // 0. The result starts at 1 so that a 0 must have been written by the listener.
    auto query = [] {
        PieceQueryEvent args {};
        args.piece = 9;
        args.result = 1;
        EventSystemCallEvent(PortEventIds::OnIsPlinketScoreSpawned, &args, __FILE__, __LINE__, "test");
        return args.handled ? args.result : -1;
    };
    auto throwObject = [](int32_t kind) {
        CarryThrowArgs args {};
        args.objectId = kind;
        EventSystemCallEvent(PortEventIds::OnCarryThrow, &args, __FILE__, __LINE__, "test");
    };
    mGame.map = 2;
    throwObject(53);
    EXPECT_EQ(query(), -1) << "another object";
    throwObject(54);
    EXPECT_EQ(query(), 0);
    // Only the map number changes and no load event is raised, so the query made on map 3 has to
    // notice the change itself and forget the throw.
    mGame.map = 3;
    EXPECT_EQ(query(), -1) << "leaving the map clears the throw";
    mGame.map = 2;
    EXPECT_EQ(query(), -1) << "and it stays cleared";
}

TEST_F(GameFixesTest, CollectedPieceNineIsNotSpawnedAgainAndDemoModesKeepProps) {
    PortFeature_RunStartup();
    // Question 37 turns true for piece 9 once it is collected; piece 8 keeps the default, so the
    // answer is tied to this one piece.
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(37, 0, 9));
    Fakes().piecesCollected[9] = true;
    EXPECT_TRUE(PortEnhancements_VanillaBehavior(37, 0, 9));
    EXPECT_FALSE(PortEnhancements_VanillaBehavior(37, 0, 8));
    // These modes refuse question 24 against a default of 1, and the modes of the second loop let
    // the default through.
    for (int32_t mode : { 5, 7, 10 }) {
        EXPECT_FALSE(PortEnhancements_VanillaBehavior(24, 1, mode)) << mode;
    }
    for (int32_t mode : { 3, 4, 11 }) {
        EXPECT_TRUE(PortEnhancements_VanillaBehavior(24, 1, mode)) << mode;
    }
}

TEST_F(GameFixesTest, RepeatedStartUpLeavesOneRegistrationOfEachCorrection) {
    PortFeature_RunStartup();
    // The counts are compared with each other and not with a fixed number, because how many
    // features listen to these events is not what this test is about.
    const size_t behaviours = qztest::PortListenerCount(PortEventIds::VanillaBehavior);
    const size_t levelResets = qztest::PortListenerCount(PortEventIds::OnLevelReset);
    PortFeature_RunStartup();
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::VanillaBehavior), behaviours);
    EXPECT_EQ(qztest::PortListenerCount(PortEventIds::OnLevelReset), levelResets);
}

} // namespace

}  // namespace game_fixes_test
