#include "port/Rando/Logic/RandoPayingOrders.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/Logic/RandoSimulatedGame.h"
#include "port/Rando/Logic/RandoWimbitRewards.h"
#include "port/Rando/RandoLessons.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicState.h"

#include <bitset>
#include <span>

namespace {

constexpr int32_t kSearchStartRegion = 117;
constexpr int32_t kSearchGoalEvent = 20;
constexpr int32_t kFinalDoorPicture = 9;

constexpr int32_t kHandedToken = 45;
constexpr int32_t kHandedPlinket = 70;
constexpr int32_t kHandedNote = 81;
constexpr int32_t kHandedMolehill = 300;

// A state is the set of purchases made, one bit per purchase (RandoPayments.h has at
// most 16).
constexpr size_t kMaxPurchases = 16;
using Bought = uint32_t;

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

class PayingOrderSearch {
  public:
    PayingOrderSearch(RandoSimulatedGame& simulation, const RandoHandout& handout)
        : mSimulation(simulation), mHandout(handout), mPurchases(Rando_Purchases()),
          mHealth(HealthIndex(mPurchases)) {}

    RandoPayingOrders Run() {
        mHealthSearched = EveryPictureCanBePaid();
        mSimulation.Clear();
        Rando_ApplyLoadout();
        WalkFromTheStart();
        PlayerState player;
        const bool finishable = Explore(player, 0);
        return { finishable, static_cast<int32_t>(mSeen.count()),
                 finishable ? std::vector<RandoPurchase> {} : mOrder };
    }

  private:
    static size_t HealthIndex(std::span<const RandoPurchase> purchases) {
        for (size_t i = 0; i < purchases.size(); i++) {
            if (purchases[i].currency == RandoCurrency::Pieces && purchases[i].number == kRandoDoubleHealthPicture) {
                return i;
            }
        }
        return purchases.size();
    }

    // Whether the pieces in reach with everything bought pay every picture and the final
    // door. When they do not, completing double health locks every seed the logic
    // plays: those four pieces lie where the tables reach nothing (the README says which),
    // and double health is not searched.
    bool EveryPictureCanBePaid() {
        mSimulation.Clear();
        Rando_ApplyLoadout();
        int32_t cost = GameServices_Get()->pictureCost(kFinalDoorPicture);
        for (const RandoPurchase& purchase : mPurchases) {
            GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, purchase.flag, 1);
            cost += purchase.currency == RandoCurrency::Pieces ? Rando_PurchaseCost(purchase) : 0;
        }
        WalkFromTheStart();
        PlayerState player;
        PlayToFixedPoint(player);
        return player.counters.plinkets >= cost;
    }

    static void WalkFromTheStart() {
        const int32_t starts[] = { kSearchStartRegion };
        RandoLogic_ReachFrom(starts);
    }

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

    // Collects what is in reach until nothing more comes.
    void PlayToFixedPoint(PlayerState& player) const {
        while (CollectReachable(player)) {
            Rando_ApplyCounters(player.counters);
            RandoLogic_Walk(Rando_LogicState());
        }
    }

    void Buy(PlayerState& player, size_t index) const {
        const RandoPurchase& purchase = mPurchases[index];
        const int32_t cost = Rando_PurchaseCost(purchase);
        (purchase.currency == RandoCurrency::Pieces ? player.counters.plinketsSpent : player.counters.tokensSpent) +=
            cost;
        Rando_Buy(purchase);
        RandoLogic_Walk(Rando_LogicState());
    }

    // When the pieces (or tokens) in hand cover everything of that currency not yet
    // bought, in reach or not, buys at once all of it he can buy now, and answers
    // whether it bought any. Sound: from then on what is in hand covers whatever of that
    // currency is left, so nothing of it can be made unaffordable and every final state
    // holds all of it; and bought first, it takes nothing the purchases of any order
    // from here still need (their cost stays covered) while opening at least as much
    // (reach only grows with a purchase), so every such order can be made after it and
    // ends in the same final state. The states left out lead to no other final state.
    bool BuyWhatIsCoveredWhole(PlayerState& player, Bought& bought, RandoCurrency currency) {
        int32_t left = 0;
        for (size_t i = 0; i < mPurchases.size(); i++) {
            const RandoPurchase& purchase = mPurchases[i];
            const bool open = (i != mHealth || mHealthSearched) && !Rando_IsBought(purchase);
            left += purchase.currency == currency && open ? Rando_PurchaseCost(purchase) : 0;
        }
        if (InHand(player, currency) < left) {
            return false;
        }
        bool any = false;
        for (size_t i = 0; i < mPurchases.size(); i++) {
            if (i != mHealth && mPurchases[i].currency == currency && Rando_CanBuy(mPurchases[i])) {
                Buy(player, i);
                mOrder.push_back(mPurchases[i]);
                bought |= 1u << i;
                any = true;
            }
        }
        return any;
    }

