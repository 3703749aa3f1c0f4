// Seeds a player who pays the dearest picture he can afford locked before every paying
// order was searched, played in a randomized file (every shuffle, no loadout) through
// the hub's podiums: at each state the player holds what the seed hands out in reach
// (the logic's reach, the items the placement puts there, a level's wimbit reward with
// its five wimbits, tokens paid to the shaman cheapest first), and completes the
// dearest picture whose podium is in reach and whose cost he holds, on that podium with
// the pad (all his pieces placed at once, as the game lets him once it has told him
// how); the world opens as its door does once the picture is complete. He reaches the
// end of the game.
#include "HubWorld.h"

#include "core1/joy.h"
#include "core2/actor/actor_ops.h"
#include "core2/lair/jigsawpicture.h"
#include "core2/lair/lair.h"
#include "core2/lair/lair_internal.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoPayments.h"
#include "port/Rando/Logic/RandoSimulatedGame.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLessons.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"
#include "support/RandoBoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

namespace rando_podium_order_test {

namespace {

using hubtest::kHubMap;
using hubtest::kPodiumId;

constexpr int32_t kPodiumMap = 106;
constexpr int32_t kPieces = 38;
constexpr int32_t kStartRegion = 117;
constexpr int32_t kGoalEvent = 20;
constexpr int32_t kInputState = 4;
constexpr int32_t kIdleState = 1;
constexpr int32_t kFirstLevel = 1;
constexpr int32_t kLastLevel = 10;
constexpr int32_t kWimbitsPerLevel = 5;
// Progress flags: the podium explained, placing all allowed, the wood's podium shown.
constexpr int32_t kFlagExplained = 23;
constexpr int32_t kFlagPlaceAll = 224;
constexpr int32_t kFlagWoodSwitch = 83;
constexpr int32_t kFlagWoodShown = 84;

// What a check hands out: the seed's item where play finds the shuffled check, else its own.
struct Handed {
    RandoItemKind kind;
    int32_t subId;
    int32_t sourceCheckId;
};

// The player between states: what he has collected and holds, and the simulated file
// the logic reads (his abilities, forms and open worlds).
struct Player {
    std::array<Handed, kRandoCheckCount> handed {};
    std::array<bool, kRandoCheckCount> collected {};
    std::array<int32_t, kLastLevel + 1> wimbits {};
    RandoFillCounters counters {};
    RandoSimulatedWrites file;
};

// A podium in reach whose picture the pieces in hand pay.
struct Payable {
    int32_t picture;
    int32_t openFlag;
    int32_t cost;
};

struct Settled {
    bool goal;
    int32_t inHand;
    std::vector<Payable> payable;
};

void Collect(Player& player, int32_t check) {
    player.collected[check] = true;
    const Handed& item = player.handed[check];
    const RandoCheck& source = Rando_GetCheck(item.sourceCheckId);
    if (source.kind == RIK_WIMBIT && source.level >= 0 && source.level <= kLastLevel) {
        player.wimbits[source.level]++;
    }
    if (item.kind == RIK_PLINKET) {
        player.counters.plinkets++;
    } else if (item.kind == RIK_ZORBLE_TOKEN) {
        player.counters.tokens++;
    } else if (item.kind == RIK_NOTE) {
        player.counters.notes++;
    } else if (item.kind == RIK_MOLEHILL) {
        for (const int32_t taught : Rando_LessonAbilities(item.subId)) {
            GameServices_Get()->abilitySet(taught, 1);
        }
    }
}

// Collects everything in reach and pays the shaman until nothing more comes, on the
// player's simulated file; answers what the podiums then offer. Game thread.
Settled Settle(Player& player) {
    RandoSimulatedGame simulation;
    simulation.Restore(player.file);
    RandoLogic_SetGeneratingSeed(true);
    RandoLogic_SetPaidInPlay(true);
    const int32_t starts[] = { kStartRegion };
    RandoLogic_ReachFrom(starts);
    // The rewards of the levels with wimbits: the lair has none, and its first plinket
    // no such rule.
    std::array<int32_t, kLastLevel + 1> rewards {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.kind == RIK_WIMBIT && check.level >= kFirstLevel && check.level <= kLastLevel) {
            rewards[check.level] = Rando_GetWimbitPieceCheck(static_cast<int16_t>(check.level));
        }
    }
    const auto isReward = [&rewards](int32_t check) {
        return check != RC_UNKNOWN && std::find(rewards.begin(), rewards.end(), check) != rewards.end();
    };
    bool progress = true;
    while (progress) {
        Rando_ApplyCounters(player.counters);
        RandoLogic_Walk(Rando_LogicState());
        progress = false;
        for (int32_t check = 1; check < kRandoCheckCount; check++) {
            if (!player.collected[check] && !isReward(check) && Rando_LogicState().checks[check].reachable) {
                Collect(player, check);
                progress = true;
            }
        }
        for (int32_t level = kFirstLevel; level <= kLastLevel; level++) {
            if (rewards[level] != RC_UNKNOWN && player.wimbits[level] == kWimbitsPerLevel &&
                !player.collected[rewards[level]]) {
                Collect(player, rewards[level]);
                progress = true;
            }
        }
        Rando_ApplyCounters(player.counters);
        const int32_t spent = Rando_PayAffordableTransformations();
        player.counters.tokensSpent += spent;
        progress = progress || spent > 0;
    }
    Settled settled { Rando_LogicState().events[kGoalEvent].set,
                      player.counters.plinkets - player.counters.plinketsSpent,
                      {} };
    for (const RandoWorldEntry& world : RandoLogic_WorldEntries()) {
        const int32_t cost = GameServices_Get()->pictureCost(world.picture);
        if (world.openFlag != 0 && GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, world.openFlag) == 0 &&
            RandoLogic_CanAccess(world.event) && cost <= settled.inHand) {
            settled.payable.push_back({ world.picture, world.openFlag, cost });
        }
    }
    RandoLogic_SetPaidInPlay(false);
    RandoLogic_SetGeneratingSeed(false);
    player.file = simulation.Writes();
    return settled;
}

