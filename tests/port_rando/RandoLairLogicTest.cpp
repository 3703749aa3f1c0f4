// The lair, the start area, Quasbi's Valley and Zorble's Mountain: their regions as
// built against the rows written down apart, the walk from the start area, and the
// rules at the edges where they turn.
#include "HubWorldRows.h"
#include "LogicFixture.h"

#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"

#include <set>
#include <string>

namespace {

using RandoLairLogicTest = LogicTest;

constexpr int32_t kStartArea = 117;
constexpr int32_t kNotes = 12;
constexpr int32_t kPieces = 14;
constexpr int32_t kTokens = 28;

std::set<int32_t> ReachedRegionSet() {
    std::set<int32_t> reached;
    for (int32_t id = kRandoFirstRegion; id <= kRandoLastRegion; id++) {
        if (Rando_LogicState().regions[id].reached) {
            reached.insert(id);
        }
    }
    return reached;
}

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
    return Rando_RegionTable().at(region).locations.at(check);
}

const RandoRule& ExitRule(int32_t region, int32_t target) {
    return Rando_RegionTable().at(region).exits.at(target);
}

TEST_F(RandoLairLogicTest, TheRegionsAreTheRowsWrittenDown) {
    for (const RegionRow& row : HubWorldRows()) {
        SCOPED_TRACE(row.id);
        ASSERT_TRUE(Rando_RegionTable().contains(row.id));
        const RandoRegion& region = Rando_RegionTable().at(row.id);
        EXPECT_STREQ(region.name, row.name);
        EXPECT_EQ(region.map, row.map);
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
        std::vector<int32_t> events;
        for (const RandoEventRule& event : region.events) {
            events.push_back(event.event);
        }
        EXPECT_EQ(events, row.events);
    }
}

TEST_F(RandoLairLogicTest, AlwaysOpenEntriesKeepTheEmptyText) {
    struct World {
        int32_t first;
        int32_t last;
        size_t entries;
        size_t open;
    };
    const World worlds[] = { { 48, 55, 143, 81 }, { 97, 100, 133, 104 } };
    for (const World& world : worlds) {
        size_t entries = 0;
        size_t open = 0;
        for (int32_t id = world.first; id <= world.last; id++) {
            const RandoRegion& region = Rando_RegionTable().at(id);
            for (const auto* rules : { &region.locations, &region.exits }) {
                for (const auto& [key, rule] : *rules) {
                    entries++;
                    open += rule.text.empty() ? 1 : 0;
                }
            }
        }
        EXPECT_EQ(entries, world.entries) << "regions " << world.first << " to " << world.last;
        EXPECT_EQ(open, world.open) << "regions " << world.first << " to " << world.last;
    }
}

TEST_F(RandoLairLogicTest, TheStartAreaLeadsIntoTheLobbyAndNothingLeadsBack) {
    Reach(kStartArea);
    EXPECT_EQ(ReachedRegionSet(), (std::set<int32_t> { 62, kStartArea }));
    EXPECT_EQ(SetEvents(), std::set<int32_t> { 42 });
    EXPECT_EQ(ReachableChecks(),
              (std::set<int32_t> { RC_JL_PLINKET_LOBBY, RC_QM_MOLEHILL_ATTACK, RC_QM_MOLEHILL_BEAK_BARGE,
                                   RC_QM_MOLEHILL_CAMERA_CONTROL, RC_QM_MOLEHILL_CLIMB, RC_QM_MOLEHILL_DIVE,
                                   RC_QM_MOLEHILL_JUMP }));

    game.items[kPieces] = 1;
    Reach(kStartArea);
    EXPECT_EQ(ReachedRegionSet(), (std::set<int32_t> { 62, 97, 98, 99, kStartArea }))
        << "the lobby's picture costs one piece";
    EXPECT_EQ(ReachableChecks().size(), 103u);

    for (const auto& [id, region] : Rando_RegionTable()) {
        EXPECT_FALSE(region.exits.contains(kStartArea)) << "region " << id;
    }
}

TEST_F(RandoLairLogicTest, TheFirstNoteDoorNeedsFiftyNotesAndItsEvent) {
    const RandoRule& door = ExitRule(62, 75);
    Rando_LogicState().events[22].set = true;
    game.items[kNotes] = 49;
    EXPECT_FALSE(door.rule());
    game.items[kNotes] = 50;
    EXPECT_TRUE(door.rule());
    Rando_LogicState().events[22].set = false;
    EXPECT_FALSE(door.rule()) << "notes without the event";
}

