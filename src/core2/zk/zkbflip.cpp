// "zkbflip": the back flip, a high jump backwards from the crouch: the wind-up, the
// rise (toward the stick over one second when it is held), the tuck while A is held,
// the open fall and the landing.
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/airmoves.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"

namespace {

constexpr MoveStateId kWalk = 2;
constexpr MoveStateId kGroundPound = 15;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kDive = 76;
constexpr int32_t kFlipAnim = 75;
constexpr int32_t kFlipAbilityHint = 2;

// 0 wind-up, 1 rise, 2 tuck, 3 open fall, 4 landing.
uint8_t sSubStep;

void SetDuration(float seconds) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, seconds);
    }
}

// Starts the rise. With the stick held, the heading turns toward it over 1 s while the player
// already moves that way at 200; with the stick at rest the target speed is 0 and the heading
// target is left as it was.
void Launch() {
    if (player_stick_magnitude_get() != 0.0f) {
        heading_mode_set(HEADING_MODE_CONSTANT);
        player_move_mode_set(FACING_MODE_TURN_ONLY);
        heading_set_target(player_stick_world_yaw());
        heading_set_turn_time(1.0f);
        player_ground_mode_set(GROUND_MODE_STEER_STICK);
        player_move_yaw_set(heading_target());
        player_target_speed_set(200.0f);
        player_velocity_set_yaw_speed(heading_target(), 200.0f);
    } else {
        player_ground_mode_set(GROUND_MODE_STEER_STICK);
        player_target_speed_set(0.0f);
    }
    player_velocity_y_set(920.0f);
    player_gravity_set(-1200.0f);
    player_terminal_speed_set(-533.3f);
    SetDuration(1.9f);
    sfx_play_id_no_water(51);
}

// The tuck and the open fall end on the ground (in the landing) or in the ground pound.
MoveStateId AirborneEnd(bool opened) {
    // Runs on each visit of both falling sub-steps. A hurtful fall is returned directly in the
    // air, where the ground pound wins over it, and is handed to movestate_action_choice on
    // landing. The move to sub-step 4 happens here, so the caller need not make it.
    MoveStateId next = player_fall_hurts() ? kLongFall : 0;
    if (player_landed()) {
        flip_landing_start();
        if (opened) {
            player_ripsy_upper_set(0);
        }
        sSubStep = 4;
        return movestate_action_choice(next);
    }
    return player_button_ground_pound() ? kGroundPound : next;
}

} // namespace

// Has external linkage and leaves sSubStep alone, so a caller has to keep track of its own
// landing.
void flip_landing_start(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, kFlipAnim);
        anim_controller_duration_set(ctl, 2.2f);
        // Enters the flip animation near its end, so about 14 percent of it is left: 0.1434 of 2.2
        // s, or 0.32 s.
        anim_controller_start_phase_set(ctl, 0.8566f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start(ctl);
    }
    player_ground_mode_set(GROUND_MODE_STEER);
    player_target_speed_set(0.0f);
    player_velocity_set(nullptr);
    transform_fx_stop();
}

void flip_enter(void) {
    player_anim_restart(kFlipAnim, 0.0f, 0.7866f, 2.3f, false);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
    player_stick_threshold_set(0, 0.03f);
    player_stick_threshold_set(1, 1.0f);
    player_ripsy_upper_set(1);
    player_sfx68_play();
    sSubStep = 0;
}

void flip_update(void) {
    AnimController* ctl = player_anim_controller_get();
    // The phase can also be passed by the looping tuck (76) and by the opening (97), so the mode
    // and animation tests keep this sound to the flip itself.
    if (player_anim_crossed(0.2394f) && ctl != nullptr && anim_controller_mode_get(ctl) != ANIM_MODE_LOOP &&
        player_anim_is(kFlipAnim)) {
        sfx_play_id_pitch_volume_no_water(2, 0.558f, 22000);
    }
    MoveStateId next = 0;
    switch (sSubStep) {
        case 0:
            if (player_anim_crossed(0.1837f)) {
                Launch();
                sSubStep = 1;
            }
            break;
        case 1:
            // A fraction of 0.5 gives 80 + 60 = 140, and a fraction of 1 gives 200. From the visit
            // after Launch this replaces the speed set there, and a stick at rest brings it to 0.
            player_target_speed_set(player_stick_zone_get() > 0 ? 80.0f + 120.0f * player_stick_zone_fraction_get()
                                                                : 0.0f);
            if (player_anim_stopped()) {
                player_anim_play_loop_noblend(76, 0.13f);
                sSubStep = 2;
            }
            // Landing isn't tested during the rise; that starts with the tuck.
            next = player_button_ground_pound() ? kGroundPound : 0;
            break;
        case 2:
            if (player_button_released(PLAYER_BUTTON_A) != 0) {
                player_anim_play_once_noblend(97, 0.8f);
                player_terminal_speed_reset();
                sSubStep = 3;
            }
            // Still run on the visit that opens the tuck: a landing then replaces the animation
            // just started and moves sub-step 3 on to 4.
            next = AirborneEnd(false);
            break;
        case 3:
            next = AirborneEnd(true);
            break;
        default:
            next = movestate_action_choice(player_anim_stopped() ? kWalk : 0);
            break;
    }
    if (player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

void flip_exit(void) {
    ability_first_use_hint(kFlipAbilityHint);
    player_gravity_terminal_reset();
    player_ripsy_upper_set(0);
    // Undoes the two thresholds set in flip_enter, whichever way the flip ended.
    player_stick_thresholds_reset();
}
