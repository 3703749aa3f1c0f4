// The dynamic camera's controllers driven by map setups and camera buttons: pivot
// setup (8), dolly setup (17), turn (10) and hold (15).
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/viewport.h"
#include "core2/state/frametime.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic_internal.h"
#include "core2/zv/player.h"

namespace {

DynamicCamera& sCam = gDynamicCamera;

constexpr int32_t kFocusHeight = 1;
constexpr int32_t kFocusCarry = 3;

// Closer than this to the focus, a pivot's or dolly's view takes its yaw from the
// setup's look point.
constexpr float kPivotNear = 100.0f;
constexpr float kDollyNear = 150.0f;

// Kind 10: its spring, its distance approach and when it is done.
constexpr float kTurnGain = 50.0f;
constexpr float kTurnDamping = 3.0f;
constexpr float kTurnDistanceGain = 0.01f;
constexpr float kTurnDistanceDamping = 0.008f;
constexpr float kTurnDone = 0.5f;
constexpr float kTurnTestShare = 5.0f;
constexpr int32_t kTurnRelocateLeft = 2;
constexpr int32_t kTurnRelocateRight = 3;
constexpr float kCloseShare = 2.0f;

// Kind 15: how far the player moves before the camera follows again, and the player
// camera states on the way.
constexpr float kHoldRelease = 2.0f;
constexpr int32_t kPlayerCameraHold = 5;
constexpr int32_t kPlayerCameraNormal = 2;
constexpr int32_t kFollowKind = 11;

// Null for an index outside the table, for a setup of another kind and for a pivot whose record
// got no memory, so the single null test in camera_controller_load_setup_b covers all three.
const CameraSetupPivot* PivotSetup(int32_t n) {
    return camera_setup_kind(n) == CAMERA_SETUP_PIVOT ? static_cast<const CameraSetupPivot*>(camera_setup_get(n))
                                                      : nullptr;
}

const CameraSetupDolly* DollySetup(int32_t n) {
    return camera_setup_kind(n) == CAMERA_SETUP_DOLLY ? static_cast<const CameraSetupDolly*>(camera_setup_get(n))
                                                      : nullptr;
}

// Turns toward the focus with the rotation spring; near the focus the yaw is the one
// seen from the setup's look point, so the view does not spin around the player.
void LookFromSetup(const Vec3f& focus, const Vec3f& look, bool near) {
    Vec3f fromCamera;
    camera_angles_from_points(&fromCamera, &focus, &sCam.position);
    if (near) {
        Vec3f fromLook;
        camera_angles_from_points(&fromLook, &focus, &look);
        // Only the yaw is replaced; the pitch stays the one seen from the camera, so the view
        // still tilts toward the focus.
        fromCamera.y = fromLook.y;
    }
    camera_rotation_spring_update(&fromCamera);
}

} // namespace

// Copies the pivot's values into sCam and the springs, so a later change to the setup record has
// no effect until the next load. A setup that is not a pivot changes nothing, notLoaded included.
void camera_controller_load_setup_b(int32_t setup) {
    const CameraSetupPivot* pivot = PivotSetup(setup);
    if (pivot == nullptr) {
        return;
    }
    sCam.pivot.collides = (pivot->flags & CAMERA_SETUP_FLAG_COLLIDES) != 0;
    sCam.pivot.usesHeight = (pivot->flags & CAMERA_SETUP_FLAG_USES_HEIGHT) != 0;
    // looksFrom is an offset from position: position (100, 50, 0) with offset (0, 0, 200) gives
    // the look point (100, 50, 200).
    vec3f_add(&sCam.pivot.look, &pivot->position, &pivot->looksFrom);
    sCam.pivot.point = pivot->position;
    camera_spring_set_params(pivot->horizontalSpeed, pivot->verticalSpeed);
    camera_rotation_spring_set_params(pivot->rotation, pivot->acceleration);
    sCam.pivot.notLoaded = false;
}

