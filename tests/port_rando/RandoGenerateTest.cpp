// Whole seed generations on the real logic tables, and the fill's counters.
#include "GenerationFixture.h"

#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/CheckTrackerList.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoRegion.h"
#include "port/Rando/RandoSeedDataPanel.h"
#include "port/UI/UIWidgets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace rando_generate_test {

namespace {

using FlagWrite = qztest::FakeGameServices::FlagWrite;

// Reads the fake game's log of flag writes, not the flags themselves, so a flag set to 1 and later
// cleared still appears, and one set twice appears twice. Writes of 0 and writes of other flag
// kinds are passed over.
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
    // The test does not empty the write log between the five calls, so this one check answers for
    // all five token counts.
    EXPECT_TRUE(PaidFlagsSet(game).empty());
    // The last two counters come off the second and third: 9 - 3 leaves 6 in item 14, and 30 - 15
    // leaves 15 in item 28. The first, 180, reaches item 12 whole.
    Rando_ApplyCounters({ 180, 9, 30, 3, 15 });
    EXPECT_EQ(game.items[12], 180);
    EXPECT_EQ(game.items[14], 6);
    EXPECT_EQ(game.items[28], 15);
    EXPECT_EQ(game.items[37], 15);
    EXPECT_TRUE(PaidFlagsSet(game).empty());
}

// Collects what the placement puts within reach, again and again, as a player
// would, starting from the start area with the fixed abilities only; a check the seed
// leaves out hands out its own item.
bool ReplayReachesGoal(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement) {
    // What collecting a check hands out. The kind picks the counter that grows; the sub id matters
    // for molehills only, where it is the ability learned.
    struct Held {
        RandoItemKind kind;
        int32_t subId;
    };
    std::vector<Held> held;
    // Rows are pushed in table order and then looked up by check id, so the table has to list its
    // checks by id, with the unknown one at index 0.
    for (const RandoCheck& check : Rando_CheckTable()) {
        held.push_back({ check.kind, check.subId });
    }
    for (const RandoCheckState& state : placement) {
        if (state.shuffled && state.checkId != RC_UNKNOWN) {
            // All molehills share one item id, so the item gives only the kind; which ability is
            // taught comes from the sub id of the check the item was taken from.
            held[state.checkId] = { Rando_GetItem(state.itemId).kind, state.sourceSubId };
        }
    }
    // The logic rules read the fake game, so anything left in it from the generation would open
    // checks the player has not earned. The fixed abilities are given only after this clearing.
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
    // Walks and collects until a pass adds nothing. Each check is collected once, so the loop must
    // end, and the final walk has run with everything gathered before it.
    while (progress) {
        progress = false;
        RandoLogic_ReachFrom(starts);
        for (int32_t id = 1; id < kRandoCheckCount; id++) {
            // Reachability is what the walk at the top of this pass found. An ability learned
            // further down opens nothing until the next pass walks again.
            if (collected.contains(id) || !Rando_LogicState().checks[id].reachable) {
                continue;
            }
            collected.insert(id);
            progress = true;
            switch (held[id].kind) {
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
                    game.abilities[held[id].subId] = 1;
                    // Two molehills teach more than their own ability: 8 brings 10 and 7 along,
                    // and 4 brings 12 and 11. Without this the replay would hold fewer moves than
                    // those lessons give and could stop short of the goal.
                    if (held[id].subId == 8) {
                        game.abilities[10] = game.abilities[7] = 1;
                    } else if (held[id].subId == 4) {
                        game.abilities[12] = game.abilities[11] = 1;
                    }
                    break;
                default:
                    break;
            }
        }
        // These are running totals, not amounts to add. The replay spends nothing, so items 28 and
        // 37 both hold the full token count.
        game.items[12] = notes;
        game.items[14] = plinkets;
        game.items[28] = game.items[37] = tokens;
    }
    // Event 20 marks the end of the game, read from the last walk.
    return Rando_LogicState().events[20].set;
}

