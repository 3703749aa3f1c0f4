// Seeds over several settings, each played forward afterwards as the game hands items
// out: a seed reported complete can be finished, and making it leaves the game as it
// was.
#include "GenerationFixture.h"

#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/Logic/RandoGenerationStatus.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicReach.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int32_t kGoalEvent = 20;

void Learn(qztest::FakeGameServices& game, int32_t ability) {
    game.abilities[ability] = 1;
    if (ability == 8) {
        game.abilities[10] = game.abilities[7] = 1;
    } else if (ability == 4) {
        game.abilities[12] = game.abilities[11] = 1;
    }
}

// Plays the placement as a player would, from the start area with the fixed
// abilities: every reachable check is collected, and a level's reward only once its
// five wimbits are in hand, in levels 1 to 9. The logic tables' own wimbit rule is
// kept out (it reads the run state, emptied here). Needs notes, plinkets, tokens and
// molehills shuffled: nothing is granted that was not collected.
bool PlayReachesGoal(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement) {
    std::array<const RandoCheckState*, kRandoCheckCount> at {};
    for (const RandoCheckState& state : placement) {
        if (state.shuffled && state.checkId > 0) {
            at[state.checkId] = &state;
        }
    }
    Rando_RunState().clear();
    game.abilities.clear();
    game.items.clear();
    game.flags.clear();
    game.abilities[10] = game.abilities[19] = 1;
    std::array<bool, kRandoCheckCount> collected {};
    std::array<int32_t, 11> wimbits {};
    int32_t notes = 0;
    int32_t plinkets = 0;
    int32_t tokens = 0;
    const int32_t starts[] = { 117 };
    const auto collect = [&](int32_t check) {
        collected[check] = true;
        const RandoCheckState* state = at[check];
        if (state == nullptr) {
            return;
        }
        const RandoCheck& source = Rando_GetCheck(state->sourceCheckId);
        if (source.kind == RIK_WIMBIT) {
            wimbits[source.level]++;
        }
        switch (Rando_GetItem(state->itemId).kind) {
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
                Learn(game, state->sourceSubId);
                break;
            default:
                break;
        }
    };
    // What is reachable only grows as items come in, so each pass walks on from the last.
    RandoLogic_ReachFrom(starts);
    bool progress = true;
    while (progress) {
        progress = false;
        RandoLogic_Walk(Rando_LogicState());
        if (Rando_LogicState().events[kGoalEvent].set) {
            return true;
        }
        for (int32_t check = 1; check < kRandoCheckCount; check++) {
            if (!collected[check] && Rando_LogicState().checks[check].reachable) {
                collect(check);
                progress = true;
            }
        }
        for (int16_t level = 1; level <= 9; level++) {
            const int32_t reward = Rando_GetWimbitPieceCheck(level);
            if (wimbits[level] == 5 && reward != RC_UNKNOWN && !collected[reward]) {
                collect(reward);
                progress = true;
            }
        }
        game.items[12] = notes;
        game.items[14] = plinkets;
        game.items[28] = game.items[37] = tokens;
    }
    return false;
}

struct Settings {
    const char* name;
    int32_t wimbits;
    int32_t honeycombs;
    int32_t secretItems;
};

// Seeds reported complete though they could not be finished, before the fill looked at
// how play hands out a wimbit reward.
const char* const kListedSeeds[] = { "rv1063", "rv1127", "rv1141", "rv1167", "rv1169", "rv1243", "rv1245",
                                     "rv1246", "rv1274", "rv1005", "rv1079", "rv1115", "rv1154", "rv1157",
                                     "rv1265", "rv1294", "rv68",   "rv180" };

TEST_F(GenerationTest, EverySeedReportedCompleteCanBeFinishedInPlay) {
    // Play spends the plinkets of each picture it completes: a picture needs those of
    // the pictures before it too, 94 in all for the last door.
    game.pictureCosts = { { 0, 1 },  { 1, 3 },  { 2, 8 },  { 3, 15 }, { 4, 23 }, { 5, 32 },
                          { 6, 42 }, { 7, 54 }, { 8, 69 }, { 9, 94 }, { 10, 4 } };
    const Settings settings[] = {
        { "every shuffle", 1, 1, 1 },
        { "wimbits without honeycombs", 1, 0, 1 },
        { "wimbits without secret items", 1, 1, 0 },
        { "no wimbits", 0, 1, 1 },
    };
    constexpr int kSeedsPerSettings = 60;
    int generated = 0;
    int refused = 0;
    for (const Settings& setting : settings) {
        SetOption(RO_SHUFFLE_WIMBITS, setting.wimbits);
        SetOption(RO_SHUFFLE_EMPTY_HONEYCOMBS, setting.honeycombs);
        SetOption(RO_SHUFFLE_STOP_N_JUBB, setting.secretItems);
        std::vector<std::string> seeds(std::begin(kListedSeeds), std::end(kListedSeeds));
        for (int n = 1; n <= kSeedsPerSettings; n++) {
            seeds.push_back("rv" + std::to_string(n));
        }
        for (const std::string& seed : seeds) {
            CVarSetString("gRandoSettings.InputSeed", seed.c_str());
            if (!Rando::Logic::GenerateShufflePool(FreshRecord())) {
                refused++;
                EXPECT_FALSE(Rando_GetGenerationStatus().complete) << setting.name << " " << seed;
                continue;
            }
            generated++;
            EXPECT_TRUE(Rando_GetGenerationStatus().complete) << setting.name << " " << seed;
            const std::vector<RandoCheckState> placement = Rando_RunState();
            EXPECT_TRUE(PlayReachesGoal(game, placement)) << setting.name << " " << seed;
        }
    }
    // A refusal is allowed, as long as it stays the exception.
    EXPECT_LT(refused, generated / 20) << refused << " refused, " << generated << " generated";
}

TEST_F(GenerationTest, GenerationLeavesTheGameAsItWas) {
    game.abilities[3] = 1;
    game.items[12] = 7;
    game.flags[{ GAME_FLAG_PROGRESS, 144 }] = 0;
    const auto abilities = game.abilities;
    const auto items = game.items;
    const auto flags = game.flags;
    CVarSetInteger("gRandoSettings.Loadout.Abilities.Eggs", 1);
    ASSERT_TRUE(Rando::Logic::GenerateShufflePool(FreshRecord()));
    CVarClear("gRandoSettings.Loadout.Abilities.Eggs");
    EXPECT_EQ(game.abilities, abilities);
    EXPECT_EQ(game.items, items);
    EXPECT_EQ(game.flags, flags);
    EXPECT_TRUE(game.abilityWrites.empty());
    EXPECT_TRUE(game.itemWrites.empty());
    EXPECT_TRUE(game.flagWrites.empty());
    EXPECT_TRUE(game.itemFills.empty());
}

} // namespace