    // Whether the goal is in reach now. The final door is the one rule that reads what is
    // in hand, and a state's walk goes on from the one it came from: it is walked afresh.
    static bool GoalInReach() {
        WalkFromTheStart();
        return Rando_LogicState().events[kSearchGoalEvent].set;
    }

    static int32_t InHand(const PlayerState& player, RandoCurrency currency) {
        const RandoFillCounters& counters = player.counters;
        return currency == RandoCurrency::Pieces ? counters.plinkets - counters.plinketsSpent
                                                 : counters.tokens - counters.tokensSpent;
    }

    // Whether anything but double health could be bought with its cost spent.
    bool CanBuyBesideHealth(const PlayerState& player) const {
        const int32_t healthCost = Rando_PurchaseCost(mPurchases[mHealth]);
        for (size_t i = 0; i < mPurchases.size(); i++) {
            const RandoPurchase& purchase = mPurchases[i];
            const int32_t less = purchase.currency == RandoCurrency::Pieces ? healthCost : 0;
            if (i != mHealth && Rando_CanBuy(purchase) &&
                Rando_PurchaseCost(purchase) <= InHand(player, purchase.currency) - less) {
                return true;
            }
        }
        return false;
    }

    // Whether every final state reachable from this one has the goal in reach; mOrder
    // holds the way to the first that has not. Each set of purchases is searched once:
    // the state it leads to is the same whatever the order (what is in reach, and so
    // collected, grows with every purchase whenever it is made, and what is in hand is
    // what was collected less what the set costs).
    //
    // Double health opens nothing, so it is bought last: in any order of purchases it
    // can be moved to the end (every purchase after it has more in hand, reach is the
    // same, and what was left for it stays), so the final states that hold it are those
    // one purchase beyond a state without it; the states without it are searched alone.
    bool Explore(PlayerState& player, Bought bought) {
        if (mSeen.test(bought)) {
            return true;
        }
        mSeen.set(bought);
        PlayToFixedPoint(player);
        const size_t depth = mOrder.size();
        while (BuyWhatIsCoveredWhole(player, bought, RandoCurrency::Tokens) ||
               BuyWhatIsCoveredWhole(player, bought, RandoCurrency::Pieces)) {
            if (mSeen.test(bought)) {
                mOrder.resize(depth);
                return true;
            }
            mSeen.set(bought);
            PlayToFixedPoint(player);
        }
        const bool healthLast = mHealthSearched && Rando_CanBuy(mPurchases[mHealth]);
        if (healthLast && !CanBuyBesideHealth(player)) {
            const SearchState before { player, mSimulation.Writes(), Rando_LogicState() };
            Buy(player, mHealth);
            mOrder.push_back(mPurchases[mHealth]);
            if (!GoalInReach()) {
                return false;
            }
            mOrder.pop_back();
            player = before.player;
            mSimulation.Restore(before.game);
            Rando_LogicState() = before.logic;
        }
        bool final = !healthLast;
        for (size_t i = 0; i < mPurchases.size(); i++) {
            if (i == mHealth || !Rando_CanBuy(mPurchases[i])) {
                continue;
            }
            final = false;
            if (mSeen.test(bought | 1u << i)) {
                continue;
            }
            const SearchState before { player, mSimulation.Writes(), Rando_LogicState() };
            Buy(player, i);
            mOrder.push_back(mPurchases[i]);
            if (!Explore(player, bought | 1u << i)) {
                return false;
            }
            mOrder.pop_back();
            player = before.player;
            mSimulation.Restore(before.game);
            Rando_LogicState() = before.logic;
        }
        if (final && !GoalInReach()) {
            return false;
        }
        mOrder.resize(depth);
        return true;
    }

    RandoSimulatedGame& mSimulation;
    const RandoHandout& mHandout;
    const std::span<const RandoPurchase> mPurchases;
    // Where double health is among them, and whether a player completes it here.
    const size_t mHealth;
    bool mHealthSearched = false;
    std::bitset<1u << kMaxPurchases> mSeen;
    std::vector<RandoPurchase> mOrder;
};

} // namespace

RandoPayingOrders Rando_SearchPayingOrders(RandoSimulatedGame& simulation, const RandoHandout& handout) {
    return PayingOrderSearch(simulation, handout).Run();
}
