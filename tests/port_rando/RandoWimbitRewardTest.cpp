// The tracker's wimbit reward rows against play, with wimbits shuffled: seeds played
// forward state by state, and at every state the rule of each level's reward held
// against what the game's reward code hands out once the player has collected every
// check in reach.
#include "RandomizedSlotFixture.h"
#include "SeedPlaythrough.h"

#include "port/Rando/Logic/RandoGenerate.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRegion.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace rando_wimbit_reward_test {

namespace {

constexpr int32_t kFirstRewardLevel = 1;
constexpr int32_t kLastRewardLevel = 9;

class RandoWimbitRewardTest : public RandomizedSlotTest {
  protected:
    void SetUp() override {
        RandomizedSlotTest::SetUp();
        for (const RandoWorldUnit& unit : Rando_WorldUnits()) {
            unit.build();
        }
        RandoLogic_SetGeneratingSeed(true);
        CVarSetInteger("gRandoSettings.ManualInput", 1);
        for (const RandoOption& option : Rando_OptionTable()) {
            if (option.id >= RO_SHUFFLE_EMPTY_HONEYCOMBS) {
                CVarSetInteger(option.cvar, 0);
            }
        }
        CVarSetInteger(Rando_GetOption(RO_LOGIC).cvar, 0);
    }

    void TearDown() override {
        RandoLogic_SetGeneratingSeed(false);
        Rando_ResetLogicState();
        Rando_Generation() = {};
        game.actors.clear();
        made.clear();
        RandomizedSlotTest::TearDown();
    }

    // The seed's placement, or empty when none could be made.
    std::vector<RandoCheckState> Seed(const std::string& seed) {
        CVarSetString("gRandoSettings.InputSeed", seed.c_str());
        *mSeedRecord = {};
        Rando_ResetSlotRecord(mSeedRecord.get());
        if (!Rando::Logic::GenerateShufflePool(mSeedRecord.get())) {
            return {};
        }
        return Rando_RunState();
    }

    // The levels whose reward the game's code hands out with the run state as it is:
    // the wimbit sweep queues the rewards, and the next spawn pass makes them. Each
    // call stands in a map of its own, so that nothing of an earlier one is pending.
    std::array<bool, kLastRewardLevel + 1> RewardsHandedOut() {
        GoTo(mLevel = mLevel == 1 ? 2 : 1);
        game.actors.clear();
        made.clear();
        const Vec3f at = { 0.0f, 0.0f, 0.0f };
        ObjectBehavior_WimbitSweep(&at);
        CustomObject_RunDeferredSpawns();
        std::array<bool, kLastRewardLevel + 1> handed {};
        for (int32_t level = kFirstRewardLevel; level <= kLastRewardLevel; level++) {
            const int32_t reward = Rando_GetWimbitPieceCheck(static_cast<int16_t>(level));
            handed[level] = std::any_of(made.begin(), made.end(),
                                        [reward](const MadeActor& actor) { return actor.marker.checkId == reward; });
        }
        return handed;
    }

    std::unique_ptr<SaveBuffer> mSeedRecord = std::make_unique<SaveBuffer>();
    int32_t mLevel = 1;
};

struct Tally {
    int pairs = 0;
    int inLogic = 0;
    int handedOut = 0;
};

TEST_F(RandoWimbitRewardTest, EveryRewardRowIsInLogicJustWhenPlayWouldHandItOut) {
    struct Setting {
        const char* name;
        // Shuffled besides wimbits and plinkets.
        std::vector<RandoOptionId> also;
        int seeds;
    };
    const Setting settings[] = {
        { "wimbits and plinkets", {}, 20 },
        { "wimbits, plinkets and molehills", { RO_SHUFFLE_MOLEHILLS }, 15 },
        { "every shuffle",
          { RO_SHUFFLE_MOLEHILLS, RO_SHUFFLE_EMPTY_HONEYCOMBS, RO_SHUFFLE_STOP_N_JUBB, RO_SHUFFLE_ZORBLE_TOKENS,
            RO_SHUFFLE_MUSIC_NOTES },
          10 },
    };
    CVarSetInteger(Rando_GetOption(RO_SHUFFLE_WIMBITS).cvar, 1);
    CVarSetInteger(Rando_GetOption(RO_SHUFFLE_PLINKETS).cvar, 1);
    std::array<bool, kRandoCheckCount> isReward {};
    for (int32_t level = kFirstRewardLevel; level <= kLastRewardLevel; level++) {
        isReward[Rando_GetWimbitPieceCheck(static_cast<int16_t>(level))] = true;
    }
    Tally tally;
    for (const Setting& setting : settings) {
        for (const RandoOptionId option : setting.also) {
            CVarSetInteger(Rando_GetOption(option).cvar, 1);
        }
        for (int n = 0; n < setting.seeds; n++) {
            const std::string seed = "wr" + std::to_string(300 + n);
            const std::vector<RandoCheckState> placement = Seed(seed);
            if (placement.empty()) {
                continue;
            }
            std::array<bool, kRandoCheckCount> isRow {};
            for (const RandoCheckState& entry : placement) {
                isRow[entry.checkId] = true;
            }
            int disagreements = 0;
            const auto eachState = [&](const std::array<bool, kRandoCheckCount>& collected) {
                std::vector<RandoCheckState>& run = Rando_RunState();
                run = placement;
                for (RandoCheckState& entry : run) {
                    entry.obtained = collected[entry.checkId];
                }
                std::array<bool, kLastRewardLevel + 1> tracked {};
                for (int32_t level = kFirstRewardLevel; level <= kLastRewardLevel; level++) {
                    tracked[level] = RandoLogic_CanCollectWimbits(level);
                }
                // The player collects what is in reach; the rewards wait for the game.
                for (RandoCheckState& entry : run) {
                    entry.obtained = entry.obtained ||
                                     (!isReward[entry.checkId] && Rando_LogicState().checks[entry.checkId].reachable);
                }
                const std::array<bool, kLastRewardLevel + 1> handed = RewardsHandedOut();
                for (int32_t level = kFirstRewardLevel; level <= kLastRewardLevel; level++) {
                    const int32_t reward = Rando_GetWimbitPieceCheck(static_cast<int16_t>(level));
                    if (!isRow[reward] || collected[reward]) {
                        continue;
                    }
                    tally.pairs++;
                    tally.inLogic += tracked[level] ? 1 : 0;
                    tally.handedOut += handed[level] ? 1 : 0;
                    if (tracked[level] != handed[level] && disagreements++ < 3) {
                        ADD_FAILURE() << setting.name << " " << seed << ", level " << level << ": the row is "
                                      << (tracked[level] ? "in" : "out of") << " logic, play "
                                      << (handed[level] ? "hands" : "does not hand") << " the reward out";
                    }
                }
                run.clear();
            };
            EXPECT_TRUE(PlayPlacement(game, placement, {}, eachState).goal) << setting.name << " " << seed;
        }
        for (const RandoOptionId option : setting.also) {
            CVarSetInteger(Rando_GetOption(option).cvar, 0);
        }
    }
    // The states held both answers, so neither side was compared with a constant.
    EXPECT_GT(tally.inLogic, 0);
    EXPECT_GT(tally.pairs - tally.inLogic, 0);
    EXPECT_GT(tally.handedOut, 0);
}

} // namespace

} // namespace rando_wimbit_reward_test
