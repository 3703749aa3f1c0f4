// The predicates of the logic's rule language against a fake game: what each reads
// and how it combines it.
#include "LogicFixture.h"

#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoRuleLanguage.h"

#include <algorithm>
#include <array>

namespace rando_logic_rules_test {

#pragma GCC diagnostic ignored "-Wparentheses"

namespace {

using RandoLogicRulesTest = LogicTest;

TEST_F(RandoLogicRulesTest, OnlyTheExactWordTrueBecomesTheEmptyText) {
    EXPECT_EQ(Rando::Logic::MakeRuleText("true"), "");
    // Spaces and case count. An empty text comes back empty, so afterwards it cannot be told from
    // a converted "true".
    for (const char* kept : { " true", "true ", "True", "TRUE", "", "CAN_ATTACK" }) {
        EXPECT_EQ(Rando::Logic::MakeRuleText(kept), kept);
    }
    // The macro keeps the word as written; turning it into the empty text is left to MakeRuleText.
    const RandoRuleSource always = RANDO_RULE(true);
    EXPECT_STREQ(always.text, "true");
    EXPECT_TRUE(always.rule());
}

TEST_F(RandoLogicRulesTest, AndBindsTighterThanOr) {
    // Written without parentheses on purpose of the test: it must mean (8 && 7) || 11. Read as 8
    // && (7 || 11), Ratatat Rap alone would fail, so the first expectation below is the one that
    // decides.
    const RandoRuleSource rule =
        RANDO_RULE(CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_7_FEATHERY_FLAP) ||
                   CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP));
    // The ability names stay unexpanded, and the line break and indentation inside the macro's
    // argument become a single space.
    EXPECT_STREQ(rule.text, "CAN_USE_ABILITY(ABILITY_8_FLAP_FLIP) && CAN_USE_ABILITY(ABILITY_7_FEATHERY_FLAP) || "
                            "CAN_USE_ABILITY(ABILITY_B_RATATAT_RAP)");
    game.abilities[11] = 1;
    EXPECT_TRUE(rule.rule()) << "Ratatat Rap alone";
    // The assignment replaces the whole map, so ability 11 is gone again.
    game.abilities = { { 8, 1 } };
    EXPECT_FALSE(rule.rule()) << "Flap Flip alone";
    game.abilities = { { 8, 1 }, { 7, 1 } };
    EXPECT_TRUE(rule.rule());
}

TEST_F(RandoLogicRulesTest, ATransformationNeedsItsCostPaidOrAsManyTokens) {
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC));
    SetFlag(147);
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC)) << "paid, no tokens";
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_6_BEE)) << "another form's flag";
    game.flags.clear();
    // With the flag cleared only the tokens can pay: 9 is short of the cost of 10, and 10 is
    // enough.
    game.items[28] = 9;
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC));
    game.items[28] = 10;
    EXPECT_TRUE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC)) << "tokens equal to the cost";
    // The same ten tokens no longer do once the fake game asks for 11, so the cost is looked up at
    // each call and not fixed in the rule.
    game.transformCosts[5] = 11;
    EXPECT_FALSE(RandoLogic_CanUseTransformation(TRANSFORM_5_CROC)) << "the cost is the game's";
}

TEST_F(RandoLogicRulesTest, TheCurrentFormIsTheNormalOneWhileASeedIsGenerated) {
    game.transform = TRANSFORM_3_PUMPKIN;
    EXPECT_TRUE(RandoLogic_GetCurrentTransformation(TRANSFORM_3_PUMPKIN));
    RandoLogic_SetGeneratingSeed(true);
    EXPECT_FALSE(RandoLogic_GetCurrentTransformation(TRANSFORM_3_PUMPKIN));
    // While a seed is made, form 1 is the answer whatever the game holds. The game's own value is
    // left alone, so form 3 is back as soon as the mode is off and 1 is refused again.
    EXPECT_TRUE(RandoLogic_GetCurrentTransformation(1));
    RandoLogic_SetGeneratingSeed(false);
    EXPECT_FALSE(RandoLogic_GetCurrentTransformation(1));
}

