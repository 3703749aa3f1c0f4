/*
 * Moves the player one frame at a time from two shared records, sPlacement for the position and
 * sMotion for the movement. Movement states fill sMotion through the setters;
 * player_motion_integrate then copies the position to a working vector, lets the routine for the
 * ground mode change it, and stores it back. The steered modes chase a velocity built from move
 * yaw and target speed, as fast as the grip of the current contact allows, and add gravity.
 * player_pos_frame_end must come last in the frame, since it overwrites the previous position and
 * drops the pending offset.
 */
#include "core2/zv/physics.h"

#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

// The grip is the fraction of the remaining speed difference closed per console
// frame of 1/30 s.
constexpr float kGripFrame = 0.0333333f;
// Closing a fraction of the gap each frame never quite reaches 0, so a horizontal component
// smaller than this is set to 0.
constexpr float kVelocityFloor = 0.0001f;
// Compared with the squared length of one frame's step, not of the whole gap: a step shorter than
// about 0.14 units per second ends the approach.
constexpr float kApproachSnapSq = 0.02f;
constexpr float kUphillScale = 0.5f;
constexpr float kDownhillScale = 0.2f;
constexpr float kBobAmplitude = 5.0f;
constexpr float kBobPeriod = 1.2f;

// player_ground_mode_set arms the move; MoveTo takes it through moving to arrived, where it stays
// until armed again.
enum MoveToState : uint8_t { kMoveToIdle = 0, kMoveToArmed = 1, kMoveToMoving = 2, kMoveToArrived = 3 };

struct Placement {
    Vec3f position;
    Vec3f previous;
    Vec3f offset;
};

// The one instance is static, so members without an initializer start at 0, which for groundMode
// is GROUND_MODE_NONE.
struct Motion {
    Vec3f velocity;
    Vec3f targetVelocity;
    // Written by the falling, steered, slide-once, ballistic, approach and pole modes. In the
    // others it keeps its last value.
    Vec3f displacement;
    // Kept between frames: the hover's bob base is read from what the last integration left here.
    Vec3f working;
    float moveYaw;
    float targetSpeed;
    float approachRate;
    float gravity = PLAYER_GRAVITY_DEFAULT;
    float terminalSpeed = PLAYER_TERMINAL_SPEED_DEFAULT;
    int32_t groundMode;
    float bobBase;
    float bobTime;
    uint8_t moveToState;
    Vec3f moveToStart;
    Vec3f moveToTarget;
    float moveToDuration;
    float moveToElapsed;
};

// While set is false the grip value is ignored and the default applies.
struct GripOverride {
    float grip;
    bool set;
};

// Default grip per contact status; the first field is a packed flag word the game
// never reads here.
struct GripDefault {
    int32_t flags;
    float grip;
};
constexpr GripDefault kGripDefaults[SURFACE_GRIP_SLOTS] = {
    { 0, 0.0f }, { 0, 0.07f }, { 0, 0.29f }, { 0, 0.15f }, { 0, 0.05f },
};

Placement sPlacement;
Motion sMotion;
GripOverride sGripOverrides[SURFACE_GRIP_SLOTS];

// Speeds are negative downwards, so this is a lower bound: -4050 becomes -4000. Upward speed is
// not limited.
void ClampFall(void) {
    if (sMotion.velocity.y < sMotion.terminalSpeed) {
        sMotion.velocity.y = sMotion.terminalSpeed;
    }
}

void MoveByVelocity(void) {
    vec3f_scale(&sMotion.displacement, &sMotion.velocity, frametime_delta());
    vec3f_add(&sMotion.working, &sMotion.working, &sMotion.displacement);
}

// The target's horizontal vector scaled for the slope of the floor under the player:
// slower uphill (or pushed back on a floor the player slides on), faster downhill.
void ScaleForSlope(Vec3f* target) {
    if (!groundprobe_on_floor()) {
        return;
    }
    Vec3f normal;
    groundprobe_floor_normal_get(&normal);
    Vec3f direction;
    // Normalizing first makes the dot product depend on the slope and direction but not on the
    // speed. Walking straight up a 30 degree floor with a unit normal gives -0.5, straight down
    // 0.5.
    vec3f_normalize_to(&direction, target);
    const float b = vec3f_dot(&direction, &normal);
    if (b < 0.0f) {
        float e = kUphillScale * b;
        if (player_floor_kind_check()) {
            // The slide factor blends the uphill loss towards a full stop. With b at -0.5, e is
            // -0.25 and the target keeps 0.75 of its speed; at factor 0.5 e is -0.625 and it keeps
            // 0.375; at factor 1 nothing is left.
            e = math_remap_clamped(player_slide_factor_get(), 0.0f, 1.0f, e, -1.0f);
        }
        vec3f_scale_inplace(target, 1.0f + e);
    } else if (b > 0.0f) {
        vec3f_scale_inplace(target, 1.0f + kDownhillScale * b);
    }
}

