// "zkbshock": the shock jump. A jump started on a shock-jump pad turns at its top into
// the spring (33), which lowers the player 50 units into the companion's crouch; A held
// through the spring's phase 0.3637 launches the high jump (34), else the spring lands.
#include "core1/init.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/zk/airmoves.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/player_effects.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"

namespace {

// Both updates settle conflicts by order. In the spring, kLaunch replaces an air move or kStand,
// and kDive replaces them all.
constexpr MoveStateId kStand = 1;
constexpr MoveStateId kGroundPound = 15;
constexpr MoveStateId kFlutter = 16;
constexpr MoveStateId kAirAttack = 17;
constexpr MoveStateId kLaunch = 34;
constexpr MoveStateId kFall = 47;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kDive = 76;
constexpr float kCrouchDepth = 50.0f;
constexpr float kChargePhase = 0.3637f;
constexpr int32_t kLaunchAbilityHint = 9;

uint8_t sSubStep;
// Starts at 1 and can only be lost: one release of A in the charging window clears it until the
// next spring begins.
uint8_t sCharge;
uint8_t sSoundSlot;

void SetDuration(float seconds) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, seconds);
    }
}

// The order matters: the heading target is settled before the move yaw copies it, and the target
// speed is refreshed before the velocity is built from both. With the stick centred the previous
// heading stays.
void AimAlongStick() {
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    walk_target_speed_update();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
}

// Into the companion's crouch: the model's pivot and the player 50 lower.
void Crouch() {
    player_model_pivot_height_set(-kCrouchDepth);
    player_pos_y_add(-kCrouchDepth);
}

// Adds 50 on each call without checking, so it must be paired with exactly one Crouch. From a
// height of 300, Crouch gives 250 and Rise gives 300 again; a second Rise would leave the player
// 50 too high.
void Rise() {
    player_model_pivot_height_set(0.0f);
    player_pos_y_add(kCrouchDepth);
}

void EarlyReleaseGravity() {
    if (player_button_released(PLAYER_BUTTON_A) != 0 && player_velocity_y_get() > 0.0f) {
        player_gravity_reset();
    }
}

// The moves the buttons start high in the air, 0 none.
MoveStateId AirMove() {
    // The ground pound is asked first and wins when both moves are requested in one update.
    if (player_button_ground_pound()) {
        return kGroundPound;
    }
    return player_button_flutter() ? kFlutter : 0;
}

} // namespace

void shock_spring_enter(void) {
    player_anim_restart_within(72, 4.2f, 0.0f, 0.1061f, 0.4f, ANIM_MODE_ONCE);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    AimAlongStick();
    player_ripsy_feet_set(1);
    player_ripsy_upper_set(1);
    player_sfx68_play();
    sSoundSlot = sfx_slot_alloc_sound(44, SFX_MODE_ONCE);
    if (sSoundSlot != 0) {
        // Only prepared here, with a falling pitch; the update plays it once the second step
        // crosses phase 0.11.
        sfx_slot_set_pitch_ramp(sSoundSlot, 1.4f, 0.4f, -1.2f);
    }
    Crouch();
    sCharge = 1;
    sSubStep = 0;
}

