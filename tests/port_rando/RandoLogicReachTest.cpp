// Walking the worlds from their entries: which regions, events and checks the
// game state opens, and every compiled rule against the words it carries.
#include "LogicFixture.h"
#include "RuleText.h"

#include "port/Rando/RandoItems.h"
#include "support/AllocationCounter.h"

#include <random>

namespace rando_logic_reach_test {

namespace {

using RandoLogicReachTest = LogicTest;

constexpr int32_t kTurboTalon = 17;

// One row of the table: the region the walk starts from, what the player has, and how many checks
// in the range firstCheck to lastCheck, both included, must then be reachable.
struct ReachCase {
    const char* what;
    int32_t entry;
    std::vector<int32_t> abilities; // -1: every ability
    std::vector<int32_t> flags;
    int32_t tokens;
    int32_t firstCheck;
    int32_t lastCheck;
    int reachable;
};

// Real ability ids start at 0, so -1 can stand in an ability list without being taken for one of
// them.
constexpr int32_t kAll = -1;
constexpr int32_t kCrocPaid = 147;
constexpr int32_t kWalrusPaid = 146;
constexpr int32_t kBeePaid = 148;

TEST_F(RandoLogicReachTest, EachEntryReachesWhatItsAbilitiesOpen) {
    // Rows are best read against their neighbours. Ten tokens give the crocodile's 92 checks just
    // as the paid flag does, while nine give the 30 of an empty start. The paid bee alone adds
    // nothing to 4, but on top of Beak Buster it lifts 23 to 81. No row puts wimbits in the run
    // list, so "ZP all" ends at 128 of its 129 checks.
    const ReachCase cases[] = {
        { "VQS nothing", 1, {}, {}, 0, 1, 128, 30 },
        { "VQS croc paid", 1, {}, { kCrocPaid }, 0, 1, 128, 92 },
        { "VQS croc by tokens", 1, {}, {}, 10, 1, 128, 92 },
        { "VQS croc one token short", 1, {}, {}, 9, 1, 128, 30 },
        { "VQS wading boots", 1, { ABILITY_E_WADING_BOOTS }, {}, 0, 1, 128, 57 },
        { "VQS beak buster", 1, { ABILITY_2_BEAK_BUSTER }, {}, 0, 1, 128, 41 },
        { "VQS talon trot", 1, { ABILITY_10_TALON_TROT }, {}, 0, 1, 128, 63 },
        { "VQS all but croc", 1, { kAll }, {}, 0, 1, 128, 112 },
        { "VQS all", 1, { kAll }, { kCrocPaid }, 0, 1, 128, 127 },
        { "JV nothing", 5, {}, {}, 0, 129, 251, 0 },
        { "JV dive", 5, { ABILITY_F_DIVE }, {}, 0, 129, 251, 78 },
        { "JV dive flight", 5, { ABILITY_F_DIVE, ABILITY_9_FLIGHT }, {}, 0, 129, 251, 81 },
        { "JV dive flight shimmerguard",
          5,
          { ABILITY_F_DIVE, ABILITY_9_FLIGHT, ABILITY_12_SHIMMERGUARD },
          {},
          0,
          129,
          251,
          86 },
        { "JV climb flap flip", 5, { ABILITY_5_CLIMB, ABILITY_8_FLAP_FLIP }, {}, 0, 129, 251, 4 },
        { "ZP nothing", 41, {}, {}, 0, 395, 523, 49 },
        { "ZP walrus", 41, {}, { kWalrusPaid }, 0, 395, 523, 84 },
        { "ZP talon trot", 41, { ABILITY_10_TALON_TROT }, {}, 0, 395, 523, 75 },
        { "ZP all", 41, { kAll }, { kWalrusPaid }, 0, 395, 523, 128 },
        { "ZZW nothing", 21, {}, {}, 0, 252, 394, 4 },
        { "ZZW bee alone", 21, {}, { kBeePaid }, 0, 252, 394, 4 },
        { "ZZW beak buster", 21, { ABILITY_2_BEAK_BUSTER }, {}, 0, 252, 394, 23 },
        { "ZZW beak buster bee", 21, { ABILITY_2_BEAK_BUSTER }, { kBeePaid }, 0, 252, 394, 81 },
        { "ZZW beak buster talon trot shock jump",
          21,
          { ABILITY_2_BEAK_BUSTER, ABILITY_10_TALON_TROT, ABILITY_D_SHOCK_JUMP },
          {},
          0,
          252,
          394,
          99 },
        { "ZZW all but bee", 21, { kAll }, {}, 0, 252, 394, 141 },
        { "ZZW all", 21, { kAll }, { kBeePaid }, 0, 252, 394, 142 },
    };
    for (const ReachCase& test : cases) {
        // One fixture serves all the rows, so abilities, flags and items of the row before have to
        // go, or they would raise this row's count.
        game.abilities.clear();
        game.flags.clear();
        game.items.clear();
        for (const int32_t ability : test.abilities) {
            if (ability == kAll) {
                LearnAll();
            } else {
                game.abilities[ability] = 1;
            }
        }
        for (const int32_t flag : test.flags) {
            SetFlag(flag);
        }
        // Written for each row, zero included. Item 28 is the token counter that can pay for a
        // form in place of its flag.
        game.items[28] = test.tokens;
        Reach(test.entry);
        EXPECT_EQ(Reachable(test.firstCheck, test.lastCheck), test.reachable) << test.what;
    }
}

TEST_F(RandoLogicReachTest, RegionsAndEventsFollowTheAbilities) {
    Reach(1);
    EXPECT_EQ(ReachedRegions(1, 4), std::vector<int32_t> { 1 });
    EXPECT_FALSE(EventSet(RA_WITCH_SWITCH_VORBLEQUIP_SWAMP));
    // Learning changes nothing in the logic state by itself; the regions and events move only with
    // the next walk, so each change here is followed by Reach.
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_D_SHOCK_JUMP });
    Reach(1);
    EXPECT_EQ(ReachedRegions(1, 4), (std::vector<int32_t> { 1, 4 }));
    EXPECT_TRUE(EventSet(RA_WITCH_SWITCH_VORBLEQUIP_SWAMP));
    EXPECT_TRUE(Rando_LogicState().regions[63].reached) << "the way back to the lair";

