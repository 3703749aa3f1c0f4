// What the team remembers per level is forgotten once nobody can need it any more.
// Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "core2/gc/pendingwarp.h"

#include <set>

namespace {

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kLastLevel = 31;

} // namespace

void Kelsto::ClearUnoccupiedLevels(int32_t map) {
    if (!IsSyncingItemsAndFlags()) {
        return;
    }
    std::set<int32_t> occupied = { Kelsto_GetLevelOfMap(map), Kelsto_GetLevelOfMap(warp_source_map()) };
    for (const auto& [id, state] : clients) {
        if (!state.self && state.online && state.isSaveLoaded) {
            occupied.insert(Kelsto_GetLevelOfMap(state.map));
            occupied.insert(Kelsto_GetLevelOfMap(state.returnMap));
        }
    }
    for (int32_t level = kFirstLevel; level <= kLastLevel; level++) {
        if (occupied.count(level) == 0) {
            BreakObject_ClearLevel(level);
            HutSmash_ClearLevel(level);
            EggToll_ClearLevel(level);
            PuzzleStep_ClearLevel(level);
        }
    }
}