void camera_controller_load_setup_a(int32_t setup) {
    const CameraSetupDolly* dolly = DollySetup(setup);
    if (dolly == nullptr) {
        return;
    }
    sCam.dolly.collides = (dolly->flags & CAMERA_SETUP_FLAG_COLLIDES) != 0;
    vec3f_add(&sCam.dolly.look, &dolly->position, &dolly->looksFrom);
    sCam.dolly.point = dolly->position;
    camera_spring_set_params(dolly->horizontalSpeed, dolly->verticalSpeed);
    camera_rotation_spring_set_params(dolly->rotation, dolly->acceleration);
    sCam.dolly.closeDistance = dolly->closeDistance;
    sCam.dolly.farDistance = dolly->farDistance;
    sCam.dolly.notLoaded = false;
}

// Blocks camera_pivot_update until camera_controller_load_setup_b has filled the state. Enter the
// kind first and load the setup second; the other way round the flag is raised again and the
// camera stays where it is.
void camera_pivot_enter(void) {
    sCam.pivot.notLoaded = true;
}

void camera_pivot_update(void) {
    if (sCam.pivot.notLoaded) {
        return;
    }
    const Vec3f& point = sCam.pivot.point;
    // Without usesHeight only x and z come from the setup, and the height follows
    // camera_target_height.
    const Vec3f target = { point.x, sCam.pivot.usesHeight ? point.y : camera_target_height(), point.z };
    camera_spring_update(&target);
    if (sCam.pivot.collides) {
        camera_collision_adjust();
    }
    Vec3f focus;
    camera_focus_point(&focus);
    LookFromSetup(focus, sCam.pivot.look, vec3f_distance_xz(&sCam.position, &focus) < kPivotNear);
}

void camera_dolly_enter(void) {
    sCam.dolly.notLoaded = true;
    camera_dynamic_set_kind(kFocusHeight);
}

void camera_dolly_update(void) {
    if (sCam.dolly.notLoaded) {
        return;
    }
    Vec3f focus;
    camera_focus_get(&focus);
    const float horizontal = vec3f_distance_xz(&sCam.position, &focus);
    // With closeDistance 200 and farDistance 600, a camera 900 from the focus gets range 600. If
    // the setup point is 400 from the focus, the target is that point; if it is 1000 away, the
    // target lies 600 out on the line toward it. Should closeDistance exceed farDistance,
    // farDistance wins because it is applied last.
    const float range = math_fminf(sCam.dolly.farDistance, math_fmaxf(sCam.dolly.closeDistance, horizontal));
    Vec3f toSetup = { sCam.dolly.point.x - focus.x, 0.0f, sCam.dolly.point.z - focus.z };
    const float setupDistance = vec3f_distance_xz(&sCam.dolly.point, &focus);
    vec3f_set_length(&toSetup, math_fminf(setupDistance, range));
    const Vec3f target = { focus.x + toSetup.x, sCam.dolly.point.y, focus.z + toSetup.z };
    camera_spring_update(&target);
    if (sCam.dolly.collides) {
        camera_collision_adjust();
    }
    // Nearness is measured from the setup point here, while camera_pivot_update measures it from
    // the camera.
    LookFromSetup(focus, sCam.dolly.look, setupDistance < kDollyNear);
}

// Prepares a turn by angle degrees around the focus and selects kind 10 only when the way is
// clear; on false the kind is unchanged. camera_turn_update does the moving, and
// camera_controller_flag tells when it has ended.
bool camera_controller_pivot_update(float angle) {
    Vec3f focus;
    camera_focus_get(&focus);
    sCam.turn.distance = vec3f_distance_xz(&sCam.position, &focus);
    sCam.turn.yaw = camera_yaw_away_from(&sCam.position, &focus);
    sCam.turn.velocity = 0.0f;
    sCam.turn.target = math_angle_wrap_360(sCam.turn.yaw + angle);
    sCam.turn.done = false;
    Vec3f along = {};
    // Tests the first fifth of the turn only: for angle 45 the test point lies 9 degrees round, at
    // the current distance and height. Obstacles further along are left to the collision step in
    // camera_turn_update.
    vec3f_from_yaw(&along, math_angle_wrap_360(sCam.turn.yaw + angle / kTurnTestShare), sCam.turn.distance);
    const Vec3f test = { focus.x + along.x, sCam.position.y, focus.z + along.z };
    if (!camera_path_is_clear(&sCam.position, &test)) {
        return false;
    }
    camera_controller_select(10);
    return true;
}

