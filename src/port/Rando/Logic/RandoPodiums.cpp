/*
 * Spends pieces on reached pictures in two steps: it first gathers the closed worlds whose podium
 * event is held, then pays for them in order of cost. Access is judged before the first payment,
 * so a podium that comes in reach afterwards waits for another call.
 */
#include "port/Rando/Logic/RandoPodiums.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoLogicRules.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int32_t kPlinketCounter = 14;

} // namespace

int32_t Rando_PayReachedPictures(void) {
    const GameServices* game = GameServices_Get();
    std::vector<RandoWorldEntry> worlds;
    for (const RandoWorldEntry& entry : RandoLogic_WorldEntries()) {
        if (entry.openFlag != 0 && game->flagGet(GAME_FLAG_PROGRESS, entry.openFlag) == 0 &&
            RandoLogic_CanAccess(entry.event)) {
            worlds.push_back(entry);
        }
    }
    std::sort(worlds.begin(), worlds.end(), [game](const RandoWorldEntry& a, const RandoWorldEntry& b) {
        const int32_t costA = game->pictureCost(a.picture);
        const int32_t costB = game->pictureCost(b.picture);
        return costA != costB ? costA < costB : a.picture < b.picture;
    });
    int32_t spent = 0;
    for (const RandoWorldEntry& entry : worlds) {
        const int32_t cost = game->pictureCost(entry.picture);
        // Read anew each time, since the last payment lowered it: with 10 in hand and costs 2, 5
        // and 7, it pays 2 and 5, skips 7 and answers 7.
        const int32_t held = game->itemGet(kPlinketCounter);
        if (held < cost) {
            continue;
        }
        game->itemSet(kPlinketCounter, held - cost);
        game->flagSet(GAME_FLAG_PROGRESS, entry.openFlag, 1);
        spent += cost;
    }
    return spent;
}
