// Whole seed generations on the real logic tables, and the fill's counters.
#include "GenerationFixture.h"

#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoSeedDataPanel.h"
#include "port/UI/UIWidgets.h"

#include <algorithm>
#include <set>
#include <vector>

namespace rando_generate_test {

namespace {

using FlagWrite = qztest::FakeGameServices::FlagWrite;

std::vector<int32_t> PaidFlagsSet(const qztest::FakeGameServices& game) {
    std::vector<int32_t> flags;
    for (const FlagWrite& write : game.flagWrites) {
        if (write.kind == GAME_FLAG_PROGRESS && write.value == 1) {
            flags.push_back(write.index);
        }
    }
    return flags;
}

TEST_F(GenerationTest, CountersHoldWhatIsInHandAndPayForNothing) {
    // A token count equal to a transformation's cost pays for none: only the shaman does.
    for (const int32_t tokens : { 5, 10, 15, 20, 25 }) {
        Rando_ApplyCounters({ 0, 0, tokens, 0, 0 });
    }
    EXPECT_TRUE(PaidFlagsSet(game).empty());
    Rando_ApplyCounters({ 180, 9, 30, 3, 15 });
    EXPECT_EQ(game.items[12], 180);
    EXPECT_EQ(game.items[14], 6);
    EXPECT_EQ(game.items[28], 15);
    EXPECT_EQ(game.items[37], 15);
    EXPECT_TRUE(PaidFlagsSet(game).empty());
}

// Collects what the placement puts within reach, again and again, as a player
// would, starting from the start area with the fixed abilities only.
bool ReplayReachesGoal(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement) {
    game.abilities.clear();
    game.items.clear();
    game.flags.clear();
    game.abilities[10] = 1;
    game.abilities[19] = 1;
    std::set<int32_t> collected;
    int32_t notes = 0;
    int32_t plinkets = 0;
    int32_t tokens = 0;
    const int32_t starts[] = { 117 };
    bool progress = true;
    while (progress) {
        progress = false;
        RandoLogic_ReachFrom(starts);
        for (const RandoCheckState& state : placement) {
            if (!state.shuffled || collected.contains(state.checkId) ||
                !Rando_LogicState().checks[state.checkId].reachable) {
                continue;
            }
            collected.insert(state.checkId);
            progress = true;
            switch (Rando_GetItem(state.itemId).kind) {
                case RIK_NOTE:
                    notes++;
                    break;
                case RIK_PLINKET:
                    plinkets++;
                    break;
                case RIK_ZORBLE_TOKEN:
                    tokens++;
                    break;
                case RIK_MOLEHILL:
                    game.abilities[state.sourceSubId] = 1;
                    if (state.sourceSubId == 8) {
                        game.abilities[10] = game.abilities[7] = 1;
                    } else if (state.sourceSubId == 4) {
                        game.abilities[12] = game.abilities[11] = 1;
                    }
                    break;
                default:
                    break;
            }
        }
        game.items[12] = notes;
        game.items[14] = plinkets;
        game.items[28] = game.items[37] = tokens;
    }
    return Rando_LogicState().events[20].set;
}

TEST_F(GenerationTest, FullSeedPlacesEveryPooledItemAndCanBeFinished) {
    SaveBuffer* fresh = FreshRecord();
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(fresh));
    EXPECT_EQ(RandoRecord_GetSeedId(*fresh), 1136836824);
    EXPECT_EQ(Rando_GetGenerationStatus().status, "Generation Complete");
    EXPECT_EQ(Rando_GetGenerationStatus().totalChecks, 1207);
    EXPECT_EQ(Rando_GetGenerationStatus().totalItems, 1207);
    EXPECT_TRUE(Rando_GetGenerationStatus().complete);

    const std::vector<RandoCheckState> placement = Rando_RunState();
    std::multiset<int32_t> placedSources;
    std::multiset<int32_t> checks;
    for (const RandoCheckState& state : placement) {
        EXPECT_EQ(RandoRecord_GetCheck(*fresh, state.checkId).sourceCheckId, state.sourceCheckId);
        if (state.checkId == 0) {
            EXPECT_FALSE(state.shuffled);
            continue;
        }
        EXPECT_TRUE(state.shuffled);
        placedSources.insert(state.sourceCheckId);
        checks.insert(state.checkId);
        const bool molehillItem = Rando_GetCheck(state.sourceCheckId).kind == RIK_MOLEHILL;
        EXPECT_EQ(molehillItem, Rando_GetCheck(state.checkId).kind == RIK_MOLEHILL) << state.name;
        EXPECT_EQ(state.sourceSubId, Rando_GetCheck(state.sourceCheckId).subId);
    }
    // Every check but RC_UNKNOWN holds exactly one item, and every item is placed once.
    std::multiset<int32_t> everyCheck;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        everyCheck.insert(id);
    }
    EXPECT_EQ(checks, everyCheck);
    EXPECT_EQ(placedSources, everyCheck);

    // The simulation is undone.
    for (int32_t ability = 0; ability <= 18; ability++) {
        EXPECT_EQ(game.abilities[ability], 0) << ability;
    }
    EXPECT_EQ(game.items[12], 0);
    EXPECT_TRUE(ReplayReachesGoal(game, placement));
}

