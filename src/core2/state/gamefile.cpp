/*
 * Resets the parts of a game's progress together, and decides whether a START press may skip a
 * cutscene.
 */
#include "core2/state/gamefile.h"

#include "core1/joy.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gamestate.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/pendingwarp.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/zorblescore.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

// Behaviour ids of "VanillaBehavior" asked by the cutscene skip.
constexpr int32_t kHookSkipAnytime = 8;
constexpr int32_t kHookSkipNeedsSave = 82;

} // namespace

void gamestate_new_game_reset(void) {
    player_carry_state_reset();
    flags_progress_clear_all();
    gamestate_reset_all();
    puzzlepiece_clear_all();
    bonuspiece_clear_all();
    tokenscore_clear();
    flags_global_clear_all();
    warp_clear();
}

bool cutscene_skip_pressed(void) {
    const bool startPressed = pad_start_frames(0) == 1;
    // A false answer here drops the check for a used save slot, but START must still be on its
    // first held frame. The hook stands first in the condition, so it is asked on each call,
    // pressed or not.
    if (!PortEnhancements_VanillaBehavior(kHookSkipAnytime, 1) && startPressed) {
        return true;
    }
    if (!startPressed) {
        return false;
    }
    if (PortEnhancements_VanillaBehavior(kHookSkipNeedsSave, 1)) {
        return fileselect_any_slot_used();
    }
    return true;
}
