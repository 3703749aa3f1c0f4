// What the team remembers per level is forgotten once nobody can need it any more.
// Game thread.
#include "port/Network/Kelsto.h"
#include "port/Network/KelstoGame.h"

#include "core2/gc/pendingwarp.h"
#include "port/Enhancements/Retention/WormSync.h"

#include <set>

namespace {

constexpr int32_t kFirstLevel = 1;
constexpr int32_t kLastLevel = 31;
constexpr int32_t kFirstMap = 1;
constexpr int32_t kLastMap = 153;
// The hub's level and the file select: passing through them ends no level's visit.
constexpr int32_t kHubLevel = 13;
constexpr int32_t kFileSelectMap = 145;

bool IsGameMap(int32_t map) {
    return map >= kFirstMap && map <= kLastMap;
}

} // namespace

void Kelsto::ClearUnoccupiedLevels(int32_t map) {
    if (!IsSyncingItemsAndFlags() || !IsGameMap(map)) {
        return;
    }
    const int32_t level = Kelsto_GetLevelOfMap(map);
    if (level < kFirstLevel || level > kLastLevel || level == kHubLevel || map == kFileSelectMap) {
        return;
    }
    std::set<int32_t> occupied = { level };
    const auto occupy = [&occupied](int32_t other) {
        if (IsGameMap(other)) {
            occupied.insert(Kelsto_GetLevelOfMap(other));
        }
    };
    occupy(warp_source_map());
    for (const auto& [id, state] : clients) {
        if (!state.self && state.online && state.isSaveLoaded) {
            occupy(state.map);
            occupy(state.returnMap);
        }
    }
    for (int32_t cleared = kFirstLevel; cleared <= kLastLevel; cleared++) {
        if (occupied.count(cleared) == 0) {
            BreakObject_ClearLevel(cleared);
            HutSmash_ClearLevel(cleared);
            EggToll_ClearLevel(cleared);
            PuzzleStep_ClearLevel(cleared);
            WormSync_ClearLevel(cleared);
        }
    }
}
