// The lair, the start area, Quasbi's Valley and Zorble's Mountain: their regions (and
// the mansion's, the bay's and the cove's) as built against the rows written down apart,
// the walk from the start area, and the rules at the edges where they turn.
#include "HubWorldRows.h"
#include "LogicFixture.h"
#include "MansionBayCoveRows.h"

#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"

#include <set>
#include <string>

namespace rando_lair_logic_test {

namespace {

using RandoLairLogicTest = LogicTest;

constexpr int32_t kStartArea = 117;
// The pieces in hand in play: what the podiums spend. The notes are the game's total.
constexpr int32_t kPieces = 38;
constexpr int32_t kTokens = 28;

// Reads what the last walk left in the logic state, so a walk has to come first. Comparing whole
// sets catches a region reached too many as well as one missing.
std::set<int32_t> ReachedRegionSet() {
    std::set<int32_t> reached;
    for (int32_t id = kRandoFirstRegion; id <= kRandoLastRegion; id++) {
        if (Rando_LogicState().regions[id].reached) {
            reached.insert(id);
        }
    }
    return reached;
}

// Events are numbered from 0, unlike the checks, whose id 0 is no check.
std::set<int32_t> SetEvents() {
    std::set<int32_t> set;
    for (int32_t id = 0; id < kRandoEventCount; id++) {
        if (Rando_LogicState().events[id].set) {
            set.insert(id);
        }
    }
    return set;
}

std::set<int32_t> ReachableChecks() {
    std::set<int32_t> reachable;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        if (Rando_LogicState().checks[id].reachable) {
            reachable.insert(id);
        }
    }
    return reachable;
}

const RandoRule& LocationRule(int32_t region, int32_t check) {
    // An id the table lacks throws here and fails the test; an indexing lookup could add an empty
    // rule to the live table instead.
    return Rando_RegionTable().at(region).locations.at(check);
}

const RandoRule& ExitRule(int32_t region, int32_t target) {
    return Rando_RegionTable().at(region).exits.at(target);
}

TEST_F(RandoLairLogicTest, TheRegionsAreTheRowsWrittenDown) {
    std::vector<RegionRow> rows = HubWorldRows();
    // Both iterators have to belong to one container, so the rows must come from a single list
    // returned by reference, not from a new copy for each call.
    rows.insert(rows.end(), MansionBayCoveRows().begin(), MansionBayCoveRows().end());
    for (const RegionRow& row : rows) {
        SCOPED_TRACE(row.id);
        // Stops at a missing region with its id in the trace, before the lookup below would throw.
        ASSERT_TRUE(Rando_RegionTable().contains(row.id));
        const RandoRegion& region = Rando_RegionTable().at(row.id);
        EXPECT_STREQ(region.name, row.name);
        EXPECT_EQ(region.map, row.map);
        // Rules are compared by their text. Both sides become lists of pairs, so the written rows
        // have to follow the order in which the table yields its entries.
        std::vector<std::pair<int32_t, std::string>> locations, exits, expectedLocations, expectedExits;
        for (const auto& [check, rule] : region.locations) {
            locations.emplace_back(check, rule.text);
        }
        for (const auto& [target, rule] : region.exits) {
            exits.emplace_back(target, rule.text);
        }
        for (const auto& [check, text] : row.locations) {
            expectedLocations.emplace_back(check, text);
        }
        for (const auto& [target, text] : row.exits) {
            expectedExits.emplace_back(target, text);
        }
        EXPECT_EQ(locations, expectedLocations);
        EXPECT_EQ(exits, expectedExits);
        // Only the ids and order of the events are compared here; the lair events' rules are tried
        // one by one further down.
        std::vector<int32_t> events;
        for (const RandoEventRule& event : region.events) {
            events.push_back(event.event);
        }
        EXPECT_EQ(events, row.events);
    }
}

TEST_F(RandoLairLogicTest, AlwaysOpenEntriesKeepTheEmptyText) {
    // A range of regions, its number of locations and exits together, and how many of those have
    // no rule text. Regions 97 to 100 have 133 entries, 104 of them open, which leaves 29 with a
    // condition.
    struct World {
        int32_t first;
        int32_t last;
        size_t entries;
        size_t open;
    };
    const World worlds[] = {
        { 48, 55, 144, 82 }, { 77, 96, 175, 94 }, { 97, 100, 133, 104 }, { 101, 116, 164, 83 }, { 118, 125, 145, 72 }
    };
    for (const World& world : worlds) {
        size_t entries = 0;
        size_t open = 0;
        for (int32_t id = world.first; id <= world.last; id++) {
            const RandoRegion& region = Rando_RegionTable().at(id);
            for (const auto* rules : { &region.locations, &region.exits }) {
                for (const auto& [key, rule] : *rules) {
                    entries++;
                    // An empty text is how an entry without a condition is told apart, so a text
                    // added to or dropped from a rule changes this count even if the number of
                    // entries stays the same.
                    open += rule.text.empty() ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(entries, world.entries) << "regions " << world.first << " to " << world.last;
        EXPECT_EQ(open, world.open) << "regions " << world.first << " to " << world.last;
    }
}

TEST_F(RandoLairLogicTest, TheStartAreaLeadsIntoTheLobbyAndNothingLeadsBack) {
    // Molehills unshuffled, the way out opens once the start area's nine moves are learned.
    Reach(kStartArea);
    EXPECT_EQ(ReachedRegionSet(), (std::set<int32_t> { kStartArea }));
    // Eight of the nine moves, with 5, climbing, left out: the way into the lobby has to stay
    // shut.
    Learn({ 15, 4, 12, 11, 0, 10, 7, 8 });
    Reach(kStartArea);
    EXPECT_EQ(ReachedRegionSet(), (std::set<int32_t> { kStartArea })) << "climbing not learned";
    // Starts over so that exactly the nine listed moves are held.
    game.abilities.clear();
    Learn({ 15, 4, 12, 11, 0, 10, 7, 8, 5 });
    Reach(kStartArea);
    EXPECT_EQ(ReachedRegionSet(), (std::set<int32_t> { 62, kStartArea }));
    // Event 42 belongs to region 62, so it is set only because the walk got into the lobby.
    EXPECT_EQ(SetEvents(), std::set<int32_t> { 42 });
    // The moves reach the start area's six honeycombs too.
    EXPECT_EQ(ReachableChecks(),
              (std::set<int32_t> { RC_JL_PLINKET_LOBBY, 1066, 1067, 1068, 1069, 1070, 1071, RC_QM_MOLEHILL_ATTACK,
                                   RC_QM_MOLEHILL_BEAK_BARGE, RC_QM_MOLEHILL_CAMERA_CONTROL, RC_QM_MOLEHILL_CLIMB,
                                   RC_QM_MOLEHILL_DIVE, RC_QM_MOLEHILL_JUMP }));

    game.items[kPieces] = 1;
    Reach(kStartArea);
    // Region 100 stays out although its neighbour 98 is reached: the way between them needs the
    // termite, and there are no tokens in hand and no paid flag.
    EXPECT_EQ(ReachedRegionSet(), (std::set<int32_t> { 62, 97, 98, 99, kStartArea }))
        << "the lobby's picture costs one piece";
    // 13 checks were within reach before the picture, so the world behind it adds 107.
    EXPECT_EQ(ReachableChecks().size(), 120u);

    for (const auto& [id, region] : Rando_RegionTable()) {
        EXPECT_FALSE(region.exits.contains(kStartArea)) << "region " << id;
    }
}

TEST_F(RandoLairLogicTest, TheFirstNoteDoorNeedsFiftyNotesAndItsEvent) {
    const RandoRule& door = ExitRule(62, 75);
    // The event is set by hand and no walk is run, so the door's rule is judged by itself.
    Rando_LogicState().events[22].set = true;
    // 49 and 50 lie on either side of the limit, which shows that fifty notes are enough and one
    // fewer is not.
    game.noteTotal = 49;
    EXPECT_FALSE(door.rule());
    game.noteTotal = 50;
    EXPECT_TRUE(door.rule());
    Rando_LogicState().events[22].set = false;
    EXPECT_FALSE(door.rule()) << "notes without the event";
}

TEST_F(RandoLairLogicTest, TheFinalDoorNeedsFlightBeakBombAndEggs) {
    const RandoRule& door = ExitRule(60, 59);
    // Pieces and event are given and stay fixed, so only the abilities decide within the loop.
    game.items[kPieces] = 25;
    Rando_LogicState().events[39].set = true;
    const int32_t needed[] = { ABILITY_9_FLIGHT, ABILITY_1_BEAK_BOMB, ABILITY_6_EGGS };
    // Each bit stands for one ability, so 0 to 7 covers every combination. Mask 5, for example, is
    // flight and eggs without the beak bomb, and the door must stay shut.
    for (int mask = 0; mask < 8; mask++) {
        game.abilities.clear();
        for (int bit = 0; bit < 3; bit++) {
            if (mask & (1 << bit)) {
                game.abilities[needed[bit]] = 1;
            }
        }
        EXPECT_EQ(door.rule(), mask == 7) << "abilities mask " << mask;
    }
    // The last mask, 7, has left all three abilities in hand, so the missing piece alone closes
    // the door.
    game.items[kPieces] = 24;
    EXPECT_FALSE(door.rule()) << "one piece short of the last picture";
}

TEST_F(RandoLairLogicTest, TheTermiteNeedsItsCostPaidOrFiveTokens) {
    const RandoRule& climb = ExitRule(98, 100);
    // Flag 144 records that the termite's cost is paid, and it opens the way even with the tokens
    // gone.
    SetFlag(144);
    EXPECT_TRUE(climb.rule()) << "paid, no tokens";
    // Takes the payment back, so that from here on the tokens alone decide.
    game.flags.clear();
    game.items[kTokens] = 4;
    EXPECT_FALSE(climb.rule());
    game.items[kTokens] = 5;
    EXPECT_TRUE(climb.rule());
}

TEST_F(RandoLairLogicTest, StartAreaHoneycombsOpenWithAnyOfTheirAbilities) {
    struct Case {
        int32_t check;
        std::set<int32_t> opening;
    };
    const Case cases[] = {
        { RC_QM_EMPTY_HONEYCOMB_TREE, { ABILITY_5_CLIMB, ABILITY_8_FLAP_FLIP } },
        { RC_QM_EMPTY_HONEYCOMB_DOLMOS,
          { ABILITY_0_BARGE, ABILITY_2_BEAK_BUSTER, ABILITY_6_EGGS, ABILITY_12_SHIMMERGUARD } },
    };
    for (const Case& one : cases) {
        const RandoRule& rule = LocationRule(kStartArea, one.check);
        // One ability at a time: those in the set have to open the honeycomb alone, and the others
        // must not.
        for (int32_t ability = 0; ability <= 18; ability++) {
            game.abilities.clear();
            game.abilities[ability] = 1;
            EXPECT_EQ(rule.rule(), one.opening.contains(ability)) << "check " << one.check << ", ability " << ability;
        }
    }
}

TEST_F(RandoLairLogicTest, TheMoatFloorOpensWithTurboTalonAndDive) {
    const int32_t abilities[] = { ABILITY_F_DIVE, ABILITY_10_TALON_TROT, ABILITY_11_TURBO_TALON };
    for (int mask = 0; mask < 8; mask++) {
        game.abilities.clear();
        for (int bit = 0; bit < 3; bit++) {
            if (mask & (1 << bit)) {
                game.abilities[abilities[bit]] = 1;
            }
        }
        Reach(48);
        // Bit 0 is dive and bit 2 the turbo talon, so only masks 5 and 7 open the floor. Talon
        // trot makes no difference: with dive alone, mask 3, the notes stay out of reach.
        const bool turboAndDive = (mask & 1) && (mask & 4);
        // Counts the reachable checks from the first id to the last; the six notes open together
        // or not at all.
        EXPECT_EQ(Reachable(RC_QV_NOTE_MOAT_BOTTOM_1, RC_QV_NOTE_MOAT_BOTTOM_6), turboAndDive ? 6 : 0)
            << "abilities mask " << mask;
    }
}

TEST_F(RandoLairLogicTest, TheValleysWimbitPlinketNeedsExactlyFive) {
    const RandoRule& plinket = LocationRule(48, RC_QV_PLINKET_WIMBIT);
    const int32_t sources[] = { RC_QV_WIMBIT_BLUE, RC_QV_WIMBIT_GREEN,  RC_QV_WIMBIT_ORANGE,
                                RC_QV_WIMBIT_PINK, RC_QV_WIMBIT_YELLOW, RC_QV_PLINKET_MAZE };
    // Each lies where the next one came from.
    const auto placeOf = [&sources](int i) { return sources[(i + 1) % 6]; };
    for (int i = 0; i < 6; i++) {
        RandoCheckState state {};
        state.checkId = placeOf(i);
        // All six hold a wimbit item, the one taken from the maze plinket's check included, so
        // there can be one more wimbit than the rule asks for.
        state.itemId = RI_WIMBIT_GREEN;
        state.sourceCheckId = sources[i];
        Rando_RunState().push_back(state);
    }
    for (int reachable = 0; reachable <= 6; reachable++) {
        for (int i = 0; i < 6; i++) {
            // With five reachable, the places are those of sources 1 to 5: the maze plinket's
            // check is among them and the blue wimbit's is not. A rule that looked at the wimbits'
            // own checks would find only four there.
            Rando_LogicState().checks[placeOf(i)].reachable = i < reachable;
        }
        // Six reachable wimbits close the plinket again, as the rule asks for exactly five and not
        // for at least five.
        EXPECT_EQ(plinket.rule(), reachable == 5) << reachable << " reachable";
    }
}

TEST_F(RandoLairLogicTest, ThePipesChainSettlesOverSuccessivePasses) {
    const int32_t start[] = { 64 };
    // The chain runs 53, 48, 49, 34: beak buster sets 53, the flap then allows 48, that allows 49,
    // and 34 needs 49 and dive. The last step comes first in the region's list, so a single pass
    // down the list cannot settle it.
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_7_FEATHERY_FLAP });
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(EventSet(53));
    EXPECT_TRUE(EventSet(48));
    EXPECT_TRUE(EventSet(49));
    // Event 49 is set by now, so the missing dive is all that holds this step back.
    EXPECT_FALSE(EventSet(34)) << "the last step needs dive";
    Learn({ ABILITY_F_DIVE });
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(EventSet(34)) << "listed before the events it needs";
}

TEST_F(RandoLairLogicTest, WitchSwitchesNoRegionGrantsKeepTheirPlinketsOutOfLogic) {
    LearnAll();
    // These flags include 144 and 147, the paid termite and the paid crocodile, so no way stays
    // shut for want of tokens.
    for (int32_t flag = 142; flag <= 148; flag++) {
        SetFlag(flag);
    }
    game.noteTotal = 900;
    game.items[kPieces] = 100;
    Reach(kStartArea);
    EXPECT_TRUE(EventSet(20)) << "the end of the game is reached";
    EXPECT_TRUE(Rando_LogicState().regions[48].reached);
    EXPECT_TRUE(Rando_LogicState().regions[50].reached) << "the maze pyramid, by its stairs";
    // With no wimbits placed, the wimbit plinkets stay closed.
    EXPECT_EQ(Reachable(544, 672), 129 - 1) << "all of the valley but its wimbit plinket";
    // Ids 673 to 797 are 125 checks, and again one of them, the wimbit plinket, stays closed.
    EXPECT_EQ(Reachable(673, 797), 125 - 1);
    EXPECT_EQ(Reachable(1066, 1077), 12);
    // Even with all abilities, notes and pieces these three stay closed, because no region sets
    // the events they wait for. The fill must therefore not count on them.
    for (const int32_t check : { RC_JL_PLINKET_WITCH_SWITCH_JORRUMS_CAVERN, RC_JL_PLINKET_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD,
                                 RC_JL_PLINKET_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION }) {
        EXPECT_FALSE(Rando_LogicState().checks[check].reachable) << check;
    }
    // The contrast: these four switches are granted by regions the walk reaches, so their plinkets
    // are in logic.
    for (const int32_t check : { RC_JL_PLINKET_WITCH_SWITCH_VORBLEQUIP_SWAMP, RC_JL_PLINKET_WITCH_SWITCH_ZILBERY_PEAK,
                                 RC_JL_PLINKET_WITCH_SWITCH_ZORBLES_MOUNTAIN, RC_JL_PLINKET_WITCH_SWITCH_QUASBIS_VALLEY }) {
        EXPECT_TRUE(Rando_LogicState().checks[check].reachable) << check;
    }
}

// One lair event: the abilities it needs all of, those it needs one of, the events it
// needs and the notes it needs.
struct EventCase {
    int32_t region;
    int32_t event;
    std::vector<int32_t> all;
    std::vector<int32_t> any;
    std::vector<int32_t> events;
    int32_t notes;
};

const std::vector<EventCase>& LairEventCases() {
    // Other abilities may serve as well, so a case that uses this one shows that it is enough, and
    // taking it away leaves no other jump in hand.
    constexpr int32_t kJump = ABILITY_7_FEATHERY_FLAP; // one way to extend a jump
    static const std::vector<EventCase> cases = {
        { 56, 23, { ABILITY_10_TALON_TROT }, {}, {}, 0 },
        // The wood's podium comes up only once its switch (event 50) is pounded.
        { 56, 36, { ABILITY_F_DIVE }, {}, { 50 }, 0 },
        { 57, 24, { ABILITY_D_SHOCK_JUMP }, {}, {}, 0 },
        { 58, 27, { ABILITY_8_FLAP_FLIP }, {}, { 55 }, 0 },
        { 58,
          56,
          { ABILITY_2_BEAK_BUSTER },
          { ABILITY_6_EGGS, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP },
          { 55 },
          0 },
        { 59, 20, {}, {}, {}, 0 },
        { 60, 19, {}, {}, {}, 0 },
        { 60, 29, {}, {}, {}, 0 },
        { 60, 30, {}, {}, { 29 }, 810 },
        { 60, 31, {}, {}, { 29 }, 810 },
        { 60, 32, {}, {}, { 29 }, 810 },
        { 60, 33, {}, {}, { 29 }, 810 },
        { 60, 39, {}, {}, { 29 }, 810 },
        { 61, 18, {}, {}, {}, 0 },
        { 62, 22, { ABILITY_10_TALON_TROT }, {}, {}, 0 },
        { 62, 42, {}, {}, {}, 0 },
        { 63, 37, {}, { ABILITY_E_WADING_BOOTS }, {}, 0 }, // or the crocodile: below
        { 64, 34, { ABILITY_F_DIVE }, {}, { 49 }, 0 },
        { 64, 48, { kJump }, {}, { 53 }, 0 },
        { 64, 49, {}, {}, { 48 }, 0 },
        { 64, 53, { ABILITY_2_BEAK_BUSTER }, {}, {}, 0 },
        { 65, 15, {}, {}, {}, 0 },
        { 65, 28, { ABILITY_8_FLAP_FLIP }, {}, {}, 0 },
        { 65, 50, { ABILITY_2_BEAK_BUSTER, ABILITY_8_FLAP_FLIP }, {}, {}, 0 },
        { 66, 12, { ABILITY_6_EGGS }, {}, {}, 0 },
        { 66, 17, { ABILITY_6_EGGS }, {}, {}, 0 },
        { 66, 25, {}, {}, {}, 0 },
        { 66, 26, {}, {}, {}, 0 },
        { 66, 51, { ABILITY_D_SHOCK_JUMP, ABILITY_6_EGGS }, {}, {}, 0 },
        { 67,
          52,
          { ABILITY_2_BEAK_BUSTER },
          { ABILITY_0_BARGE, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP, ABILITY_6_EGGS },
          {},
          0 },
        { 68, 38, {}, {}, {}, 0 },
        { 69, 13, { ABILITY_8_FLAP_FLIP }, {}, { 54 }, 0 },
        { 69,
          55,
          { ABILITY_2_BEAK_BUSTER, kJump },
          { ABILITY_0_BARGE, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP, ABILITY_6_EGGS },
          { 54 },
          0 },
        { 71, 38, {}, {}, {}, 0 },
        { 72, 40, { kJump }, {}, {}, 0 },
        { 73, 41, {}, { ABILITY_0_BARGE, ABILITY_12_SHIMMERGUARD, ABILITY_B_RATATAT_RAP }, {}, 0 },
        { 74, 14, {}, {}, {}, 0 },
        { 75, 16, {}, {}, {}, 0 },
        { 75, 35, { ABILITY_D_SHOCK_JUMP }, {}, {}, 0 },
        { 75, 43, {}, {}, {}, 0 },
        { 76, 54, { ABILITY_2_BEAK_BUSTER }, {}, {}, 0 },
    };
    return cases;
}

// An event can belong to more than one region, as 38 does to 68 and 71, so both ids are needed to
// find a rule. Null is returned if the region does not list the event.
bool (*EventRule(int32_t region, int32_t event))() {
    for (const RandoEventRule& entry : Rando_RegionTable().at(region).events) {
        if (entry.event == event) {
            // The cast back succeeds only if the rule was stored as a plain function pointer. For
            // any other callable the target is null and must not be dereferenced.
            return *entry.rule.target<bool (*)()>();
        }
    }
    return nullptr;
}

TEST_F(RandoLairLogicTest, EachLairEventNeedsWhatItsRoomAsks) {
    size_t entries = 0;
    for (int32_t region = 56; region <= 76; region++) {
        entries += Rando_RegionTable().at(region).events.size();
    }
    // An event added to regions 56 to 76 without a case of its own makes the totals differ and
    // fails here.
    EXPECT_EQ(entries, LairEventCases().size()) << "a case for every event entry";

    for (const EventCase& one : LairEventCases()) {
        SCOPED_TRACE(testing::Message() << "region " << one.region << ", event " << one.event);
        bool (*rule)() = EventRule(one.region, one.event);
        ASSERT_NE(rule, nullptr);
        // Everything it needs, with the first of the abilities it needs one of, then
        // each requirement taken away in turn.
        const auto grant = [&](int32_t skipAbility, int32_t skipEvent, int32_t anyPick, int32_t notes) {
            game.abilities.clear();
            Rando_ResetLogicState();
            for (const int32_t ability : one.all) {
                if (ability != skipAbility) {
                    game.abilities[ability] = 1;
                }
            }
            if (anyPick >= 0) {
                game.abilities[anyPick] = 1;
            }
            for (const int32_t event : one.events) {
                Rando_LogicState().events[event].set = event != skipEvent;
            }
            game.noteTotal = notes;
        };
        // One alternative has to be held while the other requirements are taken away, or the rule
        // would be false for the wrong reason.
        const int32_t firstAny = one.any.empty() ? -1 : one.any.front();
        grant(-1, -1, firstAny, one.notes);
        EXPECT_TRUE(rule());
        // Each ability is missing alone while all else is granted, so a false answer can only come
        // from that one.
        for (const int32_t ability : one.all) {
            grant(ability, -1, firstAny, one.notes);
            EXPECT_FALSE(rule()) << "without ability " << ability;
        }
        for (const int32_t event : one.events) {
            grant(-1, event, firstAny, one.notes);
            EXPECT_FALSE(rule()) << "without event " << event;
        }
        if (one.notes > 0) {
            // The door rules that ask for 810 notes are tried with 809. Cases with 0 notes skip
            // this, as they have no limit to fall short of.
            grant(-1, -1, firstAny, one.notes - 1);
            EXPECT_FALSE(rule()) << "one note short";
        }
        // Each alternative has to be enough by itself, not just the first one used above.
        for (const int32_t ability : one.any) {
            grant(-1, -1, ability, one.notes);
            EXPECT_TRUE(rule()) << "with ability " << ability << " of the alternatives";
        }
        if (!one.any.empty()) {
            grant(-1, -1, -1, one.notes);
            EXPECT_FALSE(rule()) << "with none of the alternatives";
        }
    }
    // The paid flag is tried only after the loop, because with it set the crocodile's event would
    // hold even without the wading boots and the trial with no alternatives would fail. Abilities
    // and logic state are cleared so that the flag alone decides.
    game.abilities.clear();
    Rando_ResetLogicState();
    SetFlag(147);
    EXPECT_TRUE(EventRule(63, 37)()) << "the paid crocodile";
}

} // namespace

}  // namespace rando_lair_logic_test