TEST_F(GenerationTest, FullSeedPlacesEveryPooledItemAndCanBeFinished) {
    SaveBuffer* fresh = FreshRecord();
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(fresh));
    // A fixed id that the panel test below expects as well, so a change to how the seed id comes
    // about shows in both.
    EXPECT_EQ(RandoRecord_GetSeedId(*fresh), 1136836824);
    EXPECT_EQ(Rando_GetGenerationStatus().status, "Generation Complete");
    EXPECT_EQ(Rando_GetGenerationStatus().totalChecks, ChecksFoundInPlay());
    EXPECT_EQ(Rando_GetGenerationStatus().totalItems, ChecksFoundInPlay());
    EXPECT_TRUE(Rando_GetGenerationStatus().complete);

    // A copy, so that the placement stays as generated while the replay later works on the game
    // and the logic state.
    const std::vector<RandoCheckState> placement = Rando_RunState();
    // Multisets keep duplicates: an item placed twice, or a check filled twice, makes the
    // comparison with the expected ids fail, where a plain set would hide it.
    std::multiset<int32_t> placedSources;
    std::multiset<int32_t> checks;
    for (const RandoCheckState& state : placement) {
        EXPECT_EQ(RandoRecord_GetCheck(*fresh, state.checkId).sourceCheckId, state.sourceCheckId);
        // The entry of check 0 stands for no check. It stays unshuffled and is left out of both
        // collections, as the expected ids start at 1.
        if (state.checkId == 0) {
            EXPECT_FALSE(state.shuffled);
            continue;
        }
        EXPECT_TRUE(state.shuffled);
        placedSources.insert(state.sourceCheckId);
        checks.insert(state.checkId);
        const bool molehillItem = Rando_GetCheck(state.sourceCheckId).kind == RIK_MOLEHILL;
        // Holds both ways: a molehill's item lies on a molehill check, and a molehill check holds
        // nothing else.
        EXPECT_EQ(molehillItem, Rando_GetCheck(state.checkId).kind == RIK_MOLEHILL) << state.name;
        // The sub id travels with the item, so it is that of the check it came from and not of the
        // check it now lies on.
        EXPECT_EQ(state.sourceSubId, Rando_GetCheck(state.sourceCheckId).subId);
    }
    // Every check play finds holds exactly one item, and every item is placed once.
    std::multiset<int32_t> everyCheck;
    for (int32_t id = 1; id < kRandoCheckCount; id++) {
        if (Rando_CheckIsFoundInPlay(id)) {
            everyCheck.insert(id);
        }
    }
    EXPECT_EQ(checks, everyCheck);
    EXPECT_EQ(placedSources, everyCheck);

    // The simulation is undone.
    for (int32_t ability = 0; ability <= 18; ability++) {
        EXPECT_EQ(game.abilities[ability], 0) << ability;
    }
    EXPECT_EQ(game.items[12], 0);
    // Comes last because the replay clears and refills the game's abilities and items, which the
    // checks of the undone simulation above still have to read.
    EXPECT_TRUE(ReplayReachesGoal(game, placement));
}

TEST_F(GenerationTest, SameManualSeedSamePlacement) {
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    // Has to be a copy: the second generation writes the same run state, and a reference would end
    // up compared with itself.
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
    // With nothing shuffled only the entry of check 0 remains, in the run state and in the main
    // list alike.
    ASSERT_EQ(Rando_RunState().size(), 1u);
    EXPECT_FALSE(Rando_RunState()[0].shuffled);
    EXPECT_EQ(Rando_Generation().mainChecks, (std::vector<int32_t> { 0 }));
    const RandoCheck& somewhere = Rando_GetCheck(500);
    // The record covers checks that the run state does not list: check 500 names itself as its
    // source and keeps the item its own object stands for.
    const RandoCheckState kept = RandoRecord_GetCheck(*fresh, 500);
    EXPECT_EQ(kept.sourceCheckId, 500);
    EXPECT_EQ(kept.itemId, Rando_GetItemForObject(somewhere.objectId));
    EXPECT_FALSE(kept.shuffled);
}

TEST_F(GenerationTest, UnshuffledMolehillsNeverEnterTheLists) {
    SetOption(RO_SHUFFLE_MOLEHILLS, 0);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    EXPECT_TRUE(Rando_Generation().molehillChecks.empty());
    // The main list is searched too, since molehills moved there would mix abilities with the
    // ordinary items.
    for (const int32_t id : Rando_Generation().mainChecks) {
        EXPECT_NE(Rando_GetCheck(id).kind, RIK_MOLEHILL);
    }
}

TEST_F(GenerationTest, ChecksPlayCannotFindKeepTheirOwnItemsInEveryLogicMode) {
    for (const int32_t logic : { 0, 1 }) {
        SetOption(RO_LOGIC, logic);
        SaveBuffer* fresh = FreshRecord();
        ASSERT_TRUE(Rando::Logic::GenerateShufflePool(fresh)) << logic;
        // Ids of the checks play cannot find. They are tested first against the saved record, then
        // against the run state.
        std::set<int32_t> lost;
        for (const RandoCheck& check : Rando_CheckTable()) {
            if (check.id == RC_UNKNOWN || Rando_CheckIsFoundInPlay(check.id)) {
                continue;
            }
            lost.insert(check.id);
            const RandoCheckState kept = RandoRecord_GetCheck(*fresh, check.id);
            EXPECT_FALSE(kept.shuffled) << check.name;
            EXPECT_EQ(kept.sourceCheckId, check.id) << check.name;
            EXPECT_EQ(kept.itemId, Rando_GetItemForObject(check.objectId)) << check.name;
        }
        // Without at least one such check the loops around this line would pass without testing
        // anything.
        ASSERT_FALSE(lost.empty()) << "every note has a place";
        // Both ends of a placement matter: such a check may not receive an item, nor may its own
        // item be handed to another check.
        for (const RandoCheckState& state : Rando_RunState()) {
            EXPECT_FALSE(lost.contains(state.checkId)) << state.name << " holds a placed item";
            EXPECT_FALSE(lost.contains(state.sourceCheckId)) << "the item of " << state.sourceCheckId << " moved";
        }
        // The tracker counts the seed's checks only, and the panel those the fill placed.
        EXPECT_EQ(CheckTracker_Count(Rando_RunState()).shuffled, ChecksFoundInPlay()) << logic;
        // Only mode 0 has its fill totals compared; mode 1 is judged by the record, the run state
        // and the tracker's count.
        if (logic == 0) {
            EXPECT_EQ(Rando_GetGenerationStatus().totalChecks, ChecksFoundInPlay());
            EXPECT_TRUE(Rando_GetGenerationStatus().complete);
        }
    }
}

