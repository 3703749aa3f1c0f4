// Zobbly Wemple Mansion, Xandry Qoddle Bay and Jezzel Quelmish Cove: what each world
// yields from its entry region as abilities, tokens and events come, and the rules at
// the edges where they turn.
#include "LogicFixture.h"

#include "port/Rando/RandoCheck.h"

#include <set>

namespace rando_mansion_bay_cove_logic_test {

namespace {

using RandoMansionBayCoveLogicTest = LogicTest;

// Runs the reachability search from one entry region at a time and compares the regions, checks
// and events it finds with the expected ones. A test sets up the fixture's game with abilities,
// items, flags or a form, calls Reach, and then reads the outcome from the shared logic state. A
// change to the game shows up in that state only after another Reach, whereas a rule called
// directly sees it at once. Several tests take away one condition at a time, so that each half of
// a rule is seen to matter.
constexpr int32_t kMansion = 83;
constexpr int32_t kWell = 92;
constexpr int32_t kBay = 101;
constexpr int32_t kSecondContainer = 112;
constexpr int32_t kCove = 118;
constexpr int32_t kPumpkinPaid = 145;
constexpr int32_t kTokens = 28;
constexpr int32_t kPumpkin = 3;

// Reads what the latest Reach left behind, with both ends of the range included. Returning the ids
// instead of a count lets a failed comparison name the checks that differ.
std::set<int32_t> ReachableChecks(int32_t first, int32_t last) {
    std::set<int32_t> reachable;
    for (int32_t id = first; id <= last; id++) {
        if (Rando_LogicState().checks[id].reachable) {
            reachable.insert(id);
        }
    }
    return reachable;
}

// Both ends belong to the run, so IdRun(883, 889) gives seven ids; a first id above the last gives
// an empty set.
std::set<int32_t> IdRun(int32_t first, int32_t last) {
    std::set<int32_t> ids;
    for (int32_t id = first; id <= last; id++) {
        ids.insert(id);
    }
    return ids;
}

// Merges the parts into one set, where an id named twice counts once. A braced list of ids and an
// IdRun call can stand side by side because each becomes a set.
std::set<int32_t> Joined(std::initializer_list<std::set<int32_t>> parts) {
    std::set<int32_t> all;
    for (const std::set<int32_t>& part : parts) {
        all.insert(part.begin(), part.end());
    }
    return all;
}

// Looks the rule up with at, so a missing region or exit throws instead of quietly adding an empty
// entry. The result refers into the table and is not a copy, so it must not be used after that
// region is replaced or erased.
const RandoRule& ExitRule(int32_t region, int32_t target) {
    return Rando_RegionTable().at(region).exits.at(target);
}

TEST_F(RandoMansionBayCoveLogicTest, TheMansionGroundsWithNothingLearnedOpenOnlyTheWell) {
    Reach(kMansion);
    EXPECT_EQ(ReachedRegions(77, 96), (std::vector<int32_t> { kMansion, kWell }));
    // These are 4 + 7 + 6 + 4 = 21 of the 135 ids from 798 to 932.
    EXPECT_EQ(ReachableChecks(798, 932),
              Joined({ { 812, 817, 819, 825 }, IdRun(883, 889), IdRun(898, 903), IdRun(920, 923) }));
}

TEST_F(RandoMansionBayCoveLogicTest, EggsBreakTheWindowsAndTheWoodenDoorsButNotTheIronGate) {
    Learn({ ABILITY_6_EGGS });
    Reach(kMansion);
    EXPECT_EQ(ReachedRegions(77, 96), (std::vector<int32_t> { kMansion, 87, 88, 91, kWell, 93, 94 }));
    EXPECT_EQ(Reachable(798, 932), 39);
}

TEST_F(RandoMansionBayCoveLogicTest, EveryAbilityAndThePumpkinOpenAllButTheWimbitPlinket) {
    LearnAll();
    SetFlag(kPumpkinPaid);
    Reach(kMansion);
    // Ids 77 to 96 are twenty regions, so this count means that none of them is left out.
    EXPECT_EQ(ReachedRegions(77, 96).size(), 20u);
    std::set<int32_t> expected = IdRun(798, 932);
    expected.erase(RC_ZWM_PLINKET_WIMBIT);
    EXPECT_EQ(ReachableChecks(798, 932), expected);
}

// The rule is called without a Reach and answers from the game as it stands at each call. 20 and
// 19 tokens mark the edge while the flag is still unset; the count then drops to 0 so that only
// the flag can make the last call true.
TEST_F(RandoMansionBayCoveLogicTest, ThePumpkinIsPaidByItsFlagOrByTwentyTokens) {
    const RandoRule& barrel = ExitRule(kMansion, 84);
    game.items[kTokens] = 20;
    EXPECT_TRUE(barrel.rule());
    game.items[kTokens] = 19;
    EXPECT_FALSE(barrel.rule());
    game.items[kTokens] = 0;
    SetFlag(kPumpkinPaid);
    EXPECT_TRUE(barrel.rule());
}

TEST_F(RandoMansionBayCoveLogicTest, TheWellLetsAPumpkinOutOnlyOutsideSeedGeneration) {
    Reach(kWell);
    EXPECT_EQ(ReachedRegions(77, 96), std::vector<int32_t> { kWell }) << "a normal form without climbing stays";

    SetFlag(kPumpkinPaid);
    Reach(kWell);
    EXPECT_EQ(ReachedRegions(77, 96), std::vector<int32_t> { kWell }) << "the paid form is not the current one";

    // Paying and wearing the form are separate conditions: with the flag already set, the change
    // of form is what opens the way out.
    game.transform = kPumpkin;
    Reach(kWell);
    EXPECT_TRUE(Rando_LogicState().regions[kMansion].reached);
    RandoLogic_SetGeneratingSeed(true);
    Reach(kWell);
    // Region 83 was reached by the search just before, so a false here also shows that Reach
    // starts afresh and does not add to earlier results.
    EXPECT_FALSE(Rando_LogicState().regions[kMansion].reached) << "a seed never counts on the player's form";

    // The generating switch lies outside the game object, so it is turned off again by hand before
    // the last case, which leaves by climbing in another form.
    RandoLogic_SetGeneratingSeed(false);
    game.transform = 1;
    Learn({ ABILITY_5_CLIMB });
    Reach(kWell);
    EXPECT_TRUE(Rando_LogicState().regions[kMansion].reached);
}

TEST_F(RandoMansionBayCoveLogicTest, TheKlonkoRoomIsEnteredFromTheBathroomAndLeadsBackThere) {
    for (const auto& [id, region] : Rando_RegionTable()) {
        // The comparison runs over the whole table and works both ways: region 85 must have an
        // exit to 89, and no other region may have one.
        EXPECT_EQ(region.exits.contains(89), id == 85) << "region " << id;
    }
    EXPECT_EQ(Rando_RegionTable().at(89).exits.size(), 1u);
    EXPECT_TRUE(Rando_RegionTable().at(89).exits.contains(85));
}

TEST_F(RandoMansionBayCoveLogicTest, TheBayWithNothingLearnedRaisesNoEvent) {
    Reach(kBay);
    EXPECT_EQ(ReachedRegions(101, 116), (std::vector<int32_t> { kBay, 107, 109, 114, 116 }));
    EXPECT_TRUE(Rando_LogicState().regions[69].reached) << "the way back to the lair";
    EXPECT_EQ(
        ReachableChecks(933, 1065),
        Joined(
            { { 949, 951, 952, 958, 960 }, IdRun(969, 972), IdRun(988, 991), IdRun(1016, 1020), IdRun(1025, 1035) }));
    // Reaching a region does not by itself raise its events. Region 107 is among those reached
    // above and still none of these four is set.
    for (const int32_t event : { 57, 58, 59, 67 }) {
        EXPECT_FALSE(EventSet(event)) << "event " << event;
    }
}

TEST_F(RandoMansionBayCoveLogicTest, ThePropellerPlinketNeedsBothSwitchesAndDiving) {
    // The lambda looks the check up anew at each call, so it follows the latest Reach; a stored
    // bool would keep the first answer.
    const auto propeller = [] { return Rando_LogicState().checks[RC_XQB_PLINKET_PROPELLOR].reachable; };
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_8_FLAP_FLIP, ABILITY_F_DIVE });
    Reach(kBay);
    EXPECT_TRUE(EventSet(RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST));
    EXPECT_TRUE(EventSet(RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND));
    EXPECT_TRUE(EventSet(57)) << "the anchor room's switch, read by no rule";
    EXPECT_TRUE(propeller());

