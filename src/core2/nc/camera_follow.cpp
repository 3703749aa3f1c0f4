// The dynamic camera's follow controllers: behind (1), swim (3), flight (4),
// launch (5), follow (11), high orbit (12), fixed yaw (16) and swing (19).
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/state/frametime.h"
#include "core2/map/gsworld.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_dynamic_internal.h"
#include "core2/zv/player.h"

namespace {

// All controllers here work on this one shared state: an enter function prepares the members that
// its update reads, and the setters near the end overwrite some of them.
DynamicCamera& sCam = gDynamicCamera;

// Passed to camera_dynamic_set_kind, which selects the point that camera_focus_get returns, not
// the controller.
constexpr int32_t kFocusHeight = 1;
constexpr int32_t kFocusLookahead = 2;
constexpr int32_t kFocusCarry = 3;
constexpr int32_t kFocusPlayer = 4;
constexpr int32_t kFocusSwing = 6;
constexpr int32_t kClimbingClass = 5;

// Kind 1: turn rate and distance change per second.
constexpr float kBehindTurnRate = 50.0f;
constexpr float kBehindDistanceRate = 120.0f;

// Kind 3: distance change per second, turn share and rate, the height band.
constexpr float kSwimDistance = 600.0f;
constexpr float kSwimDistanceRate = 800.0f;
constexpr float kSwimTurnShare = 0.77f;
constexpr float kSwimTurnRate = 300.0f;
constexpr float kSwimHeightBand = 200.0f;

// Kind 4: its defaults (another on map 144), the focus raise and the pitch-driven
// range, the pitch follow.
constexpr int32_t kWideFlightMap = 144;
constexpr float kFlightGain = 2.0f;
constexpr float kWideFlightGain = 10.0f;
constexpr float kFlightMaxSpeed = 800.0f;
constexpr float kFlightDistance = 350.0f;
constexpr float kWideFlightDistance = 1350.0f;
constexpr float kFlightYawGain = 2.0f;
constexpr float kFlightYawLimit = 90.0f;
constexpr float kFlyingYawGain = 6.0f;
constexpr float kFlyingYawLimit = 270.0f;
constexpr float kFlightFocusRaise = 40.0f;
constexpr float kDivePitch = 300.0f;
constexpr float kDiveDistance = 900.0f;
constexpr float kDiveFocusDrop = -140.0f;
constexpr float kLevelFocusRaise = 70.0f;
constexpr float kFlightPitchMax = 100.0f;
constexpr float kFlightPitchScale = 1.4f;
constexpr float kFlightPitchShare = 0.8f;
constexpr float kFlightPitchRate = 40.0f;

// Kind 5: the launch point above the player and the range it closes to.
constexpr float kLaunchRaise = 60.0f;
constexpr float kLaunchCloseStart = 0.2f;
constexpr float kLaunchCloseEnd = 0.5f;
constexpr float kLaunchDistance = 300.0f;

// Kind 12: the orbit's centre above the player, its distance, the maps where a
// blocked orbit tilts, the tilt step and limit, and where it looks.
constexpr float kOrbitRaise = 160.0f;
constexpr float kOrbitDistance = 290.0f;
constexpr int32_t kTiltingMaps[] = { 11, 20, 39, 72 };
constexpr float kOrbitTiltStep = 8.0f;
constexpr float kOrbitTiltLimit = -75.0f;
constexpr float kOrbitLookRaise = 100.0f;

// Kind 19: the swing's acceleration, top speed and slowing window, the blend into it.
constexpr float kSwingAcceleration = 800.0f;
constexpr float kSwingMaxSpeed = 160.0f;
constexpr float kSwingWindow = 100.0f;
constexpr float kSwingBlend = 0.5f;
constexpr float kSwingSettled = 4.0f;

// The follow kinds' share per second of the way to their distance and height, and of
// the pitch toward the focus.
constexpr float kCloseShare = 2.0f;
constexpr float kPitchShare = 4.0f;

// The yaw from the player to a camera at its back, wrapped into one turn: facing 270 gives 450,
// then 90.
float BehindPlayer() {
    return math_angle_wrap_360(player_facing_get() + 180.0f);
}

// The focus kind that follows a climbing player's carry point.
int32_t FocusForClass() {
    return player_movement_class() == kClimbingClass ? kFocusCarry : kFocusHeight;
}

// A height on its way from the camera's toward target.
float TowardHeight(float from, float target, float dt) {
    return from + (target - from) * dt * kCloseShare;
}

// Starts the orbit level and on the side where the camera already stands, so the target does not
// jump round the player.
void OrbitReset() {
    Vec3f player;
    player_pos_get(&player);
    vec3f_yaw_between(&player, &sCam.position, &sCam.orbit.yaw);
    sCam.orbit.pitch = 0.0f;
}

bool OnTiltingMap() {
    const int32_t map = map_current_id();
    for (int32_t tilting : kTiltingMaps) {
        if (map == tilting) {
            return true;
        }
    }
    return false;
}

// Takes the yaw from where the camera really is and drops the turning speed. Needed on entry and
// after a collision move, since camera_swing_update rebuilds the position from this yaw and would
// otherwise pull the camera back to its old side.
void SwingSample() {
    Vec3f focus;
    camera_focus_get(&focus);
    sCam.swing.yaw = camera_yaw_away_from(&sCam.position, &focus);
    sCam.swing.speed = 0.0f;
}

} // namespace