// One secret item's check the logic never reaches: with the secret items alone
// shuffled, the hunt's seven items have six checks in reach.
TEST_F(GenerationTest, AHuntItemWithNoCheckInReachRefusesTheSeedWithItsReason) {
    SetShuffles(0);
    SetOption(RO_SHUFFLE_STOP_N_JUBB, 1);
    RandoRegion* holder = nullptr;
    // Looks up the region that lists the ice key's check, so the test does not depend on that
    // region's id.
    for (auto& [id, region] : Rando_RegionTable()) {
        if (region.locations.contains(RC_ZP_SNJ_ICE_KEY)) {
            holder = &region;
        }
    }
    ASSERT_NE(holder, nullptr);
    // The region table is the live one the fill walks, so swapping in a rule that is false closes
    // this check for the generation below.
    holder->locations[RC_ZP_SNJ_ICE_KEY] = { [] { return false; }, "false" };

    EXPECT_FALSE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    EXPECT_FALSE(Rando_GetGenerationStatus().complete);
    EXPECT_EQ(Rando_GetGenerationStatus().status, "Seed Failed to Generate");
    // A refused seed leaves no partial placement behind.
    EXPECT_TRUE(Rando_RunState().empty());
    const std::string& fault = Rando_GenerationFault();
    // A match at position 0 means the fault starts with this text. It breaks off after the prefix
    // of the check names because any of the hunt's items may be the one that failed last.
    EXPECT_EQ(fault.rfind("none of 10 placements worked, the last as the hunt item of RC_", 0), 0u) << fault;
    EXPECT_NE(fault.find(" had no check in reach left"), std::string::npos) << fault;
}

TEST_F(GenerationTest, TheHuntAloneIsMadeOnItsOwnChecksAllInReachByTheFinalFight) {
    // The fill stops its sweep as soon as the final fight is reached: the secret items'
    // checks reached by then are those of the whole walk, not of the sweep's last pass.
    SetShuffles(0);
    SetOption(RO_SHUFFLE_STOP_N_JUBB, 1);
    // Seven items share seven checks with none to spare, so a single check missing from those in
    // reach would make a seed fail. Ten seeds, "alone0" to "alone9", try different orders.
    for (int n = 0; n < 10; n++) {
        const std::string seed = "alone" + std::to_string(n);
        CVarSetString("gRandoSettings.InputSeed", seed.c_str());
        EXPECT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord())) << seed << ": " << Rando_GenerationFault();
    }
}

TEST_F(GenerationTest, HuntItemsLieOnlyWhereTheLogicReaches) {
    // Plinkets, wimbits, molehills, honeycombs and secret items: the lair's plinkets
    // behind witch switches no region grants are among the checks of the pool.
    SetShuffles(0);
    for (const RandoOptionId option : { RO_SHUFFLE_PLINKETS, RO_SHUFFLE_WIMBITS, RO_SHUFFLE_MOLEHILLS,
                                        RO_SHUFFLE_EMPTY_HONEYCOMBS, RO_SHUFFLE_STOP_N_JUBB }) {
        SetOption(option, 1);
    }
    for (int n = 0; n < 12; n++) {
        const std::string seed = "hunt" + std::to_string(n);
        CVarSetString("gRandoSettings.InputSeed", seed.c_str());
        // A seed that could not be made has no placement to examine, so the loop goes on to the
        // next.
        if (!Rando::Logic::GenerateShufflePool(FreshRecord())) {
            continue;
        }
        const std::vector<RandoCheckState> placement = Rando_RunState();
        // Everything the logic reaches once every ability and counter is had.
        for (int32_t ability = 0; ability <= 19; ability++) {
            game.abilities[ability] = 1;
        }
        // The full totals of the check table: 900 notes, 100 plinkets and 116 tokens. What stays
        // closed with all of this in hand can be opened by no item.
        game.items[12] = 900;
        game.items[14] = 100;
        game.items[28] = game.items[37] = 116;
        const int32_t starts[] = { 117 };
        RandoLogic_ReachFrom(starts);
        int hunted = 0;
        for (const RandoCheckState& state : placement) {
            if (state.shuffled && Rando_GetCheck(state.sourceCheckId).kind == RIK_SNJ_ITEM) {
                hunted++;
                EXPECT_TRUE(Rando_LogicState().checks[state.checkId].reachable) << seed << " " << state.name;
            }
        }
        // Makes sure that all seven hunt items were seen, as the reachability test above runs only
        // for those found in the placement.
        EXPECT_EQ(hunted, 7) << seed;
        // The next seed has to start from empty hands; with everything still held, its fill would
        // take far more checks to be in reach.
        game.abilities.clear();
        game.items.clear();
    }
}