void Steer(void) {
    const float dt = frametime_delta();
    // Rebuilt every frame, so a value from player_target_velocity_set doesn't last in the steered
    // modes.
    sMotion.targetVelocity = {};
    vec3f_from_yaw(&sMotion.targetVelocity, sMotion.moveYaw, sMotion.targetSpeed);
    // The slope is applied to a copy, so the stored target velocity stays unscaled.
    Vec3f target = { sMotion.targetVelocity.x, 0.0f, sMotion.targetVelocity.z };
    ScaleForSlope(&target);
    // With grip 0.29 and a frame of 1/30 s, a speed of 0 with target 300 becomes 87, then about
    // 149. At 1/60 s each frame closes 0.145.
    const float closed = surface_grip_get() * (dt / kGripFrame);
    sMotion.velocity.x += (target.x - sMotion.velocity.x) * closed;
    sMotion.velocity.z += (target.z - sMotion.velocity.z) * closed;
    sMotion.displacement = { sMotion.velocity.x, 0.0f, sMotion.velocity.z };
    if (std::fabs(sMotion.velocity.x) < kVelocityFloor) {
        sMotion.velocity.x = 0.0f;
    }
    if (std::fabs(sMotion.velocity.z) < kVelocityFloor) {
        sMotion.velocity.z = 0.0f;
    }
    // Default gravity takes 90 off the vertical speed in a frame of 1/30 s.
    sMotion.velocity.y += dt * sMotion.gravity;
    ClampFall();
    sMotion.displacement.y += sMotion.velocity.y;
    // Must follow the vertical part, since all three components are still per second up to here.
    vec3f_scale_inplace(&sMotion.displacement, dt);
    vec3f_add(&sMotion.working, &sMotion.working, &sMotion.displacement);
}

// Closes part of the gap on all three axes, without gravity. At rate 6 and 1/30 s each frame
// closes a fifth.
void Approach(void) {
    Vec3f diff;
    vec3f_sub(&diff, &sMotion.targetVelocity, &sMotion.velocity);
    vec3f_scale_inplace(&diff, frametime_delta() * sMotion.approachRate);
    if (vec3f_dot(&diff, &diff) < kApproachSnapSq) {
        sMotion.velocity = sMotion.targetVelocity;
    } else {
        vec3f_add(&sMotion.velocity, &sMotion.velocity, &diff);
    }
    MoveByVelocity();
}

void ClimbPole(void) {
    Vec3f base;
    climb_target_base_get(&base);
    sMotion.working.x = base.x;
    sMotion.working.z = base.z;
    // The negative length puts the player behind the pole's axis as seen along the heading, so the
    // player faces it.
    Vec3f offset = {};
    vec3f_from_yaw(&offset, heading_current(), -climb_target_value());
    vec3f_add(&sMotion.working, &sMotion.working, &offset);
    // Both horizontal velocities are cleared so that Approach moves the player only vertically and
    // can't pull them off the pole.
    sMotion.velocity.x = sMotion.velocity.z = 0.0f;
    sMotion.targetVelocity.x = sMotion.targetVelocity.z = 0.0f;
    Approach();
}

void Hover(void) {
    sMotion.bobTime += frametime_delta();
    const float cycle = sMotion.bobTime / kBobPeriod;
    // Dropping whole cycles keeps the angle below 360 degrees: at 1.5 s the cycle is 1.25, the
    // angle 90 and the height 5 above the base.
    sMotion.working.y = sMotion.bobBase + kBobAmplitude * math_sin_deg(360.0f * (cycle - std::floor(cycle)));
}