// The podium of picture number n (1 to 9) on the map.
ActorRecord* PodiumOf(int32_t n) {
    for (ActorRecord* podium : worldtest::LiveActors(kPodiumId)) {
        if (lair::SpawnNumber(podium) == n) {
            return podium;
        }
    }
    return nullptr;
}

// The hub with the podiums of the nine worlds' pictures, a step apart.
std::shared_ptr<qztest::WorldKitMap> Podiums() {
    auto kit = hubtest::Floor();
    for (int32_t n = 1; n <= 9; n++) {
        kit->Node(hubtest::Numbered(kPodiumId, { -1600 + 400 * (n - 1), 0, 1200 }, n));
    }
    return kit;
}

class RandoPodiumOrderTest : public testing::TestWithParam<const char*> {};

TEST_P(RandoPodiumOrderTest, PayingTheDearestPictureFirstAtThePodiumsReachesTheEnd) {
    auto run = std::make_unique<worldtest::WorldRun>(hubtest::Floor(), kHubMap);
    worldtest::WorldRun& world = *run;
    qztest::Seams().kitMaps[kPodiumMap] = Podiums();
    qztest::RandoBootPrepare(GetParam());
    ASSERT_TRUE(world.Boot());
    Player player;
    int32_t placed = 0;
    world.game.OnGameThread([&player, &placed] {
        qztest::RandoStartFile();
        for (const RandoCheck& check : Rando_CheckTable()) {
            player.handed[check.id] = { check.kind, check.subId, check.id };
        }
        for (const RandoCheckState& state : Rando_RunState()) {
            if (state.shuffled && state.checkId > 0 && Rando_CheckIsFoundInPlay(state.checkId)) {
                player.handed[state.checkId] = { Rando_GetItem(state.itemId).kind, state.sourceSubId,
                                                 state.sourceCheckId };
                placed++;
            }
        }
        RandoSimulatedGame fresh;
        fresh.Clear();
        Rando_ApplyLoadout();
        player.file = fresh.Writes();
        flags_progress_set(kFlagExplained, 1);
        flags_progress_set(kFlagPlaceAll, 1);
        flags_progress_set(kFlagWoodSwitch, 1);
        flags_progress_set(kFlagWoodShown, 1);
    });
    ASSERT_GT(placed, 0) << "the file holds no seed";
    ASSERT_TRUE(world.ChangeMap(kPodiumMap) && world.Step(3));

    std::string order = "completed";
    for (int32_t turn = 0; turn < 9; turn++) {
        Settled settled {};
        world.game.OnGameThread([&] { settled = Settle(player); });
        if (settled.goal) {
            break;
        }
        ASSERT_FALSE(settled.payable.empty())
            << GetParam() << ": " << order << ", " << settled.inHand << " pieces in hand pay no podium in reach";
        Payable dearest = settled.payable.front();
        for (const Payable& payable : settled.payable) {
            dearest = payable.cost > dearest.cost ? payable : dearest;
        }
        order += " " + std::to_string(dearest.picture);
        const int32_t number = dearest.picture + 1;
        ActorRecord* podium = PodiumOf(number);
        ASSERT_NE(podium, nullptr) << "picture " << number << " has no podium";
        world.game.OnGameThread([&] {
            gamestate_item_set(kPieces, settled.inHand);
            hub_podium_set_state(podium, kInputState);
        });
        ASSERT_TRUE(world.Step());
        ASSERT_TRUE(world.game.Press(PAD_BIT_Z, 2));
        ASSERT_TRUE(worldtest::StepUntil(world, 300,
                                         [&] {
                                             const ActorRecord* used = PodiumOf(number);
                                             return hub_picture_is_complete(number) && used != nullptr &&
                                                    actor_state_get(used) == kIdleState;
                                         }))
            << GetParam() << ": picture " << number << " was not completed at its podium (state "
            << (PodiumOf(number) != nullptr ? actor_state_get(PodiumOf(number)) : -1) << ", "
            << hub_picture_placed_count(number) << " placed)";
        int32_t left = 0;
        world.game.OnGameThread([&] { left = gamestate_item_get(kPieces); });
        EXPECT_EQ(settled.inHand - left, dearest.cost) << "the podium took other than the picture's cost";
        // The world's door opens once its picture is complete.
        world.game.OnGameThread([&] {
            RandoSimulatedGame simulation;
            simulation.Restore(player.file);
            GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, dearest.openFlag, 1);
            player.file = simulation.Writes();
            player.counters.plinketsSpent += settled.inHand - left;
        });
    }
    Settled last {};
    world.game.OnGameThread([&] { last = Settle(player); });
    EXPECT_TRUE(last.goal) << GetParam() << ": " << order << ", the end of the game was never reached";
    run.reset();
    qztest::RandoShutDown();
}

// Every shuffle, no loadout: a player who paid world 4's picture after world 1's was
// left with too few pieces for worlds 2 and 3 (rv3002), one who paid world 5's after
// worlds 1 and 2 for worlds 3 and 4 (rv3000).
INSTANTIATE_TEST_SUITE_P(LockedSeeds, RandoPodiumOrderTest, testing::Values("rv3002", "rv3000"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

} // namespace rando_podium_order_test