TEST_F(RandoLogicRulesTest, AnEventIsReadFromTheLogicState) {
    EXPECT_FALSE(RandoLogic_CanAccess(RA_BRIXELS_BOULDER));
    Rando_LogicState().events[RA_BRIXELS_BOULDER].set = true;
    EXPECT_TRUE(RandoLogic_CanAccess(RA_BRIXELS_BOULDER));
    // An id below the first event and one just past the last are answered with false, not used as
    // an index.
    EXPECT_FALSE(RandoLogic_CanAccess(-1));
    EXPECT_FALSE(RandoLogic_CanAccess(kRandoEventCount));
}

// The lambdas capture nothing, so they turn into plain function pointers with the object or enemy
// fixed inside. The opening list holds the abilities that are each enough alone.
struct AbilityCase {
    const char* what;
    bool (*predicate)();
    std::vector<int32_t> opening;
};

TEST_F(RandoLogicRulesTest, ObjectsAndEnemiesGiveWayToTheirAbilities) {
    const std::vector<AbilityCase> cases = {
        { "boulder", [] { return RandoLogic_CanBreakObject(RA_BREAK_OBJECT_BOULDER); }, { 0, 6, 2, 18 } },
        { "grate", [] { return RandoLogic_CanBreakObject(RA_BREAK_OBJECT_GRATE); }, { 6, 11 } },
        { "iron gate", [] { return RandoLogic_CanBreakObject(RA_BREAK_OBJECT_IRON_GATE); }, { 0, 18, 11 } },
        { "windows", [] { return RandoLogic_CanBreakObject(RA_BREAK_OBJECT_WINDOWS); }, { 6, 18, 11 } },
        { "wooden door", [] { return RandoLogic_CanBreakObject(RA_BREAK_OBJECT_WOODEN_DOOR); }, { 0, 18, 11, 6 } },
        { "cellar cask", [] { return RandoLogic_CanBreakObject(RA_BREAK_OBJECT_CELLAR_CASK); }, { 0, 18, 11, 6 } },
        { "droniel", [] { return RandoLogic_CanKillEnemy(ACTOR_29B_DRONIEL); }, { 0, 18, 11 } },
        { "attack", [] { return RandoLogic_CanAttack(); }, { 11, 4, 6, 2, 12, 18, 0 } },
        { "longer jump", [] { return RandoLogic_CanExtendJumpDistance(); }, { 7, 11, 16 } },
    };
    for (const AbilityCase& test : cases) {
        for (int32_t ability = 0; ability <= 19; ability++) {
            // The map is replaced each time, so exactly one ability is learned. A rule needing two
            // together does not fit this table, which is why Sir Frosk has a test of his own.
            game.abilities = { { ability, 1 } };
            // Both directions are tested: a listed ability must open the row, and one of the
            // twenty that is not listed must leave it closed.
            const bool opens = std::find(test.opening.begin(), test.opening.end(), ability) != test.opening.end();
            EXPECT_EQ(test.predicate(), opens) << test.what << " with ability " << ability;
        }
    }
    // Ids the rules do not know give false. The abilities are cleared here, so this holds with
    // nothing learned.
    game.abilities.clear();
    EXPECT_FALSE(RandoLogic_CanBreakObject(99));
    EXPECT_FALSE(RandoLogic_CanKillEnemy(0));
}

TEST_F(RandoLogicRulesTest, SirFroskNeedsBeakBombAndFlight) {
    Learn({ ABILITY_1_BEAK_BOMB });
    EXPECT_FALSE(RandoLogic_CanKillEnemy(ACTOR_124_SIR_FROSK));
    Learn({ ABILITY_9_FLIGHT });
    EXPECT_TRUE(RandoLogic_CanKillEnemy(ACTOR_124_SIR_FROSK));
}

// Where the rules find the notes and the pieces in hand: in play what the game compares
// (the levels' note total, the pieces the podiums spend), while a seed is made the fill's
// counters. Each mode fills the other's counters with plenty, which must not count.
struct CounterMode {
    // It becomes the end of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    bool generating;
    void (*setNotes)(qztest::FakeGameServices& game, int32_t notes);
    void (*setPieces)(qztest::FakeGameServices& game, int32_t pieces);
};