// Only the pitch is eased; yaw and roll are taken over at once. The angle difference goes the
// short way round: from 350 toward 10 it is 20, so at dt 1/30 the pitch becomes about 352.7.
void camera_rotation_follow_pitch(const Vec3f* a, float dt) {
    sCam.rotation = { math_angle_wrap_360(sCam.rotation.x + math_angle_diff(a->x, sCam.rotation.x) * dt * kPitchShare),
                      a->y, a->z };
}

void camera_behind_enter(void) {
    camera_rotation_approach_set_params(12.0f, 10.0f, 120.0f, 120.0f);
}

// Works in polar form round the focus: reads the present distance and yaw, eases both, then
// rebuilds the position from them. The height is eased separately.
void camera_behind_update(void) {
    const float dt = frametime_delta();
    const Vec3f cam = sCam.position;
    Vec3f focus;
    camera_focus_point(&focus);
    const float horizontal = vec3f_distance_xz(&cam, &focus);
    // The change is twice the gap per second, limited to 120 units per second, so the limit rules
    // while the gap exceeds 60. With 1000 now and 400 wanted, dt 1/30 gives -40, cut to -4, hence
    // 996.
    const float distance =
        horizontal +
        math_clamp_symmetric((camera_height_param_get() - horizontal) * dt * kCloseShare, dt * kBehindDistanceRate);
    const float from = camera_yaw_away_from(&cam, &focus);
    const float yaw = math_angle_wrap_360(
        from + math_clamp_symmetric(math_angle_diff(BehindPlayer(), from) * dt, dt * kBehindTurnRate));
    camera_offset_from(&sCam.position, &focus, 0.0f, yaw, distance);
    // camera_offset_from has just overwritten the position, so the height must start from the copy
    // saved at the top.
    sCam.position.y = TowardHeight(cam.y, camera_target_height(), dt);
    Vec3f target;
    camera_view_angles_direct(&target, &sCam.position, &focus);
    camera_rotation_approach(&target);
}

void camera_swim_enter(void) {
    camera_rotation_approach_set_params(10.0f, 20.0f, 120.0f, 200.0f);
    camera_dynamic_set_kind(kFocusPlayer);
    sCam.swimDistance = kSwimDistance;
}

void camera_swim_update(void) {
    const float dt = frametime_delta();
    const Vec3f cam = sCam.position;
    Vec3f focus;
    camera_focus_get(&focus);
    const float horizontal = vec3f_distance_xz(&cam, &focus);
    const float distance =
        horizontal + math_clamp_symmetric((sCam.swimDistance - horizontal) * dt * kCloseShare, dt * kSwimDistanceRate);
    float pitch = 0.0f;
    float from = 0.0f;
    vec3f_angles_between(focus.x, focus.y, focus.z, cam.x, cam.y, cam.z, &pitch, &from);
    const float step =
        math_clamp_symmetric(math_angle_diff(BehindPlayer(), from) * dt * kSwimTurnShare, dt * kSwimTurnRate);
    camera_offset_from(&sCam.position, &focus, 0.0f, math_angle_wrap_360(from + step), distance);
    sCam.position.y = cam.y;
    // Within 200 of the focus the height is left alone. Beyond that only the excess is worked off:
    // with the focus 300 above, band - above is -100 and the camera rises by 100 * 2 * dt, about
    // 6.7 at dt 1/30. The signs mirror when the focus is below.
    const float above = focus.y - cam.y;
    if (math_fabsf(above) > kSwimHeightBand) {
        const float band = above > 0.0f ? kSwimHeightBand : -kSwimHeightBand;
        sCam.position.y = cam.y - (band - above) * dt * kCloseShare;
    }
    if (camera_collision_adjust()) {
        camera_controller_follow(0);
    }
    Vec3f target;
    camera_angles_to(&target, &focus);
    camera_rotation_approach(&target);
}