    game.abilities.clear();
    Learn({ ABILITY_F_DIVE });
    Reach(5);
    EXPECT_EQ(ReachedRegions(5, 13), (std::vector<int32_t> { 5, 7, 8, 10, 11 }));

    game.abilities.clear();
    Learn({ ABILITY_1_BEAK_BOMB, ABILITY_9_FLIGHT });
    Reach(41);
    EXPECT_FALSE(EventSet(RA_WITCH_SWITCH_ZILBERY_PEAK)) << "Beak Buster missing";
    EXPECT_EQ(ReachedRegions(41, 47), (std::vector<int32_t> { 41, 42, 43, 45 }));
    // Learn adds to what is already known, so Beak Bomb and Flight still count in this walk.
    Learn({ ABILITY_2_BEAK_BUSTER });
    Reach(41);
    EXPECT_TRUE(EventSet(RA_WITCH_SWITCH_ZILBERY_PEAK));

    game.abilities.clear();
    Learn({ ABILITY_2_BEAK_BUSTER });
    // Region 23 is in the list below thanks to the paid bee; further down it stays closed without
    // the flag even with all abilities learned.
    SetFlag(kBeePaid);
    Reach(21);
    EXPECT_EQ(ReachedRegions(14, 40), (std::vector<int32_t> { 14, 17, 20, 21, 22, 23, 25, 27, 28, 34, 40 }));
    for (const int32_t event : { 21, 44, 45, 46, 47 }) {
        EXPECT_TRUE(EventSet(event)) << event;
    }
    // Only the flags are cleared. Beak Buster stays learned and joins the two moves added next.
    game.flags.clear();
    Learn({ ABILITY_10_TALON_TROT, ABILITY_D_SHOCK_JUMP });
    Reach(21);
    EXPECT_EQ(ReachedRegions(14, 40).size(), 16u);
    LearnAll();
    Reach(21);
    const std::vector<int32_t> reached = ReachedRegions(14, 40);
    // Ids 14 to 40 are 27 regions. With 24 reached, the three named in the loop are exactly the
    // ones left closed.
    EXPECT_EQ(reached.size(), 24u);
    for (const int32_t never : { 18, 23, 35 }) {
        EXPECT_FALSE(Rando_LogicState().regions[never].reached) << never;
    }
    EXPECT_FALSE(EventSet(RA_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD));
}

