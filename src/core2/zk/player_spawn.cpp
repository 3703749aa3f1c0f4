// "player_spawn": the respawn point of the level, the respawn after a death or a fall
// out of the map, the game-over road, and the cylinder push.
#include "core2/zk/player_spawn.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/state/delaycall.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/map/world_reset.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/level/world_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playerparts.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cmath>

// Keeps one map and entrance pair as the place to come back to, and turns deaths and falls out of
// the map into map change requests. A death may first open a dialog, whose close callback resumes
// the respawn. The respawn then chooses between a running level event's way back, the game-over
// road and a plain reload. The pair has to be set before any of these read it, and the port's
// behaviour hooks can change several of the choices. The cylinder push shares none of this state.
#define SPAWN_SOURCE "src/core2/zk/player_spawn.c"

namespace {

constexpr int32_t kLives = 22;
constexpr int32_t kFirstDeathShown = 168;
constexpr int32_t kClosingDialog = 3969;
constexpr int32_t kClosingDialogFlags = 7;
constexpr int32_t kNoDialogGlobalFlag = 2;
constexpr int32_t kDrowning = 84;
constexpr int32_t kAfterGameMap = 131;
constexpr int32_t kAfterGameSeen = 166;
constexpr int32_t kAfterGameOpen = 189;
constexpr int32_t kGameOverMap = 31;
constexpr float kGameOverDelay = 5.0f;

// "VanillaBehavior" ids.
constexpr int32_t kBehaviourVoidRespawn = 12;
constexpr int32_t kBehaviourLevelEventRespawn = 17;
constexpr int32_t kBehaviourGameOverMap = 83;
constexpr int32_t kBehaviourAfterGame = 84;
constexpr int32_t kBehaviourLevelEventTransition = 88;
constexpr int32_t kBehaviourRespawn = 103;

int32_t sRespawnMap;
int32_t sRespawnEntrance;

void GameOverEnd() {
    cutscene_actor_a_remove();
    transition_start_preset(1);
    // Passed by address so that the hook can replace the destination before the request reads it.
    int32_t map = kGameOverMap;
    PortEnhancements_VanillaBehavior(kBehaviourGameOverMap, 1, &map);
    gameloop_map_change_request(map, 0, 1);
}

void GameOver() {
    const bool afterGame =
        PortEnhancements_VanillaBehavior(kBehaviourAfterGame, flags_progress_get(kAfterGameOpen) ? 1 : 0);
    // Map 131 is requested only while flag 166 is still clear; after that the timed sequence below
    // runs even if the hook agrees.
    if (afterGame && !flags_progress_get(kAfterGameSeen)) {
        transition_start_preset(1);
        gameloop_map_change_request(kAfterGameMap, 0, 1);
        return;
    }
    music_all_fade_request(-1, 2000, 3);
    music_slot5_stop();
    cutscene_actor_a_spawn();
    // Clearing comes before queuing, otherwise GameOverEnd would be dropped too and the map change
    // would not come.
    delaycall_clear();
    delay_call(kGameOverDelay, GameOverEnd);
}

void ClosingDialogClosed(ActorMarker*, int32_t, int8_t) {
    sfx_play_id(235);
    player_respawn();
}

} // namespace

void player_respawn_point_set(void) {
    const int32_t level = map_current_level();
    // Levels 0 and 6 skip the table and take the same fallback as a level whose entry is 0.
    const int32_t levelMap = level != 0 && level != 6 ? section_level_param2(level) : 0;
    // A level the section table does not list restarts where the player came in.
    if (levelMap != 0) {
        sRespawnMap = levelMap;
        sRespawnEntrance = section_level_param(level);
    } else {
        sRespawnMap = map_current_id();
        sRespawnEntrance = map_current_entrance();
    }
}

void player_exit_override_set(int32_t map, int32_t entrance) {
    sRespawnMap = map;
    sRespawnEntrance = entrance;
}

int32_t player_respawn_map_get(void) {
    return sRespawnMap;
}

int32_t player_respawn_entrance_get(void) {
    return sRespawnEntrance;
}

void player_death_respawn(void) {
    if (flags_progress_get(kFirstDeathShown) || flags_global_get(kNoDialogGlobalFlag)) {
        player_respawn();
        return;
    }
    dialog_close();
    // Leaves flag 168 clear, so a later death in another state can still show the dialog.
    if (movestate_current() == kDrowning) {
        player_respawn();
        return;
    }
    // The respawn waits for the callback; this call returns with no map change requested yet.
    dialog_start(kClosingDialog, kClosingDialogFlags, nullptr, nullptr, ClosingDialogClosed, nullptr);
    flags_progress_set(kFirstDeathShown, 1);
}

void player_respawn(void) {
    const bool noLives = gamestate_item_get(kLives) == 0;
    // The hook is asked only with no lives left during a level event. Its refusal leads back to
    // the respawn point, skipping both the death event and the game over.
    if (noLives && level_event_is_running() && !PortEnhancements_VanillaBehavior(kBehaviourLevelEventRespawn, 1)) {
        if (PortEnhancements_VanillaBehavior(kBehaviourLevelEventTransition, 0)) {
            gameloop_map_change_request(sRespawnMap, sRespawnEntrance, 1);
        } else {
            gameloop_map_change_request_keep(sRespawnMap, sRespawnEntrance, 0);
        }
        return;
    }
    // Raised ahead of the lives check, so listeners hear of a death that ends the game as well.
    PortEventArgs args = {};
    EventSystemCallEvent(PortEventIds::OnPlayerDeath, &args, SPAWN_SOURCE, 311, SPAWN_SOURCE ":311");
    if (noLives) {
        GameOver();
        return;
    }
    if (PortEnhancements_VanillaBehavior(kBehaviourRespawn, 1, sRespawnMap, sRespawnEntrance)) {
        gameloop_map_change_request_keep(sRespawnMap, sRespawnEntrance, 0);
    }
}

void player_void_out(void) {
    // If the hook refuses, the lives are not looked at and the map is requested even with none
    // left.
    if (PortEnhancements_VanillaBehavior(kBehaviourVoidRespawn, 1) && gamestate_item_get(kLives) == 0) {
        player_respawn();
        return;
    }
    gameloop_map_change_request(sRespawnMap, sRespawnEntrance, 1);
}

void player_push_step(const Vec3f* point, float above, float below, float radius, float speed) {
    Vec3f at;
    Vec3f offset;
    player_pos_get_raw(&at);
    player_pos_offset_get(&offset);
    at.x += offset.x;
    at.y += offset.y;
    at.z += offset.z;
    // Both limits are signed offsets from the point: with y 100, below -20 and above 50, heights
    // 80 to 150 count as inside.
    if (at.y < point->y + below || at.y > point->y + above) {
        return;
    }
    const float dx = at.x - point->x;
    const float dz = at.z - point->z;
    const float distance = std::sqrt(dx * dx + dz * dz);
    // Near the axis there is no usable direction, and the division below would blow up.
    if (distance > radius || distance <= 0.001f) {
        return;
    }
    // Capped so the push ends at the rim: radius 50, distance 48 and a step of 3 move the player
    // by 2.
    const float push = std::min(frametime_delta() * speed, radius - distance);
    const Vec3f to = { at.x + dx / distance * push, at.y, at.z + dz / distance * push };
    player_offset_to(&to);
}