    // The abilities are emptied before the next set is learned, so the flap flip from the first
    // case cannot linger and hide that the second switch depends on it.
    game.abilities.clear();
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_F_DIVE });
    Reach(kBay);
    EXPECT_TRUE(EventSet(RA_TRIGGER_SWITCH_XQB_PROPELLOR_FIRST));
    EXPECT_FALSE(EventSet(RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND)) << "the second switch needs the flap flip";
    EXPECT_FALSE(propeller());
    EXPECT_TRUE(Rando_LogicState().checks[RC_XQB_PLINKET_ENGINE_ROOM].reachable) << "the first switch is enough";

    game.abilities.clear();
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_8_FLAP_FLIP });
    Reach(kBay);
    EXPECT_TRUE(EventSet(RA_TRIGGER_SWITCH_XQB_PROPELLOR_SECOND));
    // Both switches can be thrown without diving, so the missing ability bars the plinket itself
    // and not the events before it.
    EXPECT_FALSE(propeller()) << "without diving";
}

TEST_F(RandoMansionBayCoveLogicTest, TheSecondContainerLetsOutOnlyAClimberOrAFlapFlipper) {
    struct Case {
        // An initializer_list does not own its elements. They live as long as the cases array here
        // because the array is initialized directly from braces; filling a Case from a list made
        // elsewhere could leave it dangling.
        std::initializer_list<int32_t> abilities;
        bool out;
    };
    const Case cases[] = { { {}, false },
                           { { ABILITY_6_EGGS, ABILITY_10_TALON_TROT }, false },
                           { { ABILITY_5_CLIMB }, true },
                           { { ABILITY_8_FLAP_FLIP }, true } };
    for (const Case& c : cases) {
        game.abilities.clear();
        Learn(c.abilities);
        Reach(kSecondContainer);
        // The bay is the region outside the container, so whether it is reached tells whether the
        // player got out. Eggs with talon trot stay inside, while either of the other two
        // abilities is enough alone.
        EXPECT_EQ(Rando_LogicState().regions[kBay].reached, c.out) << c.abilities.size() << " abilities";
    }
}

