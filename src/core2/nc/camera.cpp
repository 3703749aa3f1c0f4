/*
 * Runs the camera as a small state machine over one static state block, with the viewport as its
 * output. An update lets the current mode write the viewport, then a shared finishing step reads
 * that view back, applies the shakes, checks for a cut and refreshes the frustum, fog and clip
 * distances. On a map load camera_init has to come before camera_map_start, which turns the
 * entrance into a start view or falls back to an ordinary update. The start view stays in the
 * static block because a queued spawn reads it through pointers.
 */
#include "core2/nc/camera.h"

#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubegrid.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/state/gamestate.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/util/rand.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Interpolation/FrameInterpolation.h"

namespace {

// The mode before the first map loads, and inside camera_init.
constexpr int32_t kModeUnset = 0;
constexpr int32_t kWorldStateActive = 2;
// "VanillaBehavior": whether the shaken camera position reaches the screen.
constexpr int32_t kScreenShakeBehaviour = 6;
// A camera that moves farther than this between two updates has cut to a new view;
// the frames in between are not blended (a sprite's teleport is the same distance).
constexpr float kCutDistance = 300.0f;

// Map start: the global flag that skips the start point, the entrances without one,
// the fixed entrances of the game core and the node parameter that takes no update.
constexpr int32_t kSkipStartFlag = 14;
constexpr int32_t kEntranceNoStart = 99;
constexpr int32_t kEntranceAlias = 101;
constexpr int32_t kEntranceAliasOf = 26;
constexpr int32_t kFixedEntrances = 128;
constexpr int32_t kHighEntrancesFirst = 91;
constexpr int32_t kHighEntrancesLast = 98;
// Where the high entrances begin in the table: 91 becomes 27 and 98 becomes 34, the table's last
// index, so a shorter table would leave the last ones without a start point.
constexpr int32_t kHighEntrancesTo = 27;
constexpr int32_t kNodeParamNoUpdate = 99;
constexpr int32_t kStartActorId = 102;

// The actor-spawn node marking each entrance's start point.
constexpr int16_t kEntranceNodes[] = {
    128, 129, 130, 131, 132, 133, 134, 135, 136, 137, 138, 139, 140, 141, 113, 112, 111, 110,
    271, 272, 273, 274, 275, 345, 347, 349, 888, 888, 888, 888, 888, 888, 888, 888, 888,
};
constexpr int32_t kEntranceNodeCount = sizeof(kEntranceNodes) / sizeof(kEntranceNodes[0]);

struct RandomView {
    Vec3f savedPosition;
    Vec3f savedRotation;
    Vec3f boundsMin;
    Vec3f boundsMax;
};

struct CameraCore {
    int32_t mode;
    bool worldActive;
    bool updating;
    RandomView random;
    // The start view of the map, kept for the queued spawn at the camera.
    Vec3f startRotation;
    Vec3f startPosition;
    // The position the last update left, once there was one since the map loaded.
    Vec3f lastPosition;
    bool hasLastPosition;
};

CameraCore sCamera = { kModeUnset, false, false, {}, {}, {}, {}, false };

void Leave(int32_t mode) {
    if (mode == CAMERA_MODE_RANDOM) {
        camera_random_view_leave();
    }
}

void Enter(int32_t mode) {
    if (mode == CAMERA_MODE_STATIC) {
        camera_static_enter();
    } else if (mode == CAMERA_MODE_RANDOM) {
        camera_random_view_enter();
    }
}

void RunModeStep() {
    switch (sCamera.mode) {
        case CAMERA_MODE_DYNAMIC:
            camera_dynamic_update();
            break;
        case CAMERA_MODE_STATIC:
            camera_static_apply();
            break;
        case CAMERA_MODE_RANDOM:
            camera_random_view_update();
            break;
        default:
            break;
    }
}

// What every update does after the mode's step: the shakes, the frustum, the tint
// and the clip distances.
void FinishUpdate() {
    Vec3f position;
    Vec3f rotation;
    viewport_position_get(&position);
    viewport_rotation_get(&rotation);
    camera_shake_apply(&position, &rotation);
    // Without this behaviour the shaken position stays in the local copy and the viewport keeps
    // the unshaken one.
    if (PortEnhancements_VanillaBehavior(kScreenShakeBehaviour, 1)) {
        viewport_position_set(&position);
    }
    // Read again so that the cut test sees the position the viewport really holds, shaken or not.
    viewport_position_get(&position);
    // The negated test also treats a NaN distance as a cut; a move of exactly 300 is still
    // blended.
    if (sCamera.hasLastPosition && !(vec3f_distance(&position, &sCamera.lastPosition) <= kCutDistance)) {
        FrameInterpolation_ClearCurrentCameraFlag();
    }
    sCamera.lastPosition = position;
    sCamera.hasLastPosition = true;
    viewport_update_frustum();
    camera_fog_update();
    camera_update_clip_planes();
}

Vec3f ToFloats(const Vec3i& v) {
    return { static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z) };
}