void camera_flight_enter(void) {
    const bool wide = map_current_id() == kWideFlightMap;
    camera_rotation_approach_set_params(10.0f, 20.0f, 120.0f, 200.0f);
    sCam.flight.gain = wide ? kWideFlightGain : kFlightGain;
    sCam.flight.maxSpeed = kFlightMaxSpeed;
    sCam.flight.distance = wide ? kWideFlightDistance : kFlightDistance;
    sCam.flight.yawGain = kFlightYawGain;
    sCam.flight.yawLimit = kFlightYawLimit;
}

// Unlike the behind and swim kinds, this one steers distance, pitch and yaw in three dimensions,
// so the height follows from the pitch and is not eased on its own.
void camera_flight_update(void) {
    const float dt = frametime_delta();
    const Vec3f cam = sCam.position;
    Vec3f focus;
    camera_focus_point(&focus);
    focus.y += kFlightFocusRaise;
    Vec3f playerRotation;
    player_rotation_get(&playerRotation);
    const float playerPitch = playerRotation.x;
    float range = sCam.flight.distance;
    // Above 180 the pitch counts as negative, 330 being -30. There the camera backs off and the
    // focus sinks: at 330 with distance 350 the range is 625 and this step adds -35. At 360 the
    // results equal those of the level branch, so crossing zero causes no jump.
    if (playerPitch > 180.0f) {
        range = math_remap_clamped(playerPitch, kDivePitch, 360.0f, kDiveDistance, sCam.flight.distance);
        focus.y += math_remap_clamped(playerPitch, kDivePitch, 360.0f, kDiveFocusDrop, kLevelFocusRaise);
    } else {
        focus.y += kLevelFocusRaise;
    }
    float length = vec3f_distance(&cam, &focus);
    length += math_clamp_symmetric((range - length) * dt * sCam.flight.gain, dt * sCam.flight.maxSpeed);
    float pitch = 0.0f;
    float yaw = 0.0f;
    vec3f_angles_between(focus.x, focus.y, focus.z, cam.x, cam.y, cam.z, &pitch, &yaw);
    float pitchTarget = playerPitch;
    // Negative pitches are turned positive and enlarged, so 330 becomes 30 * 1.4 = 42, capped at
    // 100. Pitches up to 180 are used as they are.
    if (playerPitch > 180.0f && playerPitch < 360.0f) {
        pitchTarget = math_fminf(kFlightPitchMax, (360.0f - playerPitch) * kFlightPitchScale);
    }
    pitchTarget = math_angle_wrap_360(pitchTarget);
    pitch =
        math_angle_wrap_360(pitch + math_clamp_symmetric(dt * kFlightPitchShare * math_angle_diff(pitchTarget, pitch),
                                                         dt * kFlightPitchRate));
    yaw =
        math_angle_wrap_360(yaw + math_clamp_symmetric(dt * sCam.flight.yawGain * math_angle_diff(BehindPlayer(), yaw),
                                                       dt * sCam.flight.yawLimit));
    camera_offset_from(&sCam.position, &focus, -pitch, yaw, length);
    Vec3f target;
    camera_view_angles_direct(&target, &sCam.position, &focus);
    camera_rotation_approach(&target);
}

// The cleared direction puts the target on the launch point itself, so camera_launch_direction_set
// has to be called after this function.
void camera_launch_enter(void) {
    camera_rotation_spring_set_params(5.0f, 10.0f);
    camera_spring_set_params(5.0f, 8.0f);
    vec3f_clear(&sCam.launch.direction);
    sCam.launch.elapsed = 0.0f;
}

