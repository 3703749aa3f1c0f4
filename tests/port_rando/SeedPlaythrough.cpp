#include "SeedPlaythrough.h"

#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <algorithm>
#include <set>
#include <span>
#include <vector>

namespace seed_playthrough {

constexpr int32_t kGoalEvent = 20;
constexpr int32_t kNoteCounter = 12;
constexpr int32_t kPieceCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kFirstForm = 2;
constexpr int32_t kLastForm = 6;
constexpr int32_t kFirstPaidFormFlag = 142;
constexpr int32_t kFirstRewardLevel = 1;
constexpr int32_t kLastRewardLevel = 10;

void Learn(qztest::FakeGameServices& game, int32_t ability) {
    game.abilities[ability] = 1;
    if (ability == 8) {
        game.abilities[10] = game.abilities[7] = 1;
    } else if (ability == 4) {
        game.abilities[12] = game.abilities[11] = 1;
    }
}

// What a check hands out in play: its placement when the seed shuffled it, else its own.
struct Handed {
    RandoItemKind kind;
    int32_t subId;
    int32_t sourceCheckId;
};

// What a player holds at a state.
struct Holding {
    std::array<bool, kRandoCheckCount> collected {};
    std::array<int32_t, kLastRewardLevel + 1> wimbits {};
    int32_t pieces = 0;
    int32_t tokens = 0;
    int32_t notes = 0;
    // The world entries (by their place in the table) whose picture is complete.
    uint32_t completed = 0;
};

// A player at the shaman: every form not yet his whose cost the tokens in hand cover is
// paid, cheapest first, and stays his.
void PayShaman(qztest::FakeGameServices& game, int32_t& tokens) {
    std::vector<int32_t> forms;
    for (int32_t form = kFirstForm; form <= kLastForm; form++) {
        forms.push_back(form);
    }
    std::sort(forms.begin(), forms.end(), [&game](int32_t a, int32_t b) {
        const int32_t costA = game.transformCosts[a];
        const int32_t costB = game.transformCosts[b];
        return costA != costB ? costA < costB : a < b;
    });
    for (const int32_t form : forms) {
        int32_t& paid = game.flags[{ GAME_FLAG_PROGRESS, kFirstPaidFormFlag + form }];
        const int32_t cost = game.transformCosts[form];
        if (paid == 0 && tokens >= cost) {
            tokens -= cost;
            paid = 1;
        }
    }
}

class Play {
  public:
    Play(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement, const PlayedState& eachState)
        : mGame(game), mEachState(eachState) {
        for (const RandoCheck& check : Rando_CheckTable()) {
            mHanded[check.id] = { check.kind, check.subId, check.id };
        }
        for (const RandoCheckState& state : placement) {
            if (state.shuffled && state.checkId > 0 && Rando_CheckIsFoundInPlay(state.checkId)) {
                mHanded[state.checkId] = { Rando_GetItem(state.itemId).kind, state.sourceSubId, state.sourceCheckId };
            }
            if (state.shuffled && state.checkId > 0 && Rando_GetCheck(state.sourceCheckId).kind == RIK_SNJ_ITEM) {
                mHunt.push_back(state.checkId);
            }
        }
        // The levels with wimbits: the lair has none, and its first plinket no such rule.
        for (const RandoCheck& check : Rando_CheckTable()) {
            if (check.kind == RIK_WIMBIT && check.level >= kFirstRewardLevel && check.level <= kLastRewardLevel) {
                mReward[check.level] = Rando_GetWimbitPieceCheck(static_cast<int16_t>(check.level));
                mIsReward[mReward[check.level]] = true;
            }
        }
    }

    Played From(Holding& holding) {
        Explore(holding);
        return { mGoal, mHuntDone, static_cast<int32_t>(mSeen.size()), mDeadEnd };
    }

  private:
    void Collect(Holding& holding, int32_t check) {
        holding.collected[check] = true;
        const Handed& item = mHanded[check];
        const RandoCheck& source = Rando_GetCheck(item.sourceCheckId);
        if (source.kind == RIK_WIMBIT && source.level >= kFirstRewardLevel && source.level <= kLastRewardLevel) {
            holding.wimbits[source.level]++;
        }
        if (item.kind == RIK_PLINKET) {
            holding.pieces++;
        } else if (item.kind == RIK_ZORBLE_TOKEN) {
            holding.tokens++;
        } else if (item.kind == RIK_NOTE) {
            holding.notes++;
        } else if (item.kind == RIK_MOLEHILL) {
            Learn(mGame, item.subId);
        }
    }

