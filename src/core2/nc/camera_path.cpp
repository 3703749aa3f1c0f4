// The dynamic camera's path controller (kind 18): started by a map trigger, the camera
// rides a spline path of the map, keeping a distance along it from the player.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/world/cube.h"
#include "core2/world/cubegrid.h"
#include "core2/state/frametime.h"
#include "core2/world/groundprobe.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic_internal.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"
#include "core2/zv/splineops.h"

namespace {

DynamicCamera& sCam = gDynamicCamera;

constexpr uint8_t kPathKind = 18;
constexpr int32_t kFocusPlayer = 4;
constexpr int32_t kFocusPathLookahead = 5;

// Triggers 22 to 41 start the path through node 204 to 223.
constexpr int32_t kFirstTrigger = 22;
constexpr int32_t kFirstPathNode = 204;
constexpr int32_t kNodeBlocked = -1;
constexpr int32_t kNodeIdle = 0;

// The player classes and the map where a path camera does not run.
constexpr int32_t kNoPathClass = 4;
constexpr int32_t kPathMap = 39;
constexpr int32_t kNoPathOnMapClass = 10;
constexpr int32_t kPlayerCameraPath = 10;
constexpr uint32_t kClearLineMask = 0x1e0000;

// How the camera keeps its distance along the path: at rest between 500 and 550,
// closing in from 400 and falling back from 650 at up to 1500 units per second.
constexpr float kRestNear = 500.0f;
constexpr float kRestFar = 550.0f;
constexpr float kApproachFrom = 400.0f;
constexpr float kFallBackFull = 650.0f;
constexpr float kPathSpeed = 1500.0f;
constexpr float kSpeedEase = 0.08f;
constexpr float kProbeAhead = 1000.0f;
constexpr float kSameDistance = 3.0f;
constexpr float kEndStep = 0.001f;
constexpr float kEndLine = 400.0f;
constexpr int32_t kLengthSteps = 15;

// The path's look-ahead under water and elsewhere.
constexpr int32_t kUnderWater = 2;
constexpr float kLookaheadUnderWater = 20.0f;
constexpr float kLookaheadNear = 80.0f;
constexpr float kLookaheadFar = 200.0f;

// The blend from where the camera was onto the path.
constexpr float kBlendRate = 30.0f;

// The trigger starts a ride only on kMoving; the update ends one on kLeave, so kHolding means no
// start but no end either.
enum PathStep { kLeave = 0, kMoving = 1, kHolding = 2 };

const SplinePath* CurrentPath() {
    return sCam.path.path >= 0 ? splinepath_get(sCam.path.path) : nullptr;
}

Vec3f PathPoint(const SplinePath* path, float t) {
    Vec3f point;
    path_spline_point_clamped(path, t, &point);
    return point;
}

// The gap between the player and the reference point along the path: along the
// path's end line beyond its ends, else the path's length between them.
float GapAlongPath(const SplinePath* path, float playerParam, const Vec3f& player, const Vec3f& reference) {
    // A nearest parameter of exactly 0 or 1 means the player may be past the end, where the path's
    // own length no longer grows. The player is then projected on a 400 unit line drawn from the
    // end toward the inside, whose direction comes from a parameter step of 0.001.
    if (playerParam != 0.0f && playerParam != 1.0f) {
        return path_spline_length_steps(path, sCam.path.param, playerParam, kLengthSteps);
    }
    const Vec3f end = PathPoint(path, playerParam);
    const Vec3f inner = PathPoint(path, playerParam == 0.0f ? playerParam + kEndStep : playerParam - kEndStep);
    Vec3f along;
    vec3f_sub(&along, &inner, &end);
    vec3f_set_length(&along, kEndLine);
    Vec3f lineEnd;
    vec3f_add(&lineEnd, &end, &along);
    Vec3f closest;
    vec3f_closest_point_on_line(&closest, &end, &lineEnd, &player);
    return vec3f_distance(&closest, &reference);
}

// One step of the camera along the path from the reference point.
PathStep Step(const Vec3f& reference) {
    const SplinePath* path = CurrentPath();
    if (path == nullptr) {
        return kLeave;
    }
    // The player is read through the look-ahead focus, and the old focus kind is put back since
    // camera_path_update aims through it.
    const uint8_t focusKind = static_cast<uint8_t>(camera_dynamic_get_kind());
    camera_dynamic_set_kind(kFocusPathLookahead);
    Vec3f player;
    camera_focus_get(&player);
    camera_dynamic_set_kind(focusKind);
    camera_lookahead_set(player_water_mode() == kUnderWater ? kLookaheadUnderWater : kLookaheadNear, kLookaheadFar);

    const float playerParam = path_spline_nearest(path, &player);
    const float gap = GapAlongPath(path, playerParam, player, reference);
    const Vec3f ahead = PathPoint(path, path_spline_advance(path, sCam.path.param, kProbeAhead));
    const Vec3f behind = PathPoint(path, path_spline_advance(path, sCam.path.param, -kProbeAhead));
    const float toAhead = vec3f_distance(&player, &ahead);
    const float toBehind = vec3f_distance(&player, &behind);
    // With the player equally far from the points 1000 ahead and 1000 behind, neither direction is
    // right, so the camera stays where it is and the ride goes on.
    if (math_fabsf(toAhead - toBehind) <= kSameDistance) {
        return kMoving;
    }
    const float forward = toBehind > toAhead ? 1.0f : -1.0f;
    float wanted = 0.0f;
    // Beyond 550 the camera moves toward the player, and under 500 away: a gap of 600 gives 750
    // toward, 450 gives 750 away, and the band between gives 0. The sign is along the path,
    // positive toward parameter 1.
    if (gap > kRestFar) {
        wanted = math_remap_clamped(gap, kRestFar, kFallBackFull, 0.0f, kPathSpeed) * forward;
    } else if (gap < kRestNear) {
        wanted = math_remap_clamped(gap, kApproachFrom, kRestNear, kPathSpeed, 0.0f) * -forward;
    }
    // Speeding up takes 8 percent of the missing speed on each update, so from 0 toward 750 it
    // goes 60, then about 115. Slowing down is immediate.
    if (math_fabsf(wanted) > math_fabsf(sCam.path.speed)) {
        sCam.path.speed += (wanted - sCam.path.speed) * kSpeedEase;
    } else {
        sCam.path.speed = wanted;
    }
    sCam.path.param = path_spline_advance(path, sCam.path.param, sCam.path.speed);
    // Running into an end that is not held ends the ride. The exact comparison needs
    // path_spline_advance to stop at precisely 0 or 1.
    if ((wanted > 0.0f && sCam.path.param == 1.0f && !sCam.path.holdEnd) ||
        (wanted < 0.0f && sCam.path.param == 0.0f && !sCam.path.holdStart)) {
        return kLeave;
    }
    return wanted == 0.0f ? kHolding : kMoving;
}

bool PathForbidden() {
    const int32_t movementClass = player_movement_class();
    return movementClass == kNoPathClass || (map_current_id() == kPathMap && movementClass == kNoPathOnMapClass);
}

} // namespace

