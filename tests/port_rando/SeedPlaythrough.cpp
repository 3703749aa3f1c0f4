#include "SeedPlaythrough.h"

#include "port/Rando/Logic/RandoPayments.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoFoundInPlay.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLogicReach.h"
#include "port/Rando/RandoLogicRules.h"
#include "port/Rando/RandoLogicState.h"
#include "port/Rando/RandoState.h"

#include <algorithm>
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

// A player at the podiums: every picture whose podium is reached and whose cost the
// pieces in hand cover is paid, cheapest first, and its world stays open.
void PayPodiums(qztest::FakeGameServices& game, int32_t& pieces) {
    std::vector<RandoWorldEntry> worlds(RandoLogic_WorldEntries().begin(), RandoLogic_WorldEntries().end());
    std::sort(worlds.begin(), worlds.end(), [&game](const RandoWorldEntry& a, const RandoWorldEntry& b) {
        const int32_t costA = game.pictureCosts[a.picture];
        const int32_t costB = game.pictureCosts[b.picture];
        return costA != costB ? costA < costB : a.picture < b.picture;
    });
    for (const RandoWorldEntry& world : worlds) {
        int32_t& open = game.flags[{ GAME_FLAG_PROGRESS, world.openFlag }];
        const int32_t cost = game.pictureCosts[world.picture];
        if (world.openFlag != 0 && open == 0 && Rando_LogicState().events[world.event].set && pieces >= cost) {
            pieces -= cost;
            open = 1;
        }
    }
}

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

} // namespace seed_playthrough

Played PlayPlacement(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement,
                     const std::vector<int32_t>& loadout, const PlayedState& eachState) {
    using namespace seed_playthrough;
    std::array<Handed, kRandoCheckCount> handed {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        handed[check.id] = { check.kind, check.subId, check.id };
    }
    std::vector<int32_t> hunt;
    for (const RandoCheckState& state : placement) {
        if (state.shuffled && state.checkId > 0 && Rando_CheckIsFoundInPlay(state.checkId)) {
            handed[state.checkId] = { Rando_GetItem(state.itemId).kind, state.sourceSubId, state.sourceCheckId };
        }
        if (state.shuffled && state.checkId > 0 && Rando_GetCheck(state.sourceCheckId).kind == RIK_SNJ_ITEM) {
            hunt.push_back(state.checkId);
        }
    }
    // The levels with wimbits: the lair has none, and its first plinket no such rule.
    std::array<bool, kRandoCheckCount> isReward {};
    for (const RandoCheck& check : Rando_CheckTable()) {
        if (check.kind == RIK_WIMBIT && check.level >= 1 && check.level <= 9) {
            isReward[Rando_GetWimbitPieceCheck(static_cast<int16_t>(check.level))] = true;
        }
    }
    Rando_RunState().clear();
    game.abilities.clear();
    game.items.clear();
    game.flags.clear();
    game.abilities[10] = game.abilities[19] = 1;
    for (const int32_t ability : loadout) {
        game.abilities[ability] = 1;
    }
    std::array<bool, kRandoCheckCount> collected {};
    std::array<int32_t, 12> wimbits {};
    int32_t pieces = 0;
    int32_t tokens = 0;
    int32_t notes = 0;
    const auto collect = [&](int32_t check) {
        collected[check] = true;
        const Handed& item = handed[check];
        const RandoCheck& source = Rando_GetCheck(item.sourceCheckId);
        if (source.kind == RIK_WIMBIT) {
            wimbits[source.level]++;
        }
        if (item.kind == RIK_PLINKET) {
            pieces++;
        } else if (item.kind == RIK_ZORBLE_TOKEN) {
            tokens++;
        } else if (item.kind == RIK_NOTE) {
            notes++;
        } else if (item.kind == RIK_MOLEHILL) {
            Learn(game, item.subId);
        }
    };
    RandoLogic_SetPaidInPlay(true);
    const int32_t starts[] = { 117 };
    RandoLogic_ReachFrom(starts);
    bool progress = true;
    while (progress) {
        if (eachState) {
            eachState(collected);
        }
        progress = false;
        for (int32_t check = 1; check < kRandoCheckCount; check++) {
            if (!collected[check] && !isReward[check] && Rando_LogicState().checks[check].reachable) {
                collect(check);
                progress = true;
            }
        }
        for (int16_t level = 1; level <= 9; level++) {
            const int32_t reward = Rando_GetWimbitPieceCheck(level);
            if (wimbits[level] == 5 && isReward[reward] && !collected[reward]) {
                collect(reward);
                progress = true;
            }
        }
        const int32_t before = pieces + tokens;
        PayPodiums(game, pieces);
        PayShaman(game, tokens);
        progress = progress || pieces + tokens != before;
        game.items[kNoteCounter] = notes;
        game.items[kPieceCounter] = pieces;
        game.items[kTokenCounter] = game.items[kTokenCopyCounter] = tokens;
        RandoLogic_Walk(Rando_LogicState());
    }
    RandoLogic_SetPaidInPlay(false);
    const bool huntDone = std::all_of(hunt.begin(), hunt.end(), [&collected](int32_t check) { return collected[check]; });
    return { Rando_LogicState().events[kGoalEvent].set, huntDone };
}
