#pragma once
// The player started on the current map without an entrance (global flag 14 keeps him
// where he is) and shown: in play, as the game has him once placed. For cases that run
// game code without booting the game loop. Game thread.
#include "core2/state/flags_bitfield.h"
#include "core2/zv/player.h"
#include "core2/zv/playermodule.h"

namespace qztest {

inline void StartPlayerOnMap() {
    constexpr int32_t kNoPlacement = 14;
    flags_global_set(kNoPlacement, 1);
    player_map_start();
    flags_global_set(kNoPlacement, 0);
    player_visible_set();
}

} // namespace qztest
