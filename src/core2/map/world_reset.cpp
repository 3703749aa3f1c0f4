/*
 * Keeps the number of the level being played and runs the steps that go with changing it. One
 * static record is shared by all functions here: world_reset writes it, while the leave, update
 * and query functions read it. On a change world_leave_level has to run first, because it acts on
 * the stored level, which world_reset then overwrites. Most reset and leave steps are gated by a
 * PortEnhancements_VanillaBehavior call and run when it answers true.
 */
#include "core2/map/world_reset.h"

#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/section.h"
#include "core2/level/levelspecificflags.h"
#include "core2/level/overlay.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/level/world_actors.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#define WORLD_RESET_SOURCE "src/core2/map/world_reset.c"

namespace {

constexpr int32_t kHubLevel = 6;
constexpr int32_t kLevelOverlay8 = 9;
constexpr int32_t kLevelTitle = 13;
constexpr int32_t kMapFileSelect = 145;

// Behaviour ids of "VanillaBehavior" asked here.
constexpr int32_t kHookEnteredFromHub = 85;
constexpr int32_t kHookClearPropStates = 87;
constexpr int32_t kHookResetLevelVisit = 80;
constexpr int32_t kHookLevelOwnReset = 81;
constexpr int32_t kHookFreePropStates = 86;

struct WorldResetState {
    uint8_t level;
    uint8_t enteredFromHub;
};

WorldResetState sWorld;

// Relies on world_reset having stored the new level already. The level test and the map switch are
// independent, so one call can run both an overlay8 reset and a map's own reset.
void level_own_reset(int32_t map) {
    if (sWorld.level == kLevelOverlay8) {
        overlay8_reset_state();
    }
    switch (map) {
        case 2:
            overlay6_reset_state();
            break;
        case 7:
            overlay5_reset_state();
            break;
        case 27:
            overlay3_world_reset();
            break;
        default:
            break;
    }
}

} // namespace

void world_reset(int32_t map) {
    // Read before the next line overwrites it; the hub test below needs both levels.
    const int32_t oldLevel = sWorld.level;
    sWorld.level = static_cast<uint8_t>(map_level_of(map));
    const int32_t newLevel = sWorld.level;
    const int32_t overlay = level_overlay_of(newLevel);
    if (overlay != 0) {
        overlay_set_current(overlay);
    }
    // Cleared ahead of the skip test, so a skipped reset also reports no entry from the hub.
    sWorld.enteredFromHub = 0;

    // The flag is used up here, whereas world_leave_level only reads it. One setting therefore
    // suppresses a leave and the reset that follows it. The level and overlay have already been
    // switched by now.
    if (gameloop_world_reset_skip_get()) {
        gameloop_world_reset_skip_clear();
        return;
    }
    // Going from 6 to 2 gives true; 6 to 6, 6 to 12 and 2 to 7 give false.
    const bool fromHub = oldLevel == kHubLevel && newLevel != kHubLevel && newLevel != 12;
    if (PortEnhancements_VanillaBehavior(kHookEnteredFromHub, fromHub, oldLevel, newLevel)) {
        sWorld.enteredFromHub = 1;
    }
    if (PortEnhancements_VanillaBehavior(kHookClearPropStates, 1, oldLevel)) {
        map_prop_states_clear();
    }
    if (PortEnhancements_VanillaBehavior(kHookResetLevelVisit, 1, newLevel)) {
        gamestate_reset_level(newLevel);
        LevelResetArgs event = { false, newLevel };
        // Sent after the game state reset but before the visit and level flags below are cleared.
        EventSystemCallEvent(PortEventIds::OnLevelReset, &event, WORLD_RESET_SOURCE, 49, WORLD_RESET_SOURCE ":49");
        puzzlepiece_clear_visit();
        flags_level_clear();
    }
    player_saved_timers_clear();
    player_music_reset();

    // The flag 23 call stands first in the condition, so it runs even when the mode, level or map
    // test then fails.
    if (flags_global_set_old(23, 0) && gameloop_mode_get() != 0 && newLevel != kLevelTitle &&
        map != kMapFileSelect) {
        flags_global_set(24, 1);
    }
    if (PortEnhancements_VanillaBehavior(kHookLevelOwnReset, 1, map)) {
        level_own_reset(map);
    }
}

void world_leave_level(void) {
    if (gameloop_world_reset_skip_get()) {
        return;
    }
    // sWorld.level is still the level being left.
    if (sWorld.level == kLevelOverlay8) {
        overlay8_event_end();
    }
    if (sWorld.level == 1 && gameloop_mode_get() != 0 && flags_progress_get(49) && !flags_progress_get(193)) {
        flags_global_set(34, 1);
    }
    if (PortEnhancements_VanillaBehavior(kHookFreePropStates, 1)) {
        map_prop_states_free_all();
    }
    player_music_restore();
}

void world_level_update(void) {
    if (sWorld.level == kLevelOverlay8) {
        overlay8_event_update();
    }
}

int32_t map_current_level(void) {
    return sWorld.level;
}

bool world_entered_from_hub(void) {
    return sWorld.enteredFromHub != 0;
}

void world_entered_from_hub_set(bool value) {
    sWorld.enteredFromHub = value ? 1 : 0;
}