TEST_F(RandoMansionBayCoveLogicTest, TheCoveWithNothingLearnedHoldsTheBeachAndTheIsland) {
    Reach(kCove);
    EXPECT_EQ(ReachedRegions(118, 125), (std::vector<int32_t> { kCove, 125 }));
    EXPECT_FALSE(EventSet(RA_DRAIN_WATER_SANDCASTLE));
}

TEST_F(RandoMansionBayCoveLogicTest, EggsDrainTheSandcastleAndItsRoomFollows) {
    Learn({ ABILITY_6_EGGS });
    Reach(kCove);
    // One Reach call both raises the event and goes on to region 120, so the search has to look at
    // exits again after an event changes.
    EXPECT_TRUE(EventSet(RA_DRAIN_WATER_SANDCASTLE));
    EXPECT_EQ(ReachedRegions(118, 125), (std::vector<int32_t> { kCove, 120, 125 }));
    EXPECT_EQ(ReachableChecks(1148, 1151).size(), 4u);
    EXPECT_FALSE(Rando_LogicState().checks[RC_JQC_PLINKET_SANDCASTLE].reachable) << "it needs the beak buster";
}

TEST_F(RandoMansionBayCoveLogicTest, TheRedCrossNeedsOnlyTheBeakBusterAndTheShockJump) {
    const auto redCross = [] { return Rando_LogicState().checks[RC_JQC_PLINKET_RED_X].reachable; };
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_D_SHOCK_JUMP });
    Reach(kCove);
    EXPECT_TRUE(redCross()) << "the beak buster is the attack";
    game.abilities.clear();
    // Shock jump stays and eggs take the place of the beak buster, which shows that having another
    // ability to attack with does not satisfy this rule.
    Learn({ ABILITY_D_SHOCK_JUMP, ABILITY_6_EGGS });
    Reach(kCove);
    EXPECT_FALSE(redCross());
}

TEST_F(RandoMansionBayCoveLogicTest, TheWholeGraphFromTheStartAreaLeavesOutOnlyWhatNoRuleReaches) {
    LearnAll();
    for (int32_t flag = 49; flag <= 57; flag++) {
        SetFlag(flag); // every world open
    }
    for (int32_t flag = 144; flag <= 148; flag++) {
        SetFlag(flag); // every form paid
    }
    game.noteTotal = 900;
    game.items[38] = 100;
    Reach(117);
    std::set<int32_t> unreachedRegions;
    // The last region id is included here, while kRandoCheckCount in the loop over the checks is
    // one past the last id.
    for (int32_t id = kRandoFirstRegion; id <= kRandoLastRegion; id++) {
        if (!Rando_LogicState().regions[id].reached) {
            unreachedRegions.insert(id);
        }
    }
    // The region table gives region 13 nine locations and regions 18 and 35 none. The nine are the
    // green wimbit and the eight ids 235 to 242 expected below.
    EXPECT_EQ(unreachedRegions, (std::set<int32_t> { 13, 18, 35 }));
    std::set<int32_t> unreachedChecks;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        if (!Rando_LogicState().checks[id].reachable) {
            unreachedChecks.insert(id);
        }
    }
    // The wimbit plinkets wait for a seed's placements; the lair's plinkets behind the
    // witch switches that no region grants; the rooms no exit enters.
    const std::set<int32_t> wimbitPlinkets = { RC_VQS_PLINKET_WIMBIT, RC_JV_PLINKET_WIMBIT,  RC_ZZW_PLINKET_WIMBIT,
                                               RC_ZP_PLINKET_WIMBIT,  RC_QV_PLINKET_WIMBIT,  RC_ZM_PLINKET_WIMBIT,
                                               RC_ZWM_PLINKET_WIMBIT, RC_XQB_PLINKET_WIMBIT, RC_JQC_PLINKET_WIMBIT };
    EXPECT_EQ(unreachedChecks,
              Joined({ wimbitPlinkets,
                       { RC_JL_PLINKET_WITCH_SWITCH_JORRUMS_CAVERN, RC_JL_PLINKET_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD,
                         RC_JL_PLINKET_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION },
                       { RC_JV_WIMBIT_GREEN },
                       IdRun(235, 242) }));
}

} // namespace

}  // namespace rando_mansion_bay_cove_logic_test
