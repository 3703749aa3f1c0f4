// "zkow": the normal form's hurt (14) and knock-back (86). Both throw the player from
// the hit's origin by the preset its argument selects, or, for the aimed hits 14 and
// 16, onto the origin itself; the marker is not collidable while the player flies.
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/zv/jumpparams.h"
#include "core2/map/gsworld.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

namespace {

constexpr int32_t kHurtAnim = 77;
constexpr int32_t kKnockbackAnim = 15;
constexpr int32_t kFlightTimer = 6;
constexpr int32_t kKnockbackTimer = 0;
constexpr int32_t kStickSteeredPreset = 2;
constexpr int32_t kCollidableAgainMap = 147;
constexpr float kFallbackStep = 1.0f / 60.0f;
constexpr int kSearchFrames = 60 * 60;

bool sAimed;
float sFlightTime;
bool sLanding;

bool IsAimed(int32_t argument) {
    return argument == 14 || argument == 16;
}

// The flight time of a launch at speed under gravity (negative) until it has come
// down to height, stepped as the physics moves the player: a frame's gravity first,
// then its move. A throw therefore ends in the frame it comes down in.
float TimeToFallBelow(float from, float height, float speed, float gravity) {
    const float delta = frametime_delta();
    const float step = delta > 0.0f ? delta : kFallbackStep;
    float time = 0.0f;
    // The search ends for any negative gravity; the bound keeps a bad one from hanging.
    for (int frame = 0; frame < kSearchFrames; frame++) {
        speed += gravity * step;
        from += speed * step;
        time += step;
        if (speed <= 0.0f && from <= height) {
            break;
        }
    }
    return time;
}

void Launch() {
    Vec3f origin;
    Vec3f at;
    player_hurt_origin_get(&origin);
    player_pos_get_raw(&at);
    float away = 0.0f;
    vec3f_yaw_between(&origin, &at, &away);
    const int32_t argument = motioncurve_hit_arg();
    sAimed = IsAimed(argument);
    if (!sAimed) {
        jump_params_select(argument);
        heading_set_target(away + 180.0f);
        player_target_speed_set(jump_params_limit_get());
        player_move_yaw_set(away);
        player_velocity_set_yaw_speed(away, player_target_speed_get());
        player_velocity_y_set(jump_params_velocity_get());
        player_gravity_set(jump_params_gravity_get());
        player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
        if (jump_params_flag_get() == kStickSteeredPreset) {
            player_ground_mode_set(GROUND_MODE_STEER_STICK);
        }
    } else {
        player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_FALL);
        heading_set_target(away);
        player_gravity_set(motioncurve_hit_speed_v());
        const float launch = motioncurve_hit_speed_h();
        sFlightTime = TimeToFallBelow(at.y, origin.y, launch, player_gravity_get());
        const Vec3f velocity = { (origin.x - at.x) / sFlightTime, launch, (origin.z - at.z) / sFlightTime };
        player_velocity_set(&velocity);
        player_timer_set(kFlightTimer, sFlightTime);
    }
    heading_snap_to_target();
}

void StopHorizontal() {
    Vec3f velocity;
    player_velocity_get(&velocity);
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    player_velocity_set(&velocity);
    player_target_speed_set(0.0f);
}

// An aimed flight stops on the origin: the frame in which the flight time runs out
// moves only the part of a frame that was left of it.
void Flight() {
    if (!sAimed) {
        if (jump_params_flag_get() == kStickSteeredPreset) {
            walk_target_speed_update();
        }
        return;
    }
    const float left = player_timer_get(kFlightTimer);
    if (left == 0.0f) {
        StopHorizontal();
        return;
    }
    const float delta = frametime_delta();
    if (delta > 0.0f && left < delta) {
        Vec3f velocity;
        player_velocity_get(&velocity);
        velocity.x *= left / delta;
        velocity.z *= left / delta;
        player_velocity_set(&velocity);
    }
    player_timer_step(kFlightTimer);
}

void LeaveFlight() {
    if (sAimed) {
        player_velocity_set(nullptr);
    }
    player_gravity_reset();
    player_collidable_set();
}

} // namespace

void hurt_enter(void) {
    player_anim_restart(kHurtAnim, 0.0f, 0.5344f, 1.7f, false);
    player_step_sound_play(1.0f);
    Launch();
    player_collidable_clear();
    player_eyes_close();
    sLanding = false;
}

void hurt_update(void) {
    Flight();
    if (!sLanding && player_landing_within(90.0f)) {
        player_anim_subrange_set(1.0f);
        sLanding = true;
    }
    if (player_anim_crossed(0.3f)) {
        player_eyes_open();
    }
    MoveStateId next = 0;
    if (player_landed()) {
        next = 2;
    } else if (player_fall_hurts()) {
        next = 61;
    }
    if (player_is_underwater() && player_velocity_y_get() <= 0.0f) {
        next = 76;
    }
    movestate_set(next);
}

void hurt_exit(void) {
    LeaveFlight();
    player_hurt_immunity_start();
    player_eyes_open();
}

void knockback_enter(void) {
    Launch();
    const float duration = sAimed ? sFlightTime + 0.5f : 1.4f;
    player_anim_restart(kKnockbackAnim, 0.0f, 0.5823f, duration, false);
    sfx_play_id_pitch_volume(86, 1.0f, 22000);
    player_timer_set(kKnockbackTimer, 1.5f);
    player_collidable_clear();
}

void knockback_update(void) {
    if (player_timer_step(kKnockbackTimer) && map_current_id() == kCollidableAgainMap) {
        player_collidable_set();
    }
    Flight();
    MoveStateId next = 0;
    if (player_landed()) {
        next = 32;
    } else if (!sAimed) {
        if (player_fall_hurts()) {
            next = 61;
        }
        if (player_anim_stopped() && player_far_above_floor()) {
            next = 47;
        }
    }
    movestate_set(next);
}

void knockback_exit(void) {
    LeaveFlight();
}