void camera_launch_update(void) {
    Vec3f launch;
    player_pos_get(&launch);
    launch.y += kLaunchRaise;
    const float length = vec3f_distance(&sCam.position, &launch);
    // The range starts from the distance measured in this update, so it stays as it is until 0.2
    // seconds, then blends to 300 by 0.5. At 0.35 seconds a distance of 900 gives 600.
    const float distance =
        math_remap_clamped(sCam.launch.elapsed, kLaunchCloseStart, kLaunchCloseEnd, length, kLaunchDistance);
    sCam.launch.elapsed += frametime_delta();
    const Vec3f& dir = sCam.launch.direction;
    const Vec3f target = { launch.x - dir.x * distance, launch.y - dir.y * distance, launch.z - dir.z * distance };
    camera_spring_update(&target);
    Vec3f rotation;
    camera_view_angles_direct(&rotation, &sCam.position, &launch);
    camera_rotation_spring_update(&rotation);
}

void camera_follow_enter(void) {
    camera_rotation_spring_set_params(5.0f, 10.0f);
    camera_spring_set_params(3.0f, 8.0f);
    camera_dynamic_set_kind(kFocusLookahead);
    camera_target_distance_update();
}

void camera_follow_update(void) {
    // The start and the target are kept for camera_snapshot_check_passed, which compares the move
    // asked for with the move that the collision step left.
    sCam.follow.start = sCam.position;
    Vec3f focus;
    camera_focus_get(&focus);
    Vec3f target;
    camera_offset_from(&target, &focus, 0.0f, sCam.follow.yaw, camera_height_param_get());
    target.y = camera_target_height();
    sCam.follow.target = target;
    camera_spring_update(&target);
    bool relocated = false;
    // A blocked camera is first offered a new place; only if that fails is its move checked and
    // perhaps undone. In both cases the yaw is sampled again, or the next target would push it
    // back toward the obstacle.
    if (camera_collision_adjust()) {
        relocated = camera_controller_follow(1);
        if (!relocated) {
            camera_snapshot_check_passed();
        }
        camera_target_distance_update();
    }
    Vec3f rotation;
    camera_angles_to(&rotation, &focus);
    // After a relocation the rotation is set at once, so the spring has no turn left to swing
    // through.
    if (relocated) {
        sCam.rotation = rotation;
    }
    camera_rotation_spring_update(&rotation);
}

void camera_orbit_high_enter(void) {
    camera_rotation_spring_set_params(4.0f, 16.0f);
    camera_spring_set_params(1.8f, 14.0f);
    sCam.orbit.distance = kOrbitDistance;
    OrbitReset();
}

void camera_orbit_high_update(void) {
    Vec3f player;
    player_pos_get(&player);
    const Vec3f centre = { player.x, player.y + kOrbitRaise, player.z };
    Vec3f target;
    camera_offset_from(&target, &centre, sCam.orbit.pitch, sCam.orbit.yaw, sCam.orbit.distance);
    camera_spring_update(&target);
    if (OnTiltingMap()) {
        // The tilt grows by 8 degrees for each blocked update, whatever dt is: 0, -8 and so on to
        // -72, then -75. It shows in the next update's target, and on these maps it lasts until
        // the kind is entered again.
        if (!camera_player_line_clear(&target)) {
            sCam.orbit.pitch = math_fmaxf(sCam.orbit.pitch - kOrbitTiltStep, kOrbitTiltLimit);
        }
    } else if (camera_controller_follow(1)) {
        OrbitReset();
        return;
    }
    const Vec3f look = { player.x, player.y + kOrbitLookRaise, player.z };
    Vec3f rotation;
    camera_angles_from_points(&rotation, &look, &sCam.position);
    camera_rotation_spring_update(&rotation);
}

void camera_fixed_yaw_enter(void) {
    camera_rotation_spring_set_params(4.0f, 16.0f);
    camera_spring_set_params(1.1f, 14.0f);
    camera_dynamic_set_kind(FocusForClass());
    Vec3f focus;
    camera_focus_get(&focus);
    sCam.fixedYaw = camera_yaw_away_from(&sCam.position, &focus);
}

void camera_fixed_yaw_update(void) {
    // Picked again on each update, as climbing can begin or end while this controller runs. The
    // yaw is not sampled again, even after a collision move.
    camera_dynamic_set_kind(FocusForClass());
    Vec3f focus;
    camera_focus_get(&focus);
    Vec3f target;
    camera_offset_from(&target, &focus, 0.0f, sCam.fixedYaw, camera_height_param_get());
    camera_spring_update(&target);
    if (camera_collision_adjust()) {
        camera_controller_follow(0);
    }
    Vec3f rotation;
    camera_angles_to(&rotation, &focus);
    camera_rotation_spring_update(&rotation);
}