TEST_F(RandoLairLogicTest, TheFinalDoorNeedsFlightBeakBombAndEggs) {
    const RandoRule& door = ExitRule(60, 59);
    game.items[kPieces] = 25;
    Rando_LogicState().events[39].set = true;
    const int32_t needed[] = { ABILITY_9_FLIGHT, ABILITY_1_BEAK_BOMB, ABILITY_6_EGGS };
    for (int mask = 0; mask < 8; mask++) {
        game.abilities.clear();
        for (int bit = 0; bit < 3; bit++) {
            if (mask & (1 << bit)) {
                game.abilities[needed[bit]] = 1;
            }
        }
        EXPECT_EQ(door.rule(), mask == 7) << "abilities mask " << mask;
    }
    game.items[kPieces] = 24;
    EXPECT_FALSE(door.rule()) << "one piece short of the last picture";
}

TEST_F(RandoLairLogicTest, TheTermiteNeedsItsCostPaidOrFiveTokens) {
    const RandoRule& climb = ExitRule(98, 100);
    SetFlag(144);
    EXPECT_TRUE(climb.rule()) << "paid, no tokens";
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
        const bool turboAndDive = (mask & 1) && (mask & 4);
        EXPECT_EQ(Reachable(RC_QV_NOTE_MOAT_BOTTOM_1, RC_QV_NOTE_MOAT_BOTTOM_6), turboAndDive ? 6 : 0)
            << "abilities mask " << mask;
    }
}

TEST_F(RandoLairLogicTest, TheValleysWimbitPlinketNeedsExactlyFive) {
    const RandoRule& plinket = LocationRule(48, RC_QV_PLINKET_WIMBIT);
    const int32_t sources[] = { RC_QV_WIMBIT_BLUE, RC_QV_WIMBIT_GREEN,  RC_QV_WIMBIT_ORANGE,
                                RC_QV_WIMBIT_PINK, RC_QV_WIMBIT_YELLOW, RC_QV_PLINKET_MAZE };
    for (const int32_t source : sources) {
        RandoCheckState state {};
        state.itemId = RI_WIMBIT_GREEN;
        state.sourceCheckId = source;
        Rando_RunState().push_back(state);
    }
    for (int reachable = 0; reachable <= 6; reachable++) {
        for (int i = 0; i < 6; i++) {
            Rando_LogicState().checks[sources[i]].reachable = i < reachable;
        }
        EXPECT_EQ(plinket.rule(), reachable == 5) << reachable << " reachable";
    }
}

TEST_F(RandoLairLogicTest, ThePipesChainSettlesOverSuccessivePasses) {
    const int32_t start[] = { 64 };
    Learn({ ABILITY_2_BEAK_BUSTER, ABILITY_7_FEATHERY_FLAP });
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(EventSet(53));
    EXPECT_TRUE(EventSet(48));
    EXPECT_TRUE(EventSet(49));
    EXPECT_FALSE(EventSet(34)) << "the last step needs dive";
    Learn({ ABILITY_F_DIVE });
    RandoLogic_ReachFrom(start);
    EXPECT_TRUE(EventSet(34)) << "listed before the events it needs";
}

TEST_F(RandoLairLogicTest, WitchSwitchesNoRegionGrantsKeepTheirPlinketsOutOfLogic) {
    LearnAll();
    for (int32_t flag = 142; flag <= 148; flag++) {
        SetFlag(flag);
    }
    game.items[kNotes] = 900;
    game.items[kPieces] = 100;
    Reach(kStartArea);
    EXPECT_TRUE(EventSet(20)) << "the end of the game is reached";
    EXPECT_TRUE(Rando_LogicState().regions[48].reached);
    EXPECT_FALSE(Rando_LogicState().regions[50].reached);
    // With no wimbits placed, the wimbit plinkets stay closed too.
    EXPECT_EQ(Reachable(544, 672), 129 - 10 - 1) << "all of the valley but the maze pyramid";
    EXPECT_EQ(Reachable(673, 797), 125 - 1);
    EXPECT_EQ(Reachable(1066, 1077), 12);
    for (const int32_t check :
         { RC_JL_PLINKET_WITCH_SWITCH_JORRUMS_CAVERN, RC_JL_PLINKET_WITCH_SWITCH_ZICKLE_ZOCKLE_WOOD,
           RC_JL_PLINKET_WITCH_SWITCH_QUASBIS_VALLEY, RC_JL_PLINKET_WITCH_SWITCH_ZOBBLY_WEMPLE_MANSION }) {
        EXPECT_FALSE(Rando_LogicState().checks[check].reachable) << check;
    }
    for (const int32_t check : { RC_JL_PLINKET_WITCH_SWITCH_VORBLEQUIP_SWAMP, RC_JL_PLINKET_WITCH_SWITCH_ZILBERY_PEAK,
                                 RC_JL_PLINKET_WITCH_SWITCH_ZORBLES_MOUNTAIN }) {
        EXPECT_TRUE(Rando_LogicState().checks[check].reachable) << check;
    }
}

} // namespace