void MoveTo(void) {
    switch (sMotion.moveToState) {
        // This frame only records the start; the first movement comes on the next one.
        case kMoveToArmed:
            sMotion.moveToState = kMoveToMoving;
            sMotion.moveToStart = sPlacement.position;
            sMotion.moveToElapsed = 0.0f;
            sMotion.velocity = {};
            break;
        case kMoveToMoving: {
            const float dt = frametime_delta();
            sMotion.moveToElapsed += dt;
            const float f = math_remap_clamped(sMotion.moveToElapsed, 0.0f, sMotion.moveToDuration, 0.0f, 1.0f);
            const Vec3f old = sMotion.working;
            vec3f_lerp(&sMotion.working, &sMotion.moveToStart, &sMotion.moveToTarget, f);
            // The velocity is worked back from the distance covered, so its getters report the
            // real speed during the move.
            vec3f_sub(&sMotion.velocity, &sMotion.working, &old);
            vec3f_scale_inplace(&sMotion.velocity, dt > 0.0f ? 1.0f / dt : 0.0f);
            if (f == 1.0f) {
                sMotion.velocity = {};
                sMotion.moveToState = kMoveToArrived;
            }
            break;
        }
        default:
            break;
    }
}

} // namespace

void player_motion_integrate(void) {
    sMotion.working = sPlacement.position;
    switch (sMotion.groundMode) {
        case GROUND_MODE_FALL:
            sMotion.velocity.y += frametime_delta() * sMotion.gravity;
            ClampFall();
            MoveByVelocity();
            break;
        case GROUND_MODE_STEER_HEADING:
            player_move_yaw_set(heading_target());
            Steer();
            break;
        case GROUND_MODE_STEER:
            Steer();
            break;
        case GROUND_MODE_SLIDE_ONCE:
            // The velocity is spent in one frame and cleared, so movement goes on only if it is
            // set again each frame.
            sMotion.displacement = sMotion.velocity;
            sMotion.velocity = {};
            vec3f_scale_inplace(&sMotion.displacement, frametime_delta());
            vec3f_add(&sMotion.working, &sMotion.working, &sMotion.displacement);
            break;
        case GROUND_MODE_STEER_AWAY:
            player_move_yaw_set(heading_target() + 180.0f);
            Steer();
            break;
        case GROUND_MODE_STEER_STICK:
            // With the stick centred the last yaw is kept.
            if (player_stick_magnitude_get() > 0.0f) {
                player_move_yaw_set(player_stick_world_yaw());
            }
            Steer();
            break;
        case GROUND_MODE_BALLISTIC:
            MoveByVelocity();
            break;
        case GROUND_MODE_APPROACH:
            Approach();
            break;
        case GROUND_MODE_POLE:
            ClimbPole();
            break;
        case GROUND_MODE_HOVER:
            Hover();
            break;
        case GROUND_MODE_MOVE_TO:
            MoveTo();
            break;
        // GROUND_MODE_NONE and GROUND_MODE_FROZEN end up here: the position holds and the velocity
        // is kept for the next mode.
        default:
            break;
    }
    sPlacement.position = sMotion.working;
}

// Move yaw, target speed, approach rate and the move-to values are left as they were.
void player_motion_reset(void) {
    sMotion.groundMode = GROUND_MODE_NONE;
    sMotion.velocity = {};
    sMotion.targetVelocity = {};
    sMotion.displacement = {};
    sMotion.working = {};
    player_gravity_terminal_reset();
}

void player_ground_mode_set(int32_t mode) {
    // Setting the hover again while hovering doesn't restart the bob.
    if (mode == GROUND_MODE_HOVER && sMotion.groundMode != GROUND_MODE_HOVER) {
        sMotion.bobBase = sMotion.working.y;
        sMotion.bobTime = 0.0f;
    }
    // Arms on every call, so setting this mode each frame would hold the player at the start.
    if (mode == GROUND_MODE_MOVE_TO) {
        sMotion.moveToState = kMoveToArmed;
    }
    sMotion.groundMode = mode;
}

int32_t player_ground_mode_get(void) {
    return sMotion.groundMode;
}

void player_velocity_get(Vec3f* out) {
    *out = sMotion.velocity;
}

void player_velocity_set(const Vec3f* velocity) {
    sMotion.velocity = velocity != nullptr ? *velocity : Vec3f {};
}

float player_velocity_y_get(void) {
    return sMotion.velocity.y;
}

void player_velocity_y_set(float y) {
    sMotion.velocity.y = y;
}

void player_velocity_set_yaw_speed(float yaw, float speed) {
    sMotion.velocity = {};
    vec3f_from_yaw(&sMotion.velocity, yaw, speed);
}

// The target speed goes too, or the steered modes would speed the player up again.
void player_horizontal_stop(void) {
    sMotion.targetSpeed = 0.0f;
    sMotion.velocity.x = 0.0f;
    sMotion.velocity.z = 0.0f;
}