void camera_swing_enter(void) {
    camera_rotation_spring_set_params(8.0f, 15.0f);
    camera_spring_set_params(5.0f, 8.0f);
    camera_dynamic_set_kind(kFocusSwing);
    camera_blend_start(kSwingBlend);
    SwingSample();
    // The goal is taken once, so later turns of the player do not move it until
    // camera_controller_face_player_back is called.
    sCam.swing.target = BehindPlayer();
}

void camera_swing_update(void) {
    const float dt = frametime_delta();
    camera_angle_approach_accel(sCam.swing.target, &sCam.swing.yaw, &sCam.swing.speed, kSwingAcceleration,
                                kSwingMaxSpeed, kSwingWindow);
    const Vec3f cam = sCam.position;
    Vec3f focus;
    camera_focus_get(&focus);
    const float horizontal = vec3f_distance_xz(&cam, &focus);
    camera_offset_from(&sCam.position, &focus, 0.0f, sCam.swing.yaw,
                       horizontal + (camera_height_param_get() - horizontal) * dt * kCloseShare);
    sCam.position.y = TowardHeight(cam.y, camera_target_height(), dt);
    if (camera_collision_adjust() && camera_controller_follow(0)) {
        SwingSample();
    }
    Vec3f a;
    camera_angles_to(&a, &focus);
    camera_rotation_follow_pitch(&a, dt);
}

// Read by the swim controller; camera_swim_enter puts 600 back, so call this after entering.
void camera_controller_set_param(float distance) {
    sCam.swimDistance = distance;
}

void camera_dynamic_set_distance_params(float gain, float maxSpeed, float distance) {
    sCam.flight.gain = gain;
    sCam.flight.maxSpeed = maxSpeed;
    sCam.flight.distance = distance;
}

// For a yaw difference of 30 degrees the camera turns at 180 degrees per second when flying and 60
// otherwise, with limits of 270 and 90.
void camera_dynamic_set_flight_mode(uint8_t flying) {
    sCam.flight.yawLimit = flying != 0 ? kFlyingYawLimit : kFlightYawLimit;
    sCam.flight.yawGain = flying != 0 ? kFlyingYawGain : kFlightYawGain;
}

void camera_launch_direction_set(const Vec3f* direction) {
    vec3f_normalize_to(&sCam.launch.direction, direction);
}

// Despite its name this stores a yaw, the side of the focus on which the camera stands now, and no
// distance.
void camera_target_distance_update(void) {
    Vec3f focus;
    camera_focus_get(&focus);
    sCam.follow.yaw = camera_yaw_away_from(&sCam.position, &focus);
}

float camera_stick_yaw_get(void) {
    return sCam.follow.yaw;
}

void camera_stick_yaw_set(float degrees) {
    sCam.follow.yaw = degrees;
}

void camera_snapshot_position(void) {
    sCam.follow.start = sCam.position;
}

void camera_snapshot_target_set(const Vec3f* position) {
    sCam.follow.target = *position;
}

// Compares the directions of the wanted and the actual move. A negative dot product means the
// camera ended more than a right angle off its course, and the move is undone. The previous result
// counts too: dots of -0.3, 0.5 and 0.6 give undone, undone, kept.
void camera_snapshot_check_passed(void) {
    Vec3f wanted;
    vec3f_sub(&wanted, &sCam.follow.target, &sCam.follow.start);
    vec3f_normalize(&wanted);
    Vec3f moved;
    vec3f_sub(&moved, &sCam.position, &sCam.follow.start);
    vec3f_normalize(&moved);
    const float dot = vec3f_dot(&wanted, &moved);
    if (dot < 0.0f || sCam.follow.previousDot < 0.0f) {
        sCam.position = sCam.follow.start;
    }
    sCam.follow.previousDot = dot;
}

// Works across the wrap: target 358 and yaw 1 differ by 3 and count as settled.
bool camera_controller_yaw_settled(void) {
    return math_fabsf(math_angle_diff(sCam.swing.target, sCam.swing.yaw)) < kSwingSettled;
}

void camera_controller_face_player_back(void) {
    sCam.swing.target = BehindPlayer();
}