const CounterMode kCounterModes[] = {
    { "InPlay", false,
      [](qztest::FakeGameServices& game, int32_t notes) {
          // With 49 notes in play, item 12 still holds 900. A rule that read the wrong counter
          // would open the door of 50, and the test would notice.
          game.noteTotal = notes;
          game.items[12] = 900;
      },
      [](qztest::FakeGameServices& game, int32_t pieces) {
          game.items[38] = pieces;
          game.items[14] = 1000;
      } },
    { "MakingASeed", true,
      [](qztest::FakeGameServices& game, int32_t notes) {
          game.items[12] = notes;
          game.noteTotal = 900;
      },
      [](qztest::FakeGameServices& game, int32_t pieces) {
          game.items[14] = pieces;
          game.items[38] = 1000;
      } },
};

// Each test written with TEST_P on this fixture runs once per mode. Its bodies set amounts through
// Notes and Pieces and need not know which counters lie behind them.
class CounterRulesTest : public LogicTest, public testing::WithParamInterface<CounterMode> {
  protected:
    void SetUp() override {
        // The base is set up first, so the mode chosen here is the last word whatever the base
        // sets.
        LogicTest::SetUp();
        RandoLogic_SetGeneratingSeed(GetParam().generating);
    }
    void Notes(int32_t notes) { GetParam().setNotes(game, notes); }
    void Pieces(int32_t pieces) { GetParam().setPieces(game, pieces); }
};

TEST_P(CounterRulesTest, ANoteDoorNeedsItsNotesAndItsEvent) {
    // Event 22 goes with the door of 50 notes, and event 28 further down with the door of 765.
    RandoEventState& door = Rando_LogicState().events[22];
    door.set = true;
    Notes(49);
    EXPECT_FALSE(RandoLogic_CanUnlockNoteDoor(50));
    Notes(50);
    EXPECT_TRUE(RandoLogic_CanUnlockNoteDoor(50));
    // Notes in plenty do not make up for the missing event, just as the event did not make up for
    // the fiftieth note.
    door.set = false;
    Notes(900);
    EXPECT_FALSE(RandoLogic_CanUnlockNoteDoor(50));
    Rando_LogicState().events[28].set = true;
    EXPECT_TRUE(RandoLogic_CanUnlockNoteDoor(765));
    // 900 notes are still set, so it is the unknown amount that refuses, not a lack of notes.
    EXPECT_FALSE(RandoLogic_CanUnlockNoteDoor(51)) << "no door of 51 notes";
}

// One world with both of its ways in: the flag alone, or the picture's cost in pieces together
// with the event.
struct WorldCase {
    int32_t level;
    int32_t openFlag; // 0: none
    int32_t pieces;   // the picture's cost in the game's table
    int32_t event;
};

