/*
 * Turns a warp request into a map change handed to the game loop, with a fade-out and, where the
 * track differs, a music fade. A request with a position first looks for a nearby warp node, which
 * decides between walking the player to the node and walking to a computed exit point. Without
 * such a node it is a plain warp. The paths meet in map_warp_ex, where sWarpBlock or a demo mode
 * can still refuse the change.
 */
#include "core2/map/warp.h"

#include "core1/math_trig.h"
#include "core1/music.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/state/gameloop.h"
#include "core2/gc/fileselect.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera.h"
#include "core2/zv/player.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int32_t kNodeWalk = 388;
constexpr int32_t kNodeExitAtNode = 389;
constexpr int32_t kNodeExitAtPlayer = 390;
constexpr int32_t kWarpNodeIds[] = { kNodeWalk, kNodeExitAtNode, kNodeExitAtPlayer, -1 };
// Behaviour id of "VanillaBehavior" told about every warp (its answer is not used).
constexpr int32_t kHookWarp = 105;
constexpr int32_t kTransitionKindFade = 1;

uint8_t sWarpBlock;

} // namespace

bool map_warp_allowed(void) {
    const int32_t mode = gameloop_mode_get();
    return sWarpBlock == 0 && mode != GAME_MODE_DEMO && mode != GAME_MODE_BONUS_DEMO;
}

void map_warp_ex(int32_t map, int32_t entrance, int32_t keep) {
    if (!map_warp_allowed()) {
        return;
    }
    PortEnhancements_VanillaBehavior(kHookWarp, 1, map);
    // Maps that share a default track keep it playing across the warp; the fade and release are
    // for a change of track.
    if (music_map_default_track(map) != music_map_default_track(map_current_id()) &&
        !music_map_location_suspended()) {
        music_fade_nonpersistent(0, 1250);
        music_main_release();
        music_location_lock_adjust(0);
    }
    if (gameloop_mode_is_special()) {
        gameloop_map_target_set(map, entrance);
        gameloop_transition_out_start(kTransitionKindFade);
        gameloop_request_set(MODE_REQUEST_RELOAD);
    } else {
        gameloop_map_change_request(map, entrance, kTransitionKindFade);
    }
    // With keep 0 the world stops updating here, during the fade-out. Callers that send the player
    // walking pass 1.
    gsworld_update_enable(keep != 0);
}

void map_warp(int32_t map, int32_t entrance) {
    map_warp_ex(map, entrance, 0);
}

void map_warp_from_object(const void* object, int32_t code) {
    if (!map_warp_allowed()) {
        return;
    }
    if (object == nullptr) {
        // The code splits into map and entrance: 6658 is 26 x 256 + 2, so map 26, entrance 2.
        map_warp_at_point(nullptr, code >> 8, code & 0xFF);
        return;
    }
    int16_t at[3];
    // Copying the bytes reads the position without assuming the type or alignment of the record.
    std::memcpy(at, object, sizeof(at));
    const Vec3f position = { static_cast<float>(at[0]), static_cast<float>(at[1]), static_cast<float>(at[2]) };
    map_warp_at_point(&position, code >> 8, code & 0xFF);
}

void map_warp_from_object_parts(const void* object, int32_t map, int32_t entrance) {
    map_warp_from_object(object, WARP_CODE(map, entrance));
}

void map_warp_at_point(const Vec3f* position, int32_t map, int32_t entrance) {
    if (!map_warp_allowed()) {
        return;
    }
    const NodeProp* node = position != nullptr ? cubegrid_find_nearest_nodeprop(kWarpNodeIds, position) : nullptr;
    if (node != nullptr) {
        Vec3f nodeAt;
        nodeprop_position_to_vec3f(node, &nodeAt);
        // A node at this distance or farther is ignored and the warp is a plain one.
        const float reach = node->actorId == kNodeExitAtPlayer ? 1000.0f : 500.0f;
        if (vec3f_distance(position, &nodeAt) < reach) {
            if (node->actorId == kNodeWalk) {
                camera_dynamic_set_active(false);
                map_warp_ex(map, entrance, 1);
                player_state_from_path(&nodeAt);
            } else {
                // The low 16 bits of the spawn word pack the exit: 9 bits of angle, then 7 bits of
                // distance code. 0x4A5A gives angle 90 and distance code 37.
                const uint32_t field = node->spawnWord & 0xFFFF;
                const float height = node->actorId == kNodeExitAtNode ? nodeAt.y : player_pos_y();
                map_warp_with_exit_point(map, entrance, height, static_cast<int32_t>(field & 0x1FF),
                                         static_cast<int32_t>(field >> 9));
            }
            return;
        }
    }
    map_warp_ex(map, entrance, 0);
}

void map_warp_exit_point(const Vec3f* from, float height, int32_t angle, int32_t distanceCode, Vec3f* out) {
    // Each code step adds 3.95 units to a base of 10, so code 37 reaches about 156 units and code
    // 200 the full 800.
    const float reach = std::clamp(10.0f + static_cast<float>(distanceCode) * (790.0f / 200.0f), 10.0f, 800.0f);
    out->x = from->x + reach * math_sin_deg(static_cast<float>(angle));
    out->y = height;
    // The sine of angle + 90 is the cosine, so angle 0 points along +z and angle 90 along +x.
    out->z = from->z + reach * math_sin_deg(static_cast<float>(angle) + 90.0f);
}

void map_warp_with_exit_point(int32_t map, int32_t entrance, float height, int32_t angle, int32_t distanceCode) {
    Vec3f player;
    player_pos_get(&player);
    Vec3f exit;
    map_warp_exit_point(&player, height, angle, distanceCode, &exit);
    camera_dynamic_set_active(false);
    map_warp_ex(map, entrance, 1);
    player_state_from_path(&exit);
}

void map_warp_from_player(int32_t map, int32_t entrance, int32_t angle) {
    map_warp_with_exit_point(map, entrance, player_pos_y(), angle, 37);
}

void warps_block_set(int32_t flag) {
    sWarpBlock = static_cast<uint8_t>(flag);
}

void warps_unblock(void) {
    sWarpBlock = 0;
}

void map_reset_transient_state(void) {
    fileselect_state_clear();
}