// The start view of an entrance; false when it has none.
bool StartView(int32_t entrance, bool* fromNode, int32_t* nodeParam) {
    *fromNode = false;
    if (entrance == kEntranceAlias) {
        entrance = kEntranceAliasOf;
    }
    if (entrance >= kFixedEntrances) {
        sCamera.startPosition = { static_cast<float>(map_entrance_x_get(entrance)),
                                  static_cast<float>(map_entrance_y_get(entrance)),
                                  static_cast<float>(map_entrance_z_get(entrance)) };
        // The entrance yaw is turned by half a circle for the view: 90 gives -90, wrapped to 270.
        sCamera.startRotation = { 0.0f, math_angle_wrap_360(map_entrance_yaw_get(entrance) - 180.0f), 0.0f };
        return true;
    }
    if (entrance >= kHighEntrancesFirst && entrance <= kHighEntrancesLast) {
        entrance += kHighEntrancesTo - kHighEntrancesFirst;
    }
    // Entrances the table does not list have no start point.
    if (entrance < 0 || entrance >= kEntranceNodeCount) {
        return false;
    }
    const NodeProp* node = nodeprop_find(kEntranceNodes[entrance], nullptr);
    if (node == nullptr) {
        return false;
    }
    nodeprop_position_to_vec3f(node, &sCamera.startPosition);
    sCamera.startRotation = { 0.0f, math_angle_wrap_360(nodeprop_angle_get(node) - 180.0f), 0.0f };
    *fromNode = true;
    *nodeParam = nodeprop_param_get(node);
    return true;
}

// Fallback for a map start without a start view. The immediate updates run the current mode's step
// even if the world is not active yet.
void PlaceWithoutStart() {
    if (sCamera.mode == CAMERA_MODE_DYNAMIC) {
        camera_place_behind_player();
    }
    camera_update();
    camera_update();
}

} // namespace

// Leaving first matters when random mode is set again: the saved view goes back into the viewport
// before Enter saves it, so a random place does not become the view to restore.
void camera_set_mode(int32_t mode) {
    if (mode != sCamera.mode) {
        FrameInterpolation_ClearCurrentCameraFlag();
    }
    Leave(sCamera.mode);
    Enter(mode);
    sCamera.mode = mode;
}

int32_t camera_get_mode(void) {
    return sCamera.mode;
}

void camera_set_mode_dynamic(void) {
    camera_set_mode(CAMERA_MODE_DYNAMIC);
}

// The flag spans both steps, so a camera_update_late call made from inside them still runs the
// mode's step.
void camera_update(void) {
    sCamera.updating = true;
    RunModeStep();
    FinishUpdate();
    sCamera.updating = false;
}

void camera_update_now(void) {
    camera_update();
}

void camera_update_late(void) {
    if (sCamera.worldActive || sCamera.updating) {
        RunModeStep();
    }
    FinishUpdate();
}

bool camera_is_updating(void) {
    return sCamera.updating;
}

void camera_set_world_state(int32_t oldState, int32_t newState) {
    (void)oldState;
    sCamera.worldActive = newState == kWorldStateActive;
}

// The mode is assigned directly, so no leave action runs and a saved random view is not written
// into the viewport. The probe marker is only forgotten here; camera_reset_mode_none is what frees
// it.
void camera_init(void) {
    sCamera.updating = false;
    sCamera.worldActive = false;
    camera_probe_reset();
    camera_probe_marker_forget();
    camera_probe_frustum_init();
    camera_dynamic_init();
    camera_fog_init();
    camera_shake_reset();
    sCamera.mode = kModeUnset;
    FrameInterpolation_ClearCurrentCameraFlag();
    sCamera.mode = CAMERA_MODE_DYNAMIC;
    // The first update then has no earlier position to compare with, so the distance from the last
    // map's view is not taken for a move.
    sCamera.hasLastPosition = false;
}