TEST_P(CounterRulesTest, AWorldOpensByItsFlagOrByItsPictureAndEvent) {
    const WorldCase cases[] = {
        { LEVEL_1_ZORBLES_MOUNTAIN, 49, 1, 42 },   { LEVEL_2_JEZZEL_QUELMISH_COVE, 50, 2, 43 },
        { LEVEL_3_JORRUMS_CAVERN, 51, 5, 35 },     { LEVEL_4_VORBLEQUIP_SWAMP, 52, 7, 34 },
        { LEVEL_5_ZILBERY_PEAK, 53, 8, 37 },       { LEVEL_6_LAIR, 0, 25, 39 },
        { LEVEL_7_QUASBIS_VALLEY, 54, 9, 38 },     { LEVEL_8_ZICKLE_ZOCKLE_WOOD, 57, 15, 36 },
        { LEVEL_9_XANDRY_QODDLE_BAY, 56, 12, 41 }, { LEVEL_A_ZOBBLY_WEMPLE_MANSION, 55, 10, 40 },
    };
    for (const WorldCase& world : cases) {
        SCOPED_TRACE(world.level);
        game.flags.clear();
        // This drops the event set for the world before, and the flags are cleared just above, so
        // the first expectation starts with both ways closed except for the pieces.
        Rando_ResetLogicState();
        Pieces(1000);
        EXPECT_FALSE(RandoLogic_CanUnlockWorld(world.level)) << "pieces without the event";
        Rando_LogicState().events[world.event].set = true;
        // The edge of the cost: for the swamp, 6 pieces leave it closed and 7 open it.
        Pieces(world.pieces - 1);
        EXPECT_FALSE(RandoLogic_CanUnlockWorld(world.level)) << "one piece short";
        Pieces(world.pieces);
        EXPECT_TRUE(RandoLogic_CanUnlockWorld(world.level));
        // Taking away the event and the pieces closes the picture's way, so what opens now can
        // only be the flag.
        Rando_ResetLogicState();
        Pieces(0);
        // The range 49 to 57 covers each openFlag in the table. The lair has none, so it must stay
        // closed even with all of them set.
        for (int32_t flag = 49; flag <= 57; flag++) {
            SetFlag(flag);
        }
        EXPECT_EQ(RandoLogic_CanUnlockWorld(world.level), world.openFlag != 0) << "every open flag set";
        game.flags.clear();
        if (world.openFlag != 0) {
            // Setting only this flag after the clearing shows that the world listens to its own
            // flag and not just to some flag of the range.
            SetFlag(world.openFlag);
            EXPECT_TRUE(RandoLogic_CanUnlockWorld(world.level)) << "its open flag alone";
        }
    }
    game.flags.clear();
    // Index 3 is the swamp's picture, one below its level number. At a cost of 0 no piece is
    // needed, and the last reset left the event unset, so the event alone holds the world closed.
    game.pictureCosts[3] = 0;
    EXPECT_FALSE(RandoLogic_CanUnlockWorld(LEVEL_4_VORBLEQUIP_SWAMP)) << "a free picture still needs its event";
    EXPECT_FALSE(RandoLogic_CanUnlockWorld(11));
}

// Jorrum's Cavern's picture (index 2) costs five.
TEST_F(RandoLogicRulesTest, PiecesPlacedOnAPictureCountWithThoseInHandInPlay) {
    struct Case {
        int32_t placed;
        int32_t held;
        bool generating;
        bool opens;
    };
    // While a seed is made, the fill's counter 14 alone counts.
    const Case cases[] = {
        { 3, 2, false, true }, { 3, 1, false, false }, { 5, 0, false, true }, { 4, 0, false, false },
        { 0, 5, false, true }, { 3, 2, true, false },  { 0, 5, true, true },
    };
    // Set once for all rows, since the loop does not reset the logic state.
    Rando_LogicState().events[35].set = true;
    for (const Case& c : cases) {
        RandoLogic_SetGeneratingSeed(c.generating);
        game.picturesPlaced[2] = c.placed;
        // The counter follows the row's mode. In play, 3 placed and 2 held make the five needed,
        // and 3 and 1 fall short. While a seed is made the 3 placed are ignored, so the 2 held are
        // not enough.
        game.items[c.generating ? 14 : 38] = c.held;
        EXPECT_EQ(RandoLogic_CanUnlockWorld(LEVEL_3_JORRUMS_CAVERN), c.opens)
            << c.placed << " placed, " << c.held << " held" << (c.generating ? ", making a seed" : "");
        // Rows use different counters, so the one just filled has to be emptied before the next
        // row runs in the other mode.
        game.items.clear();
    }
}

// The mode's name replaces the plain index, giving test names that end in /InPlay or /MakingASeed.
INSTANTIATE_TEST_SUITE_P(Counters, CounterRulesTest, testing::ValuesIn(kCounterModes),
                         [](const testing::TestParamInfo<CounterMode>& info) { return info.param.name; });

// Builds a run list entry: the item lies at the check "at" and belongs to the level of its source
// check. Fields not set here are zero, so the item starts as not collected.
RandoCheckState Holding(int32_t itemId, int32_t sourceCheckId, int32_t at) {
    RandoCheckState state {};
    state.checkId = at;
    state.itemId = itemId;
    state.sourceCheckId = sourceCheckId;
    state.shuffled = true;
    return state;
}