TEST_F(RandoLogicReachTest, AWimbitPlinketOpensWithTheLevelsFiveWimbitsReachable) {
    LearnAll();
    SetFlag(kWalrusPaid);
    const int32_t sources[] = { RC_ZP_WIMBIT_BLUE, RC_ZP_WIMBIT_GREEN, RC_ZP_WIMBIT_ORANGE, RC_ZP_WIMBIT_PINK,
                                RC_ZP_WIMBIT_YELLOW };
    for (int32_t i = 0; i < 5; i++) {
        RandoCheckState state {};
        // The wimbits form a ring: the one from the blue check lies at green's, and at i = 4 the
        // remainder brings the last back to blue's place. So each place holds one wimbit, and none
        // lies where it came from.
        state.checkId = sources[(i + 1) % 5]; // each at the next one's place
        state.itemId = RI_WIMBIT_BLUE + i;
        // The source check tells which level a wimbit belongs to; checkId above tells where the
        // walk must get to in order to pick it up.
        state.sourceCheckId = sources[i];
        state.shuffled = true;
        Rando_RunState().push_back(state);
    }
    Reach(41);
    // 129 is the whole range 395 to 523, one more than the table's "ZP all" row, which had no
    // wimbits to find.
    EXPECT_EQ(Reachable(395, 523), 129) << "with the walrus and every ability";
    // The abilities stay; only the walrus is lost. The orange check holds the wimbit from the
    // green one, so closing it leaves four within reach, and the plinket closes with it.
    game.flags.clear();
    Reach(41);
    EXPECT_FALSE(Rando_LogicState().checks[RC_ZP_WIMBIT_ORANGE].reachable) << "Kaddo's cave needs the walrus";
    EXPECT_FALSE(Rando_LogicState().checks[RC_ZP_PLINKET_WIMBIT].reachable);
}

TEST_F(RandoLogicReachTest, TheVorblequipPlinketOfWimbitsWaitsForItsFiveWimbitsLikeTheOthers) {
    Reach(1);
    EXPECT_FALSE(Rando_LogicState().checks[RC_VQS_PLINKET_WIMBIT].reachable) << "no wimbit in hand";
    EXPECT_FALSE(Rando_LogicState().checks[RC_VQS_PLINKET_MR_DRASP].reachable);
    // The wimbits are put at five note checks with consecutive ids, and their sources are
    // consecutive too, so this loop depends on the order of both groups of ids.
    for (int32_t i = 0; i < 5; i++) {
        RandoCheckState state {};
        state.checkId = RC_VQS_NOTE_ABOVE_MR_DRASPS_1 + i;
        state.itemId = RI_WIMBIT_BLUE + i;
        state.sourceCheckId = RC_VQS_WIMBIT_BLUE + i;
        state.shuffled = true;
        Rando_RunState().push_back(state);
    }
    SetFlag(kCrocPaid);
    Learn({ kTurboTalon, ABILITY_10_TALON_TROT });
    // The plinket's rule asks about checks that become reachable in this same walk, so one call
    // has to open the notes and then still find the plinket open.
    Reach(1);
    EXPECT_TRUE(Rando_LogicState().checks[RC_VQS_PLINKET_WIMBIT].reachable) << "their five checks reachable";
    EXPECT_TRUE(Rando_LogicState().checks[RC_VQS_PLINKET_MR_DRASP].reachable);
}