// The index -1 is what marks the state as having no path, since 0 is a valid one.
void camera_path_reset(void) {
    sCam.path.path = -1;
    sCam.path.node = kNodeIdle;
    sCam.path.state = 0;
    sCam.path.holdStart = false;
    sCam.path.holdEnd = false;
    sCam.path.speed = 0.0f;
    sCam.path.param = 0.0f;
    vec3f_clear(&sCam.path.start);
    vec3f_clear(&sCam.path.startPoint);
    sCam.path.blend = 0.0f;
}

// Leaves the path state alone, because the trigger has filled it before selecting this controller.
void camera_path_enter(void) {
    camera_dynamic_set_kind(kFocusPlayer);
    camera_rotation_spring_set_params(5.0f, 10.0f);
    camera_spring_set_params(3.0f, 8.0f);
    camera_lookahead_set(100.0f, 100.0f);
}

void camera_path_leave(void) {
    camera_path_reset();
    camera_lookahead_reset();
}

void camera_path_trigger(NodeProp* trigger, ActorMarker* marker, int32_t argument) {
    (void)marker;
    (void)argument;
    if (PathForbidden()) {
        return;
    }
    const int32_t nodeId = trigger->actorId - kFirstTrigger + kFirstPathNode;
    // Trigger 30 leads to node 212. The node already being ridden is ignored, so staying in its
    // trigger does not restart the blend.
    if (nodeId == sCam.path.node || sCam.path.node == kNodeBlocked) {
        return;
    }
    Vec3f player;
    player_pos_get(&player);
    Vec3i near;
    vec3i_from_vec3f(&near, &player);
    const NodeProp* node = nodeprop_find(nodeId, &near);
    if (node == nullptr) {
        return;
    }
    Vec3f nodePosition;
    nodeprop_position_to_vec3f(node, &nodePosition);
    const int32_t path = splinepath_find_near(&nodePosition);
    if (path < 0) {
        return;
    }
    const int32_t hold = nodeprop_param_get(node);
    // The node's parameter says which ends hold the camera instead of releasing it: 1 the start, 2
    // the end, 3 both.
    sCam.path.holdStart = hold == 1 || hold == 3;
    sCam.path.holdEnd = hold == 2 || hold == 3;
    sCam.path.start = sCam.position;
    sCam.path.blend = 0.0f;
    sCam.path.node = nodeId;
    sCam.path.path = path;
    const SplinePath* spline = splinepath_get(path);
    const float nearest = path_spline_nearest(spline, &sCam.position);
    sCam.path.param =
        collision_find_clear_fraction(spline, &sCam.position, nearest, player_collision_mask_get() | kClearLineMask);
    sCam.path.state = 1;
    sCam.path.startPoint = PathPoint(spline, sCam.path.param);
    // The trial step uses the path point as the reference, as the camera is not on the path yet.
    // If it finds the player at a restful distance or the ride over, the node goes back to idle
    // and a later trigger can try again.
    if (Step(sCam.path.startPoint) == kMoving) {
        camera_controller_select(kPathKind);
        player_camera_state_set(kPlayerCameraPath);
    } else {
        sCam.path.node = kNodeIdle;
    }
}