void shock_spring_update(void) {
    // In the air a puff comes with every update, on the ground only with every second frame.
    if (!player_landed() || (game_frame_count() & 1) != 0) {
        player_spring_puff();
    }
    walk_target_speed_update();
    EarlyReleaseGravity();
    MoveStateId next = 0;
    if (sSubStep == 0) {
        next = player_fall_hurts() ? kLongFall : 0;
        // Until the floor is within 130 the clip is limited to its first part, up to 0.1061. Only
        // then is the rest released, so the crouch and the charge are timed to the landing and not
        // to the length of the jump.
        if (player_falling_near_floor(130.0f)) {
            player_anim_subrange_duration_set(1.0f, 2.8f);
            sSubStep = 1;
        }
    } else {
        if (player_anim_crossed(0.11f) && sSoundSlot != 0) {
            sfx_slot_play(sSoundSlot);
        }
        // This phase lies past the launch point, so it is reached only when the high jump was not
        // taken. Cutting the duration from 2.8 to 1.4 makes the remaining landing run twice as
        // fast.
        if (player_anim_crossed(0.4036f)) {
            SetDuration(1.4f);
        }
        next = player_anim_stopped() ? kStand : 0;
    }
    // Close to the ground the air moves are shut off and A serves the charge instead. Higher up, a
    // release does not cost the charge.
    if (player_landing_within(60.0f)) {
        if (player_anim_phase_get() < kChargePhase && player_button_released(PLAYER_BUTTON_A) != 0) {
            sCharge = 0;
        }
        if (player_landed()) {
            player_target_speed_set(0.0f);
        }
    } else if (const MoveStateId air = AirMove(); air != 0) {
        next = air;
    }
    // The charge is judged at one moment, as the clip crosses the phase. A press after a release
    // does not bring it back.
    if (player_anim_crossed(kChargePhase) && sCharge != 0) {
        next = kLaunch;
    }
    if (player_anim_crossed(0.5551f)) {
        // The landing without a launch pops the player up a little and ends the crouch. The pivot
        // is then 0, which tells the exit not to rise again.
        player_velocity_y_set(180.0f);
        Rise();
    }
    // Water counts only on the way down, so a player still rising out of it is not pulled into the
    // dive.
    if (player_velocity_y_get() < 0.0f && player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

void shock_spring_exit(void) {
    if (sSoundSlot != 0) {
        sfx_slot_release(sSoundSlot);
        sSoundSlot = 0;
    }
    player_ripsy_feet_set(0);
    player_ripsy_upper_set(0);
    // The spring can be left before or after its own Rise, so the pivot shows whether the 50 units
    // are still owed. A launch happens at 0.3637, before the Rise at 0.5551, so they are given
    // back here and taken again by shock_launch_enter.
    if (player_model_pivot_height_get() != 0.0f) {
        Rise();
    }
}

void shock_launch_enter(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_blend_set(ctl, 0);
        anim_controller_anim_id_set(ctl, 73);
        anim_controller_duration_set(ctl, 0.8f);
        anim_controller_start_phase_set(ctl, 0.5304f);
        anim_controller_range_set(ctl, 0.0f, 1.0f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    AimAlongStick();
    // If -1200 holds all the way, a speed of 1250 is used up after about 1.04 seconds, at roughly
    // 650 units. Releasing A early swaps in the default gravity and changes that height.
    player_velocity_y_set(1250.0f);
    player_gravity_set(-1200.0f);
    sfx_play_id_default(14);
    player_ripsy_feet_set(1);
    player_ripsy_upper_set(1);
    ability_first_use_hint(kLaunchAbilityHint);
    Crouch();
    sSubStep = 0;
}

void shock_launch_update(void) {
    walk_target_speed_update();
    if (player_anim_crossed(0.7f)) {
        sfx_play_id_default(83);
    }
    EarlyReleaseGravity();
    player_spring_puff();
    // The fall begins as soon as the upward speed is gone. Off the ground, an air move replaces
    // it, and a fall far enough to hurt becomes kLongFall only if no air move was asked for.
    MoveStateId next = player_velocity_y_get() < 0.0f ? kFall : 0;
    if (!player_landed()) {
        if (const MoveStateId air = AirMove(); air != 0) {
            next = air;
        } else if (player_fall_hurts()) {
            next = kLongFall;
        }
    }
    movestate_set(next);
}

void shock_launch_exit(void) {
    // The air attack takes over the launch's gravity of -1200; other next states get the default
    // back.
    if (movestate_next() != kAirAttack) {
        player_gravity_reset();
    }
    player_ripsy_feet_set(0);
    player_ripsy_upper_set(0);
    // No test of the pivot is needed as in the spring, because shock_launch_update never rises by
    // itself.
    Rise();
}