TEST_F(GenerationTest, LoadoutAbilityLeavesTheMolehillLists) {
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Eggs", 1);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    // The generation has already read the variable, and the lists compared below were built with
    // it.
    CVarClear("gRandoSettings.Loadout.Abilities.Eggs");
    const RandoGeneration& generation = Rando_Generation();
    // One of the 15 molehills drops out as a check and as an item together. If only one list
    // shrank, the two would no longer pair up.
    EXPECT_EQ(generation.molehillChecks.size(), 14u);
    EXPECT_EQ(generation.molehillItems.size(), 14u);
    for (const RandoPoolEntry& entry : generation.molehillItems) {
        // 6 is the eggs ability, which the loadout grants from the start.
        EXPECT_NE(entry.sourceSubId, 6);
    }
    EXPECT_EQ(std::count(generation.molehillChecks.begin(), generation.molehillChecks.end(),
                         Rando_GetCheckForMolehill(6)),
              0);
}

} // namespace

namespace {

// Before any seed of the program (a process of its own), the panel says so and shows no
// seed id nor totals.
TEST(SeedDataPanelTest, BeforeAnySeedItSaysNoneWasMade) {
    // In this style the test program is started afresh for the statement below, so seeds made by
    // earlier tests are unknown to it. A plain fork would inherit them.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The expected pattern is matched against what the child writes to stderr, which is why the
    // view is printed there. The bars are escaped because the pattern would read them as
    // alternatives.
    EXPECT_EXIT(
        {
            const RandoSeedDataView view = Rando_SeedDataView();
            std::fprintf(stderr, "%s|%d|%d", view.status.c_str(), view.seedKnown ? 1 : 0, view.colorId);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "^No seed made yet\\|0\\|" + std::to_string(LightGray) + "$");
}

TEST_F(GenerationTest, PanelReportsTheLastGeneration) {
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    const RandoSeedDataView after = Rando_SeedDataView();
    EXPECT_EQ(after.status, "Generation Complete");
    EXPECT_EQ(after.colorId, Green);
    // Out of every check: those play cannot find take part in no seed.
    EXPECT_EQ(after.checks, std::to_string(ChecksFoundInPlay()) + " / 1207");
    EXPECT_EQ(after.items, std::to_string(ChecksFoundInPlay()) + " / 1207");
    // 1207 is the sum of the kinds' rows: 24 honeycombs, 100 plinkets, 45 wimbits, 15 molehills,
    // 116 tokens, 900 notes and 7 secret items. With 308 of them found in play the fraction is
    // about 0.255.
    EXPECT_FLOAT_EQ(after.checksFraction, static_cast<float>(ChecksFoundInPlay()) / 1207.0f);
    EXPECT_EQ(after.seedId, 1136836824);
    EXPECT_TRUE(after.seedKnown);

    // Only the status is set here, with no new generation, and the colour follows it.
    Rando_SetGenerationStatus("Seed Failed to Generate");
    EXPECT_EQ(Rando_SeedDataView().colorId, Orange);
}

TEST_F(GenerationTest, StatusListsAbilitiesInAbilityOrder) {
    // Set out of order on purpose: 9 comes before 2, yet the list gives 2 first. Ability 19 is
    // held but gets no line.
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
    // Marks only the fill writes. A refresh works out reachability anew and has to leave them
    // alone, or it would lose track of what is already placed.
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
    // Refreshes until two in a row agree, ten at the most. The first comparison is with an empty
    // list and so cannot end the loop.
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
    // If ten refreshes had not been enough to settle, the difference from the full walk would show
    // here.
    EXPECT_EQ(live, walked);
    // Region 62 is entered from the start area; finding it reached shows that the two equal lists
    // are not both empty walks.
    EXPECT_TRUE(live[62]);
    CVarClear("gRandoSettings.GeneratingSeed");
}

} // namespace

}  // namespace rando_generate_test