void camera_map_start(int32_t entrance) {
    // Read before it is cleared below, so a set flag skips the start point for one map start only.
    const bool skipStart = flags_global_get(kSkipStartFlag);
    if (skipStart) {
        gamestate_lock_adjust(0);
    }
    flags_global_set(kSkipStartFlag, 0);
    bool fromNode = false;
    int32_t nodeParam = 0;
    // The order matters: StartView writes the start view into sCamera, and runs only when none of
    // the earlier tests has ruled a start point out.
    if (skipStart || warp_pending_is_current_map() || entrance == kEntranceNoStart ||
        !StartView(entrance, &fromNode, &nodeParam)) {
        PlaceWithoutStart();
        return;
    }
    if (sCamera.mode == CAMERA_MODE_DYNAMIC) {
        camera_look_at_focus(&sCamera.startRotation, &sCamera.startPosition);
    }
    viewport_position_set(&sCamera.startPosition);
    viewport_rotation_set(&sCamera.startRotation);
    viewport_update_frustum();
    // The queue gets addresses, not values, so both vectors live in sCamera and must stay
    // unchanged until the spawn has run.
    spawnqueue_add2(camera_spawn_actor102, reinterpret_cast<uintptr_t>(&sCamera.startPosition),
                    reinterpret_cast<uintptr_t>(&sCamera.startRotation));
    if (sCamera.mode != CAMERA_MODE_DYNAMIC) {
        return;
    }
    camera_reset_to_player();
    // Only a node can ask for this, as a numbered entrance leaves fromNode false. The two
    // immediate updates are then left out.
    if (fromNode && nodeParam == kNodeParamNoUpdate) {
        return;
    }
    camera_update();
    camera_update();
}

void camera_reset_mode_none(void) {
    if (sCamera.mode != CAMERA_MODE_NONE) {
        FrameInterpolation_ClearCurrentCameraFlag();
    }
    Leave(sCamera.mode);
    sCamera.mode = CAMERA_MODE_NONE;
    camera_controller_leave();
    camera_probe_marker_free();
}

void camera_spawn_actor102(uintptr_t position, uintptr_t rotation) {
    const auto* at = reinterpret_cast<const Vec3f*>(position);
    const auto* angles = reinterpret_cast<const Vec3f*>(rotation);
    // Only the yaw is passed on, cut to whole degrees: 270.7 becomes 270.
    actor_spawn_at(kStartActorId, at, static_cast<int32_t>(angles->y));
}

void camera_random_view_enter(void) {
    RandomView& view = sCamera.random;
    viewport_position_get(&view.savedPosition);
    viewport_rotation_get(&view.savedRotation);
    Vec3i min;
    Vec3i max;
    mapmodel_bounds_get(&min, &max);
    view.boundsMin = ToFloats(min);
    view.boundsMax = ToFloats(max);
}

// Successive calls give unrelated views; where two of them lie more than 300 apart, FinishUpdate
// marks a cut.
void camera_random_view_update(void) {
    const RandomView& view = sCamera.random;
    const float x = rand_range(view.boundsMin.x, view.boundsMax.x);
    const float y = rand_range(view.boundsMin.y, view.boundsMax.y);
    const float z = rand_range(view.boundsMin.z, view.boundsMax.z);
    const float pitch = rand_range(-90.0f, 90.0f);
    const float yaw = rand_range(0.0f, 360.0f);
    viewport_position_set_xyz(x, y, z);
    viewport_rotation_set_xyz(pitch, yaw, 0.0f);
}

void camera_random_view_leave(void) {
    viewport_position_set(&sCamera.random.savedPosition);
    viewport_rotation_set(&sCamera.random.savedRotation);
}

void camera_angles_from_points(Vec3f* out, const Vec3f* target, const Vec3f* eye) {
    float pitch = 0.0f;
    float yaw = 0.0f;
    // The target comes first, so the angles are those of the line from target to eye; a pitch of
    // 10 is stored as 350.
    vec3f_angles_between(target->x, target->y, target->z, eye->x, eye->y, eye->z, &pitch, &yaw);
    *out = { math_angle_wrap_360(-pitch), yaw, 0.0f };
}
