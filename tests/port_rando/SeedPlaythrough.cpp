#include "SeedPlaythrough.h"

#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace seed_playthrough {

constexpr int32_t kStartRegion = 117;
constexpr int32_t kGoalEvent = 20;
constexpr int32_t kNoteCounter = 12;
constexpr int32_t kPieceCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;
constexpr int32_t kFirstPaidFormFlag = 142;
constexpr int32_t kFirstRewardLevel = 1;
constexpr int32_t kLastRewardLevel = 10;
constexpr int32_t kFinalDoorPicture = 9;
constexpr int32_t kDoubleHealthPicture = 10;

// The shaman's forms and the regions of the world whose skull he sells each in.
struct Shaman {
    int32_t form;
    int32_t firstRegion;
    int32_t lastRegion;
};
constexpr Shaman kShamans[] = {
    { 2, 97, 100 }, // the termite, Zorble's Mountain
    { 3, 77, 96 },  // the pumpkin, Zobbly Wemple Mansion
    { 4, 41, 47 },  // the walrus, Zilbery Peak
    { 5, 1, 4 },    // the crocodile, Vorblequip Swamp
    { 6, 14, 40 },  // the bee, Zickle Zockle Wood
};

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
    // The world entries (by their place in the table) whose picture is complete, and the
    // shamans (by their place in kShamans) paid.
    uint32_t pictures = 0;
    uint32_t forms = 0;
};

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
        mHealth = HealthCanBePaid();
        WalkFromTheStart();
        Explore(holding);
        return { mGoal, mHuntDone, static_cast<int32_t>(mSeen.size()), mHealth, mDeadEnd };
    }

  private:
    static void WalkFromTheStart() {
        const int32_t starts[] = { kStartRegion };
        RandoLogic_ReachFrom(starts);
    }

    int32_t PictureCost(int32_t picture) const {
        const auto found = mGame.pictureCosts.find(picture);
        return found != mGame.pictureCosts.end() ? found->second : 0;
    }

    int32_t FormCost(int32_t form) const {
        const auto found = mGame.transformCosts.find(form);
        return found != mGame.transformCosts.end() ? found->second : 0;
    }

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

    // Collects what is in reach until nothing more comes.
    void Settle(Holding& holding) {
        while (true) {
            if (mEachState) {
                mEachState(holding.collected);
            }
            bool progress = false;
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
            if (!progress) {
                return;
            }
            StoreCounters(holding);
            RandoLogic_Walk(Rando_LogicState());
        }
    }

    // Whether the pieces collected with every picture and form bought pay every picture
    // and the final door; the game is left as it was.
    bool HealthCanBePaid() {
        const auto flags = mGame.flags;
        const auto abilities = mGame.abilities;
        int32_t cost = PictureCost(kFinalDoorPicture) + PictureCost(kDoubleHealthPicture);
        for (const RandoWorldEntry& world : RandoLogic_WorldEntries()) {
            if (world.openFlag != 0) {
                mGame.flags[{ GAME_FLAG_PROGRESS, world.openFlag }] = 1;
                cost += PictureCost(world.picture);
            }
        }
        for (const Shaman& shaman : kShamans) {
            mGame.flags[{ GAME_FLAG_PROGRESS, kFirstPaidFormFlag + shaman.form }] = 1;
        }
        WalkFromTheStart();
        Holding everything;
        const PlayedState eachState = mEachState;
        mEachState = {};
        Settle(everything);
        mEachState = eachState;
        mGame.flags = flags;
        mGame.abilities = abilities;
        mGame.items.clear();
        return everything.pieces >= cost;
    }

    bool ForSale(const Shaman& shaman) const {
        for (int32_t region = shaman.firstRegion; region <= shaman.lastRegion; region++) {
            if (Rando_LogicState().regions[region].reached) {
                return true;
            }
        }
        return false;
    }

    // A final state: the goal walked afresh (the final door reads the pieces in hand,
    // which the walk kept from the states before), and the hunt.
    void Judge(const Holding& holding) {
        StoreCounters(holding);
        WalkFromTheStart();
        const bool goal = Rando_LogicState().events[kGoalEvent].set;
        const bool huntDone =
            std::all_of(mHunt.begin(), mHunt.end(), [&holding](int32_t check) { return holding.collected[check]; });
        if ((!goal || !huntDone) && mGoal && mHuntDone) {
            mDeadEnd = mOrder;
        }
        mGoal = mGoal && goal;
        mHuntDone = mHuntDone && huntDone;
    }

    // A purchase open at a state: a world's picture (its place in the world table) or a
    // shaman's form (its place in kShamans).
    struct Purchase {
        bool form;
        size_t place;
    };

    std::vector<Purchase> Open(const Holding& holding, int32_t pieces) const {
        std::vector<Purchase> open;
        const std::span<const RandoWorldEntry> worlds = RandoLogic_WorldEntries();
        for (size_t i = 0; i < worlds.size(); i++) {
            if (worlds[i].openFlag != 0 && (holding.pictures >> i & 1) == 0 &&
                Rando_LogicState().events[worlds[i].event].set && pieces >= PictureCost(worlds[i].picture)) {
                open.push_back({ false, i });
            }
        }
        for (size_t i = 0; i < std::size(kShamans); i++) {
            if ((holding.forms >> i & 1) == 0 && ForSale(kShamans[i]) &&
                holding.tokens >= FormCost(kShamans[i].form)) {
                open.push_back({ true, i });
            }
        }
        return open;
    }

    static uint64_t Key(uint32_t pictures, uint32_t forms) {
        return static_cast<uint64_t>(pictures) | static_cast<uint64_t>(forms) << 32;
    }

    // The state a purchase leads to.
    static uint64_t Key(const Holding& holding, const Purchase& purchase) {
        return purchase.form ? Key(holding.pictures, holding.forms | 1u << purchase.place)
                             : Key(holding.pictures | 1u << purchase.place, holding.forms);
    }

    void Make(Holding& holding, const Purchase& purchase) {
        if (purchase.form) {
            const Shaman& shaman = kShamans[purchase.place];
            holding.tokens -= FormCost(shaman.form);
            holding.forms |= 1u << purchase.place;
            mGame.flags[{ GAME_FLAG_PROGRESS, kFirstPaidFormFlag + shaman.form }] = 1;
            mOrder.push_back("form " + std::to_string(shaman.form));
        } else {
            const RandoWorldEntry& world = RandoLogic_WorldEntries()[purchase.place];
            holding.pieces -= PictureCost(world.picture);
            holding.pictures |= 1u << purchase.place;
            mGame.flags[{ GAME_FLAG_PROGRESS, world.openFlag }] = 1;
            mOrder.push_back("picture " + std::to_string(world.picture));
        }
        StoreCounters(holding);
        RandoLogic_Walk(Rando_LogicState());
    }

    // What is left to buy with pieces (the worlds' pictures and double health, when
    // played) and with tokens.
    int32_t PiecesLeftToPay(const Holding& holding) const {
        int32_t left = mHealth ? PictureCost(kDoubleHealthPicture) : 0;
        const std::span<const RandoWorldEntry> worlds = RandoLogic_WorldEntries();
        for (size_t i = 0; i < worlds.size(); i++) {
            left += worlds[i].openFlag != 0 && (holding.pictures >> i & 1) == 0 ? PictureCost(worlds[i].picture) : 0;
        }
        return left;
    }

    int32_t TokensLeftToPay(const Holding& holding) const {
        int32_t left = 0;
        for (size_t i = 0; i < std::size(kShamans); i++) {
            left += (holding.forms >> i & 1) == 0 ? FormCost(kShamans[i].form) : 0;
        }
        return left;
    }

    // Once the pieces (or tokens) in hand pay for everything of theirs left to buy, no
    // order can make any of it unaffordable: every final state from here holds each such
    // purchase, which can be made at once, before the rest of any order (it takes
    // nothing another purchase needs and only adds to what is in reach). Makes those
    // open now, as one step; answers whether it made any.
    bool BuyAllOfACurrency(Holding& holding) {
        const bool pieces = holding.pieces >= PiecesLeftToPay(holding);
        const bool tokens = holding.tokens >= TokensLeftToPay(holding);
        bool made = false;
        for (const Purchase& purchase : Open(holding, holding.pieces)) {
            if (purchase.form ? tokens : pieces) {
                Make(holding, purchase);
                made = true;
            }
        }
        return made;
    }

    // Double health changes nothing but the pieces in hand, so its purchase can be made
    // last in any order that holds it (every purchase after it had fewer pieces): the
    // final states with it are the states without it where it is the one thing left to
    // buy. Only those are played; the states searched are those without it.
    void Explore(Holding& holding) {
        if (!mSeen.insert(Key(holding.pictures, holding.forms)).second) {
            return;
        }
        Settle(holding);
        const size_t depth = mOrder.size();
        while (BuyAllOfACurrency(holding)) {
            if (!mSeen.insert(Key(holding.pictures, holding.forms)).second) {
                mOrder.resize(depth);
                return;
            }
            Settle(holding);
        }
        const std::vector<Purchase> open = Open(holding, holding.pieces);
        const int32_t healthCost = PictureCost(kDoubleHealthPicture);
        const bool health = mHealth && holding.pieces >= healthCost;
        if (health && Open(holding, holding.pieces - healthCost).empty()) {
            const RandoLogicState logic = Rando_LogicState();
            Holding last = holding;
            last.pieces -= healthCost;
            mOrder.push_back("picture " + std::to_string(kDoubleHealthPicture));
            Judge(last);
            mOrder.pop_back();
            StoreCounters(holding);
            Rando_LogicState() = logic;
        }
        for (const Purchase& purchase : open) {
            if (mSeen.count(Key(holding, purchase)) != 0) {
                continue;
            }
            const Holding held = holding;
            const auto abilities = mGame.abilities;
            const auto items = mGame.items;
            const auto flags = mGame.flags;
            const RandoLogicState logic = Rando_LogicState();
            Make(holding, purchase);
            Explore(holding);
            mOrder.pop_back();
            holding = held;
            mGame.abilities = abilities;
            mGame.items = items;
            mGame.flags = flags;
            Rando_LogicState() = logic;
        }
        if (open.empty() && !health) {
            Judge(holding);
        }
        mOrder.resize(depth);
    }

    qztest::FakeGameServices& mGame;
    PlayedState mEachState;
    std::array<Handed, kRandoCheckCount> mHanded {};
    std::array<bool, kRandoCheckCount> mIsReward {};
    std::array<int32_t, kLastRewardLevel + 1> mReward {};
    std::vector<int32_t> mHunt;
    bool mHealth = false;
    std::set<uint64_t> mSeen;
    std::vector<std::string> mOrder;
    std::vector<std::string> mDeadEnd;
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
    Holding holding;
    const Played played = play.From(holding);
    RandoLogic_SetPaidInPlay(false);
    return played;
}