    void StoreCounters(const Holding& holding) {
        mGame.items[kNoteCounter] = holding.notes;
        mGame.items[kPieceCounter] = holding.pieces;
        mGame.items[kTokenCounter] = mGame.items[kTokenCopyCounter] = holding.tokens;
    }

    // Collects what is in reach and pays the shaman until nothing more comes.
    void Settle(Holding& holding) {
        bool progress = true;
        while (progress) {
            if (mEachState) {
                mEachState(holding.collected);
            }
            progress = false;
            for (int32_t check = 1; check < kRandoCheckCount; check++) {
                if (!holding.collected[check] && !mIsReward[check] && Rando_LogicState().checks[check].reachable) {
                    Collect(holding, check);
                    progress = true;
                }
            }
            for (int32_t level = kFirstRewardLevel; level <= kLastRewardLevel; level++) {
                const int32_t reward = mReward[level];
                if (holding.wimbits[level] == 5 && reward != RC_UNKNOWN && !holding.collected[reward]) {
                    Collect(holding, reward);
                    progress = true;
                }
            }
            const int32_t tokens = holding.tokens;
            PayShaman(mGame, holding.tokens);
            progress = progress || holding.tokens != tokens;
            StoreCounters(holding);
            RandoLogic_Walk(Rando_LogicState());
        }
    }

    void Explore(Holding& holding) {
        if (!mSeen.insert(holding.completed).second) {
            return;
        }
        Settle(holding);
        const std::span<const RandoWorldEntry> worlds = RandoLogic_WorldEntries();
        bool final = true;
        for (size_t i = 0; i < worlds.size(); i++) {
            const RandoWorldEntry& world = worlds[i];
            const int32_t cost = mGame.pictureCosts[world.picture];
            if (world.openFlag == 0 || (holding.completed >> i & 1) != 0 ||
                !Rando_LogicState().events[world.event].set || holding.pieces < cost) {
                continue;
            }
            final = false;
            const Holding held = holding;
            const auto abilities = mGame.abilities;
            const auto items = mGame.items;
            const auto flags = mGame.flags;
            const RandoLogicState logic = Rando_LogicState();
            holding.pieces -= cost;
            holding.completed |= 1u << i;
            mGame.flags[{ GAME_FLAG_PROGRESS, world.openFlag }] = 1;
            StoreCounters(holding);
            RandoLogic_Walk(Rando_LogicState());
            mOrder.push_back(world.picture);
            Explore(holding);
            mOrder.pop_back();
            holding = held;
            mGame.abilities = abilities;
            mGame.items = items;
            mGame.flags = flags;
            Rando_LogicState() = logic;
        }
        if (!final) {
            return;
        }
        const bool goal = Rando_LogicState().events[kGoalEvent].set;
        const bool huntDone =
            std::all_of(mHunt.begin(), mHunt.end(), [&holding](int32_t check) { return holding.collected[check]; });
        if ((!goal || !huntDone) && mGoal && mHuntDone) {
            mDeadEnd = mOrder;
        }
        mGoal = mGoal && goal;
        mHuntDone = mHuntDone && huntDone;
    }

    qztest::FakeGameServices& mGame;
    const PlayedState& mEachState;
    std::array<Handed, kRandoCheckCount> mHanded {};
    std::array<bool, kRandoCheckCount> mIsReward {};
    std::array<int32_t, kLastRewardLevel + 1> mReward {};
    std::vector<int32_t> mHunt;
    std::set<uint32_t> mSeen;
    std::vector<int32_t> mOrder;
    std::vector<int32_t> mDeadEnd;
    bool mGoal = true;
    bool mHuntDone = true;
};

} // namespace seed_playthrough

Played PlayPlacement(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement,
                     const std::vector<int32_t>& loadout, const PlayedState& eachState) {
    using namespace seed_playthrough;
    // What each check hands out is read before the run state, which may be the placement,
    // is emptied.
    Play play(game, placement, eachState);
    Rando_RunState().clear();
    game.abilities.clear();
    game.items.clear();
    game.flags.clear();
    game.abilities[10] = game.abilities[19] = 1;
    for (const int32_t ability : loadout) {
        game.abilities[ability] = 1;
    }
    RandoLogic_SetPaidInPlay(true);
    const int32_t starts[] = { 117 };
    RandoLogic_ReachFrom(starts);
    Holding holding;
    const Played played = play.From(holding);
    RandoLogic_SetPaidInPlay(false);
    return played;
}