TEST_F(RandoLogicRulesTest, TheWimbitsCountWhenFiveOfTheLevelsWimbitsAreInHand) {
    EXPECT_FALSE(RandoLogic_CanCollectWimbits(LEVEL_3_JORRUMS_CAVERN)) << "empty run list";
    // The level's five wimbits, placed in another world; a note from the level and a
    // wimbit of another level beside them.
    const int32_t sources[] = { RC_JV_WIMBIT_BLUE, RC_JV_WIMBIT_GREEN, RC_JV_WIMBIT_ORANGE, RC_JV_WIMBIT_PINK,
                                RC_JV_WIMBIT_YELLOW };
    const int32_t places[] = { RC_VQS_WIMBIT_GREEN, RC_VQS_WIMBIT_ORANGE, RC_VQS_WIMBIT_PINK, RC_VQS_WIMBIT_YELLOW,
                               RC_VQS_PLINKET_HUTS };
    // These five must be the first entries of the run list, because the loop over the cases finds
    // them again by index 0 to 4.
    for (int32_t i = 0; i < 5; i++) {
        Rando_RunState().push_back(Holding(RI_WIMBIT_BLUE + i, sources[i], places[i]));
    }
    Rando_RunState().push_back(Holding(RI_MUSIC_NOTE, RC_JV_NOTE_ABOVE_BOLT_1, RC_JV_WIMBIT_BLUE));
    Rando_RunState().push_back(Holding(RI_WIMBIT_BLUE, RC_VQS_WIMBIT_BLUE, RC_JV_WIMBIT_GREEN));

    struct Case {
        const char* name;
        // Which of the five places are reachable and which wimbits are collected.
        std::array<bool, 5> reachable;
        std::array<bool, 5> obtained;
        // Opens the checks the wimbits came from, as against the places where they now lie; the
        // first row shows that this alone does not count.
        bool sourcesReachable;
        bool inLogic;
    };
    const Case cases[] = {
        { "only where they came from is reachable", {}, {}, true, false },
        { "four places reachable", { true, true, true, true, false }, {}, false, false },
        { "five places reachable", { true, true, true, true, true }, {}, false, true },
        { "four reachable and the fifth collected",
          { true, true, true, true, false },
          { false, false, false, false, true },
          false,
          true },
        { "all five collected, none reachable now", {}, { true, true, true, true, true }, false, true },
    };
    for (const Case& c : cases) {
        // Clears the reachable checks of the row before. The run list has to survive it, as its
        // entries are used by index below.
        Rando_ResetLogicState();
        RandoLogicState& logic = Rando_LogicState();
        logic.checks[RC_JV_WIMBIT_BLUE].reachable = logic.checks[RC_JV_WIMBIT_GREEN].reachable = true;
        for (int32_t i = 0; i < 5; i++) {
            logic.checks[places[i]].reachable = c.reachable[i];
            logic.checks[sources[i]].reachable = c.sourcesReachable;
            // A collected wimbit counts like one within reach. In the fourth row, four places are
            // reachable and the fifth wimbit is collected, which makes five.
            Rando_RunState()[i].obtained = c.obtained[i];
        }
        EXPECT_EQ(RandoLogic_CanCollectWimbits(LEVEL_3_JORRUMS_CAVERN), c.inLogic) << c.name;
        EXPECT_FALSE(RandoLogic_CanCollectWimbits(LEVEL_4_VORBLEQUIP_SWAMP)) << c.name << ": one of that level";
    }
    for (const int32_t place : places) {
        Rando_LogicState().checks[place].reachable = true;
    }
    // This entry comes from the same source and place as the first, so it is one more counted
    // wimbit of the level. The rule wants exactly five, not at least five, and six close it again.
    Rando_RunState().push_back(Holding(RI_WIMBIT_PINK, sources[0], places[0]));
    EXPECT_FALSE(RandoLogic_CanCollectWimbits(LEVEL_3_JORRUMS_CAVERN)) << "six counted entries";
}

} // namespace

}  // namespace rando_logic_rules_test
