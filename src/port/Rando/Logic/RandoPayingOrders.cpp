#include "port/Rando/Logic/RandoPayingOrders.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoPayments.h"
#include "port/Rando/Logic/RandoSimulatedGame.h"
#include "port/Rando/Logic/RandoWimbitRewards.h"
#include "port/Rando/RandoLessons.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"

#include <bitset>
#include <span>

namespace {

constexpr int32_t kSearchStartRegion = 117;
constexpr int32_t kSearchGoalEvent = 20;

constexpr int32_t kHandedToken = 45;
constexpr int32_t kHandedPlinket = 70;
constexpr int32_t kHandedNote = 81;
constexpr int32_t kHandedMolehill = 300;

// A state is the set of completed pictures, one bit per podium; the world table has nine.
constexpr size_t kMaxPodiums = 16;

// What a player has at one state of the search.
struct PlayerState {
    RandoFillCounters counters {};
    std::array<bool, kRandoCheckCount> collected {};
    std::array<int32_t, kRandoLastWimbitLevel + 1> wimbitsInHand {};
};

// Everything a state is: the player's progress, the simulated game and the logic state.
struct SearchState {
    PlayerState player;
    RandoSimulatedWrites game;
    RandoLogicState logic;
};

// The worlds a completed picture opens, in table order.
std::span<const RandoWorldEntry> Podiums() {
    static const std::vector<RandoWorldEntry> podiums = [] {
        std::vector<RandoWorldEntry> opening;
        for (const RandoWorldEntry& entry : RandoLogic_WorldEntries()) {
            if (entry.openFlag != 0) {
                opening.push_back(entry);
            }
        }
        return opening;
    }();
    return podiums;
}

class PayingOrderSearch {
  public:
    PayingOrderSearch(RandoSimulatedGame& simulation, const RandoHandout& handout)
        : mSimulation(simulation), mHandout(handout) {}

    RandoPayingOrders Run() {
        mSimulation.Clear();
        Rando_ApplyLoadout();
        const int32_t starts[] = { kSearchStartRegion };
        RandoLogic_ReachFrom(starts);
        PlayerState player;
        const bool finishable = Explore(player, 0);
        return { finishable, static_cast<int32_t>(mSeen.count()), finishable ? std::vector<int32_t> {} : mOrder };
    }

  private:
    void Collect(PlayerState& player, int32_t id) const {
        player.collected[id] = true;
        const RandoHandedItem& item = mHandout[id];
        const RandoCheck& source = Rando_GetCheck(item.sourceCheckId);
        if (item.sourceCheckId > 0 && source.kind == RIK_WIMBIT && source.level >= 0 &&
            source.level < static_cast<int32_t>(player.wimbitsInHand.size())) {
            player.wimbitsInHand[source.level]++;
        }
        if (item.objectId == kHandedMolehill) {
            for (const int32_t taught : Rando_LessonAbilities(item.subId)) {
                GameServices_Get()->abilitySet(taught, 1);
            }
        } else if (item.objectId == kHandedToken) {
            player.counters.tokens++;
        } else if (item.objectId == kHandedPlinket) {
            player.counters.plinkets++;
        } else if (item.objectId == kHandedNote) {
            player.counters.notes++;
        }
    }

    // Collects every reachable check and every reward whose wimbits are in hand; a
    // reward goes by that rule alone, whatever the tables answer for its check.
    bool CollectReachable(PlayerState& player) const {
        const RandoLogicState& logic = Rando_LogicState();
        bool progress = false;
        for (int32_t id = 1; id < kRandoCheckCount; id++) {
            if (logic.checks[id].reachable && !player.collected[id] && !Rando_IsWimbitReward(id)) {
                Collect(player, id);
                progress = true;
            }
        }
        for (int32_t level = kRandoFirstWimbitLevel; level <= kRandoLastWimbitLevel; level++) {
            const int32_t reward = Rando_WimbitReward(level);
            if (reward != RC_UNKNOWN && player.wimbitsInHand[level] >= kRandoWimbitsPerLevel &&
                !player.collected[reward]) {
                Collect(player, reward);
                progress = true;
            }
        }
        return progress;
    }

    // Collects what is in reach and pays what the tokens in hand buy until nothing more
    // comes.
    void PlayToFixedPoint(PlayerState& player) const {
        while (true) {
            const bool progress = CollectReachable(player);
            Rando_ApplyCounters(player.counters);
            const int32_t tokens = Rando_PayAffordableTransformations();
            player.counters.tokensSpent += tokens;
            if (!progress && tokens == 0) {
                return;
            }
            Rando_ApplyCounters(player.counters);
            RandoLogic_Walk(Rando_LogicState());
        }
    }

    // Whether every final state reachable from this one has the goal in reach; mOrder
    // holds the way to the first that has not.
    bool Explore(PlayerState& player, uint32_t completed) {
        if (mSeen.test(completed)) {
            return true;
        }
        mSeen.set(completed);
        PlayToFixedPoint(player);
        const GameServices* game = GameServices_Get();
        const int32_t inHand = player.counters.plinkets - player.counters.plinketsSpent;
        const std::span<const RandoWorldEntry> podiums = Podiums();
        bool final = true;
        for (size_t i = 0; i < podiums.size(); i++) {
            const RandoWorldEntry& world = podiums[i];
            const int32_t cost = game->pictureCost(world.picture);
            if ((completed >> i & 1) != 0 || !RandoLogic_CanAccess(world.event) || cost > inHand) {
                continue;
            }
            final = false;
            const SearchState before { player, mSimulation.Writes(), Rando_LogicState() };
            game->flagSet(GAME_FLAG_PROGRESS, world.openFlag, 1);
            player.counters.plinketsSpent += cost;
            Rando_ApplyCounters(player.counters);
            RandoLogic_Walk(Rando_LogicState());
            mOrder.push_back(world.picture);
            if (!Explore(player, completed | 1u << i)) {
                return false;
            }
            mOrder.pop_back();
            player = before.player;
            mSimulation.Restore(before.game);
            Rando_LogicState() = before.logic;
        }
        return !final || Rando_LogicState().events[kSearchGoalEvent].set;
    }

    RandoSimulatedGame& mSimulation;
    const RandoHandout& mHandout;
    std::bitset<1u << kMaxPodiums> mSeen;
    std::vector<int32_t> mOrder;
};

} // namespace

RandoPayingOrders Rando_SearchPayingOrders(RandoSimulatedGame& simulation, const RandoHandout& handout) {
    return PayingOrderSearch(simulation, handout).Run();
}