float player_horizontal_speed(void) {
    return std::sqrt(sMotion.velocity.x * sMotion.velocity.x + sMotion.velocity.z * sMotion.velocity.z);
}

bool player_speed_at_most(float s) {
    return s * s >= sMotion.velocity.x * sMotion.velocity.x + sMotion.velocity.z * sMotion.velocity.z;
}

// A speed of 100 with target 400 gives 0.25. Target 0 gives 1 and never divides, as the speed
// can't be negative.
float player_speed_ratio_get(void) {
    const float speed = player_horizontal_speed();
    return sMotion.targetSpeed > speed ? speed / sMotion.targetSpeed : 1.0f;
}

void player_target_speed_set(float speed) {
    sMotion.targetSpeed = speed;
}

float player_target_speed_get(void) {
    return sMotion.targetSpeed;
}

void player_move_yaw_set(float yaw) {
    sMotion.moveYaw = math_angle_wrap_360(yaw);
}

float player_move_yaw_get(void) {
    return sMotion.moveYaw;
}

void player_target_velocity_set(const Vec3f* velocity) {
    sMotion.targetVelocity = velocity != nullptr ? *velocity : Vec3f {};
}

float player_target_velocity_y_get(void) {
    return sMotion.targetVelocity.y;
}

void player_displacement_get(Vec3f* out) {
    *out = sMotion.displacement;
}

float player_gravity_get(void) {
    return sMotion.gravity;
}

void player_gravity_set(float gravity) {
    sMotion.gravity = gravity;
}

void player_gravity_reset(void) {
    sMotion.gravity = PLAYER_GRAVITY_DEFAULT;
}

void player_terminal_speed_set(float speed) {
    sMotion.terminalSpeed = speed;
}

void player_terminal_speed_reset(void) {
    sMotion.terminalSpeed = PLAYER_TERMINAL_SPEED_DEFAULT;
}

void player_gravity_terminal_reset(void) {
    player_gravity_reset();
    player_terminal_speed_reset();
}

void player_approach_rate_set(float rate) {
    sMotion.approachRate = rate;
}

void player_moveto_duration_set(float seconds) {
    sMotion.moveToDuration = seconds;
}

// Read on every moving frame, so a new target during the move changes the path from the same
// start.
void player_moveto_target_set(const Vec3f* point) {
    sMotion.moveToTarget = *point;
}

bool player_moveto_arrived(void) {
    return sMotion.moveToState == kMoveToArrived;
}

void player_pos_get_raw(Vec3f* out) {
    *out = sPlacement.position;
}

void player_pos_set(const Vec3f* position) {
    sPlacement.position = *position;
}

float player_pos_y(void) {
    return sPlacement.position.y;
}

void player_pos_y_set(float y) {
    sPlacement.position.y = y;
}

void player_pos_y_add(float dy) {
    sPlacement.position.y += dy;
}

void player_pos_prev_get(Vec3f* out) {
    *out = sPlacement.previous;
}

void player_pos_offset_get(Vec3f* out) {
    *out = sPlacement.offset;
}

void player_pos_offset_set(const Vec3f* offset) {
    sPlacement.offset = *offset;
}

void player_pos_clear(void) {
    sPlacement = {};
}

void player_pos_and_prev_set(const Vec3f* position) {
    sPlacement.position = *position;
    sPlacement.previous = *position;
}

void player_pos_offset_apply(void) {
    vec3f_add(&sPlacement.position, &sPlacement.position, &sPlacement.offset);
    sPlacement.offset = {};
}

void player_pos_frame_end(void) {
    sPlacement.previous = sPlacement.position;
    sPlacement.offset = {};
}

int32_t player_contact_status(void) {
    return groundprobe_contact();
}

bool player_contact_is(int32_t n) {
    return player_contact_status() == n;
}

float surface_grip_get(void) {
    const int32_t status = player_contact_status();
    // Grip 0 closes none of the gap, so the steered modes keep the horizontal velocity unchanged.
    if (status < 0 || status >= SURFACE_GRIP_SLOTS) {
        return 0.0f;
    }
    const GripOverride& slot = sGripOverrides[status];
    return slot.set ? slot.grip : kGripDefaults[status].grip;
}

void surface_grip_override_set(int32_t status, bool set, float grip) {
    if (status < 0 || status >= SURFACE_GRIP_SLOTS) {
        return;
    }
    sGripOverrides[status] = { grip, set };
}

void surface_grip_overrides_clear(void) {
    for (GripOverride& slot : sGripOverrides) {
        slot.set = false;
    }
}