void camera_path_block(NodeProp* trigger, ActorMarker* marker, int32_t argument) {
    (void)trigger;
    (void)marker;
    (void)argument;
    // The mark makes the next camera_path_update end the ride; until then triggers are refused.
    if (sCam.path.node != kNodeIdle) {
        sCam.path.node = kNodeBlocked;
    }
}

bool camera_controller_timer_done(void) {
    return sCam.path.node == kNodeIdle || sCam.path.node == kNodeBlocked;
}

void camera_path_update(void) {
    const SplinePath* path = CurrentPath();
    if (path == nullptr) {
        return;
    }
    if (sCam.path.state == 1) {
        sCam.path.state = 2;
    }
    // Class 10 on map 39 also ends a running ride, while class 4 is tested only by the trigger.
    if (sCam.path.node == kNodeBlocked || Step(sCam.position) == kLeave ||
        (map_current_id() == kPathMap && player_movement_class() == kNoPathOnMapClass)) {
        sCam.path.node = kNodeIdle;
        return;
    }
    Vec3f point = PathPoint(path, sCam.path.param);
    if (sCam.path.blend < 1.0f) {
        // At dt 1/30 the blend grows by 0.05 per update up to one half, then ever more slowly,
        // down to nearly 0.01 near the end, so the camera settles gently. The start stays fixed
        // while the path point moves on.
        sCam.path.blend +=
            frametime_delta() * kBlendRate * math_remap_clamped(sCam.path.blend, 0.5f, 1.0f, 0.05f, 0.01f);
        if (sCam.path.blend < 1.0f) {
            vec3f_lerp(&point, &sCam.path.start, &point, sCam.path.blend);
        }
    }
    camera_position_set(&point);
    Vec3f focus;
    camera_focus_get(&focus);
    Vec3f rotation;
    camera_angles_to(&rotation, &focus);
    camera_rotation_spring_update(&rotation);
}