TEST_F(GenerationTest, SameManualSeedSamePlacement) {
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    const std::vector<RandoCheckState> first = Rando_RunState();
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    const std::vector<RandoCheckState>& second = Rando_RunState();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); i++) {
        EXPECT_EQ(first[i].checkId, second[i].checkId);
        EXPECT_EQ(first[i].sourceCheckId, second[i].sourceCheckId);
        EXPECT_EQ(first[i].itemId, second[i].itemId);
    }
}

TEST_F(GenerationTest, NothingShuffledKeepsEveryCheckUnshuffled) {
    SetShuffles(0);
    SetOption(RO_LOGIC, 1);
    SaveBuffer* fresh = FreshRecord();
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(fresh));
    ASSERT_EQ(Rando_RunState().size(), 1u);
    EXPECT_FALSE(Rando_RunState()[0].shuffled);
    EXPECT_EQ(Rando_Generation().mainChecks, (std::vector<int32_t> { 0 }));
    const RandoCheck& somewhere = Rando_GetCheck(500);
    const RandoCheckState kept = RandoRecord_GetCheck(*fresh, 500);
    EXPECT_EQ(kept.sourceCheckId, 500);
    EXPECT_EQ(kept.itemId, Rando_GetItemForObject(somewhere.objectId));
    EXPECT_FALSE(kept.shuffled);
}

TEST_F(GenerationTest, UnshuffledMolehillsNeverEnterTheLists) {
    SetOption(RO_SHUFFLE_MOLEHILLS, 0);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    EXPECT_TRUE(Rando_Generation().molehillChecks.empty());
    for (const int32_t id : Rando_Generation().mainChecks) {
        EXPECT_NE(Rando_GetCheck(id).kind, RIK_MOLEHILL);
    }
}

TEST_F(GenerationTest, LoadoutAbilityLeavesTheMolehillLists) {
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Eggs", 1);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    CVarClear("gRandoSettings.Loadout.Abilities.Eggs");
    const RandoGeneration& generation = Rando_Generation();
    EXPECT_EQ(generation.molehillChecks.size(), 14u);
    EXPECT_EQ(generation.molehillItems.size(), 14u);
    for (const RandoPoolEntry& entry : generation.molehillItems) {
        EXPECT_NE(entry.sourceSubId, 6);
    }
    EXPECT_EQ(std::count(generation.molehillChecks.begin(), generation.molehillChecks.end(),
                         Rando_GetCheckForMolehill(6)),
              0);
}

} // namespace

namespace {

TEST_F(GenerationTest, PanelReportsTheLastGeneration) {
    Rando_Generation() = {};
    Rando_MarkGenerationNotStarted();
    RandoSeedDataView before = Rando_SeedDataView();
    EXPECT_EQ(before.status, "Generation Not Started");
    EXPECT_EQ(before.colorId, Red);
    EXPECT_EQ(before.checks, "-1 / 1207");
    EXPECT_EQ(before.checksFraction, 0.0f);

    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    const RandoSeedDataView after = Rando_SeedDataView();
    EXPECT_EQ(after.status, "Generation Complete");
    EXPECT_EQ(after.colorId, Green);
    EXPECT_EQ(after.checks, "1207 / 1207");
    EXPECT_EQ(after.items, "1207 / 1207");
    EXPECT_EQ(after.checksFraction, 1.0f);
    EXPECT_EQ(after.seedId, 1136836824);

    Rando_SetGenerationStatus("Seed Failed to Generate");
    EXPECT_EQ(Rando_SeedDataView().colorId, Orange);
}

TEST_F(GenerationTest, StatusListsAbilitiesInAbilityOrder) {
    game.abilities[9] = 1;
    game.abilities[2] = 1;
    game.abilities[19] = 1;
    Rando_SetGenerationStatus("x");
    EXPECT_EQ(Rando_GetGenerationStatus().abilities, (std::vector<std::string> { "Beak Buster", "Flight" }));
}

} // namespace

namespace {

TEST_F(GenerationTest, LiveReachabilityStartsFromTheCurrentMapAndKeepsFillFlags) {
    Rando_ResetLogicState();
    Rando_LogicState().checks[5].filled = true;
    Rando_LogicState().checks[5].inPool = true;
    // No region lies on map 0 and no seed is being generated: nothing is reachable.
    CVarSetInteger("gRandoSettings.GeneratingSeed", 0);
    game.map = 0;
    Rando_RefreshReachability();
    EXPECT_FALSE(Rando_LogicState().regions[117].reached);

    // While a seed is generated the start area joins. Events a refresh finds take effect
    // from the next one on, so repeated refreshes settle where the fill's own walk
    // ends with the same game.
    CVarSetInteger("gRandoSettings.GeneratingSeed", 1);
    game.items[14] = 1;
    std::vector<bool> live;
    for (int refresh = 0; refresh < 10; refresh++) {
        Rando_RefreshReachability();
        std::vector<bool> now;
        for (const RandoRegionState& region : Rando_LogicState().regions) {
            now.push_back(region.reached);
        }
        if (now == live) {
            break;
        }
        live = now;
    }
    EXPECT_TRUE(Rando_LogicState().checks[5].filled);
    EXPECT_TRUE(Rando_LogicState().checks[5].inPool);
    const int32_t starts[] = { 117 };
    RandoLogic_ReachFrom(starts);
    std::vector<bool> walked;
    for (const RandoRegionState& region : Rando_LogicState().regions) {
        walked.push_back(region.reached);
    }
    EXPECT_EQ(live, walked);
    EXPECT_TRUE(live[62]);
    CVarClear("gRandoSettings.GeneratingSeed");
}

} // namespace

}  // namespace rando_generate_test
