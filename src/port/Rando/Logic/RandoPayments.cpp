#include "port/Rando/Logic/RandoPayments.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoLogicRules.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

constexpr int32_t kPlinketCounter = 14;
constexpr int32_t kTokenCounter = 28;
constexpr int32_t kTokenCopyCounter = 37;

// Something play pays for once: the progress flag that payment sets, its cost, and its
// place among purchases of equal cost.
struct Purchase {
    int32_t flag;
    int32_t cost;
    int32_t order;
};

// Pays the purchases cheapest first, each one the first counter still covers, and
// stores what is left in every counter; answers what was spent.
int32_t PayCheapestFirst(std::vector<Purchase> purchases, std::initializer_list<int32_t> counters) {
    std::sort(purchases.begin(), purchases.end(), [](const Purchase& a, const Purchase& b) {
        return a.cost != b.cost ? a.cost < b.cost : a.order < b.order;
    });
    const GameServices* game = GameServices_Get();
    int32_t held = game->itemGet(*counters.begin());
    int32_t spent = 0;
    for (const Purchase& purchase : purchases) {
        if (held < purchase.cost) {
            continue;
        }
        held -= purchase.cost;
        spent += purchase.cost;
        game->flagSet(GAME_FLAG_PROGRESS, purchase.flag, 1);
    }
    if (spent > 0) {
        for (const int32_t counter : counters) {
            game->itemSet(counter, held);
        }
    }
    return spent;
}

} // namespace

int32_t Rando_PayReachedPictures(void) {
    const GameServices* game = GameServices_Get();
    std::vector<Purchase> worlds;
    for (const RandoWorldEntry& entry : RandoLogic_WorldEntries()) {
        if (entry.openFlag != 0 && game->flagGet(GAME_FLAG_PROGRESS, entry.openFlag) == 0 &&
            RandoLogic_CanAccess(entry.event)) {
            worlds.push_back({ entry.openFlag, game->pictureCost(entry.picture), entry.picture });
        }
    }
    return PayCheapestFirst(std::move(worlds), { kPlinketCounter });
}

int32_t Rando_PayAffordableTransformations(void) {
    const GameServices* game = GameServices_Get();
    std::vector<Purchase> forms;
    for (int32_t kind = TRANSFORM_2_TERMITE; kind <= TRANSFORM_6_BEE; kind++) {
        const int32_t paid = RandoLogic_PaidCostFlag(kind);
        if (game->flagGet(GAME_FLAG_PROGRESS, paid) == 0) {
            forms.push_back({ paid, game->transformCost(kind), kind });
        }
    }
    return PayCheapestFirst(std::move(forms), { kTokenCounter, kTokenCopyCounter });
}

int32_t Rando_PiecesShortOfPodiumsInView(void) {
    const GameServices* game = GameServices_Get();
    int32_t cost = 0;
    for (const RandoWorldEntry& entry : RandoLogic_WorldEntries()) {
        if (entry.openFlag != 0 && game->flagGet(GAME_FLAG_PROGRESS, entry.openFlag) == 0 &&
            RandoLogic_CanAccess(entry.event)) {
            cost += game->pictureCost(entry.picture);
        }
    }
    return std::max(0, cost - game->itemGet(kPlinketCounter));
}