// A random game: abilities, paid forms, token, note and plinket counts, events and
// reachable wimbit sources, with a run list of every wimbit of the four worlds.
void Randomize(std::mt19937& random, qztest::FakeGameServices& game) {
    // Values are written straight into the fake and the logic state, with no walk, so rules also
    // meet combinations that no real game would reach. The run list must be filled beforehand, as
    // the last loop goes through its entries. The order of the draws matters: one more or fewer
    // changes all that follow for the same seed.
    auto coin = [&random] { return (random() & 1) != 0; };
    game.abilities.clear();
    game.flags.clear();
    // An ability left out of the map counts as not learned, so about half of the twenty are
    // missing in a round.
    for (int32_t ability = 0; ability <= 19; ability++) {
        if (coin()) {
            game.abilities[ability] = 1;
        }
    }
    for (int32_t flag = 142; flag <= 148; flag++) {
        if (random() % 4 == 0) {
            game.flags[{ GAME_FLAG_PROGRESS, flag }] = 1;
        }
    }
    // The range 0 to 29 lies on both sides of the costs of ten and twenty tokens seen in these
    // tests, so token rules come out both ways.
    game.items[28] = static_cast<int32_t>(random() % 30);
    game.items[12] = static_cast<int32_t>(random() % 900);
    game.items[14] = static_cast<int32_t>(random() % 30);
    // Drawn apart from item 12, so the two note counters seldom agree and a rule reading the other
    // one shows up as a disagreement.
    game.noteTotal = static_cast<int32_t>(random() % 900);
    game.items[38] = static_cast<int32_t>(random() % 30);
    for (int32_t picture = 0; picture < 11; picture++) {
        game.picturesPlaced[picture] = static_cast<int32_t>(random() % 10);
    }
    // The sum gives forms 1 to 7, never 0.
    game.transform = static_cast<int32_t>(1 + random() % 7);
    RandoLogicState& logic = Rando_LogicState();
    for (RandoEventState& event : logic.events) {
        event.set = coin();
    }
    for (RandoCheckState& state : Rando_RunState()) {
        logic.checks[state.checkId].reachable = random() % 5 != 0;
        logic.checks[state.sourceCheckId].reachable = coin();
        state.obtained = random() % 8 == 0;
    }
}

TEST_F(RandoLogicReachTest, EveryRuleComputesItsText) {
    // Each level's wimbits, each lying at the next wimbit's check.
    std::vector<int32_t> wimbits;
    // The places are collected first because each entry needs the id of the next wimbit, and the
    // last one needs the first.
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.kind == RIK_WIMBIT && check.level != 0) {
            wimbits.push_back(check.id);
        }
    }
    for (size_t i = 0; i < wimbits.size(); i++) {
        RandoCheckState state {};
        state.checkId = wimbits[(i + 1) % wimbits.size()];
        // All entries carry the blue wimbit's id; the level is told by the source check, not by
        // the colour.
        state.itemId = RI_WIMBIT_BLUE;
        state.sourceCheckId = wimbits[i];
        state.shuffled = true;
        Rando_RunState().push_back(state);
    }
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so a
    // failing round comes back the same on each run.
    std::mt19937 random(172);
    int disagreements = 0;
    // Ten disagreements stop further rounds from starting. The round under way is still finished,
    // so more than ten may be reported.
    for (int round = 0; round < 300 && disagreements < 10; round++) {
        Randomize(random, game);
        for (const auto& [id, region] : Rando_RegionTable()) {
            // Locations and exits are maps of the same type, so one loop body can take both
            // through their addresses.
            for (const auto* rules : { &region.locations, &region.exits }) {
                for (const auto& [key, rule] : *rules) {
                    // The compiled rule and the evaluator of its text are asked in turn with no
                    // change of state between, so a difference can only come from how they read
                    // the rule.
                    const bool compiled = rule.rule();
                    if (compiled != EvaluateRuleText(rule.text, game)) {
                        ADD_FAILURE() << "region " << id << ", entry " << key << ": \"" << rule.text << "\" is "
                                      << compiled << " compiled";
                        disagreements++;
                    }
                }
            }
        }
    }
}

TEST_F(RandoLogicReachTest, CallingARuleAllocatesNothing) {
    LearnAll();
    // One wimbit in the run list gives the rules that look through it an entry to examine. Its
    // checkId stays 0.
    RandoCheckState state {};
    state.itemId = RI_WIMBIT_BLUE;
    state.sourceCheckId = RC_JV_WIMBIT_BLUE;
    Rando_RunState().push_back(state);
    // The table is fetched ahead of the counting, so that anything its first use may allocate is
    // left out.
    const auto& table = Rando_RegionTable();
    StartCountingAllocations();
    // Results are only added up here. Test assertions inside the loops could allocate memory of
    // their own and spoil the count.
    int open = 0;
    for (const auto& [id, region] : table) {
        for (const auto& [key, rule] : region.locations) {
            open += rule.rule() ? 1 : 0;
        }
        for (const auto& [key, rule] : region.exits) {
            open += rule.rule() ? 1 : 0;
        }
        for (const RandoEventRule& event : region.events) {
            open += event.rule() ? 1 : 0;
        }
    }
    EXPECT_EQ(StopCountingAllocations(), 0u);
    // At least one rule has to be open, which also proves that the loops did call rules; an empty
    // table would pass the allocation check without testing anything.
    EXPECT_GT(open, 0);
}

} // namespace

}  // namespace rando_logic_reach_test