bool camera_controller_flag(void) {
    return sCam.turn.done;
}

void camera_turn_update(void) {
    if (sCam.turn.done) {
        return;
    }
    const float dt = frametime_delta();
    camera_angle_spring(sCam.turn.target, &sCam.turn.yaw, &sCam.turn.velocity, kTurnGain, kTurnDamping);
    sCam.turn.done = math_fabsf(sCam.turn.target - sCam.turn.yaw) < kTurnDone;
    // Keeps the position from before the move, since camera_offset_from overwrites sCam.position
    // and the height step below starts from the old y.
    const Vec3f cam = sCam.position;
    Vec3f focus;
    camera_focus_get(&focus);
    sCam.turn.distance = vec3f_distance_xz(&cam, &focus);
    camera_value_approach(&sCam.turn.distanceVelocity, &sCam.turn.distance, camera_height_param_get(),
                          kTurnDistanceGain, kTurnDistanceDamping);
    camera_offset_from(&sCam.position, &focus, 0.0f, sCam.turn.yaw, sCam.turn.distance);
    const float height = camera_dynamic_get_kind() == kFocusCarry ? cam.y : camera_target_height();
    // Closes part of the height gap: at dt 1/30 the share is 1/15, so a gap of 30 shrinks to 28.
    // For kind kFocusCarry the goal is cam.y itself, which holds the height.
    sCam.position.y = cam.y + (height - cam.y) * dt * kCloseShare;
    // A collision ends the turn short of its target, and the distance is measured again from the
    // adjusted position.
    if (camera_collision_adjust()) {
        sCam.turn.distanceVelocity = 0.0f;
        sCam.turn.done = true;
        sCam.turn.distance = vec3f_distance_xz(&sCam.position, &focus);
    }
    const int32_t side =
        math_angle_diff(sCam.turn.target, sCam.turn.yaw) > 0.0f ? kTurnRelocateLeft : kTurnRelocateRight;
    const bool relocated = camera_controller_follow(side);
    if (relocated) {
        sCam.turn.distanceVelocity = 0.0f;
        sCam.turn.distance = vec3f_distance_xz(&sCam.position, &focus);
    }
    Vec3f a;
    camera_angles_to(&a, &focus);
    if (relocated) {
        sCam.turn.done = true;
        // After a relocation the camera takes the angles to the focus at once instead of going
        // through camera_rotation_follow_pitch.
        sCam.rotation = a;
        return;
    }
    camera_rotation_follow_pitch(&a, dt);
    if (sCam.turn.done) {
        sCam.turn.distanceVelocity = 0.0f;
    }
}

// Starts from what the viewport shows, so the view does not jump when the hold begins.
void camera_hold_enter(void) {
    viewport_position_get(&sCam.position);
    viewport_rotation_get(&sCam.rotation);
    player_pos_get(&sCam.holdStart);
    player_camera_state_set(kPlayerCameraHold);
}

void camera_hold_update(void) {
    Vec3f player;
    player_pos_get(&player);
    // The distance includes height, so a jump or fall of 2 units releases the hold as well as a
    // walk does.
    if (vec3f_distance(&player, &sCam.holdStart) < kHoldRelease) {
        return;
    }
    player_camera_state_set(kPlayerCameraNormal);
    camera_controller_select(kFollowKind);
    camera_reset_to_player();
}
