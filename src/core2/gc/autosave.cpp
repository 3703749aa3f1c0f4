// Saving the played slot when a level is left, and the clean-up that goes with it.
#include "core2/gc/fileselect.h"
#include "core2/gc/pausemenu.h"

#include "core1/zvmotor.h"
#include "core2/fx/effects.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEnhancements.h"

namespace {

// "VanillaBehavior" asked before an autosave.
constexpr int32_t kHookAutosave = 31;
constexpr int32_t kLastSavedLevel = 12;
constexpr int32_t kLastPieceLevel = 11;
// The map whose levels save although it belongs to none, and the one that never saves.
constexpr int32_t kSavingMap = 131;
constexpr int32_t kUnsavedMap = 145;

bool InLevel(int32_t level, int32_t last) {
    return level >= 1 && level <= last;
}

} // namespace

void fileselect_autosave(void) {
    if (!PortEnhancements_VanillaBehavior(kHookAutosave, 1)) {
        return;
    }
    const int32_t slot = fileselect_state_get();
    const int32_t map = map_current_id();
    if ((InLevel(map_current_level(), kLastSavedLevel) || map == kSavingMap) && slot != -1 &&
        !gameloop_mode_is_special() && map != kUnsavedMap) {
        fileselect_slot_save(slot);
        fileselect_open_slot(slot);
    }
}

void level_leave_cleanup(int32_t save) {
    world_entered_from_hub_set(false);
    if (save != 0) {
        fileselect_autosave();
    }
    if (InLevel(map_current_level(), kLastPieceLevel)) {
        fx_pieces_free_all();
    }
    gamestate_max_health_update();
    rumble_stop();
    pausemenu_block_reset();
    gamestate_lock_clear();
}
