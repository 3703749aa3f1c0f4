// "zkbeemain": the bee form on the ground and when thrown: idle (133), walk (134),
// jump (135), fall (136), knock-back (137, 163), dying (138), rest (107) and drone
// (157). The take-off and the flight live in zkbeeflight.cpp. The form's settings are
// set by the first bee state entered and given back by the last one left.
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerstate.h"

#include <algorithm>
#include <iterator>

namespace {

// Runs the bee form's ground, air, hurt and rest states, each as an enter, update and exit set
// that leans on the shared form helpers. The enter functions first call bee_enter_form_settings
// and the exits call bee_leave_form_settings; these compare the previous or next state with this
// table, so moving between two listed states leaves the settings alone. Updates build a next state
// in order of rising priority and hand it to movestate_set, with 0 meaning no change. sPhase is
// shared by the jump, fall, knock-back and dying states, whose enter functions restart it at 0.
constexpr MoveStateId kBeeStates[] = { 107, 133, 134, 135, 136, 137, 138, 139, 140, 157 };
constexpr MoveStateId kIdle = 133;
constexpr MoveStateId kWalk = 134;
constexpr MoveStateId kJump = 135;
constexpr MoveStateId kFall = 136;
constexpr MoveStateId kFlight = 140;
constexpr int32_t kButtonA = 8;
constexpr int32_t kHurtOnLandingFlag = 25;
constexpr int32_t kForcedChoiceFlag = 15;
constexpr int32_t kJumpAnim = 482;
constexpr float kTopSpeed = 375.0f;
// Sound 47 at volume 8000 and pitch 1432/1023.
constexpr uint32_t kLandingThud = 0xB307D02F;

uint8_t sPhase;
uint8_t sJumpSound;
float sDyingSpeed;

// A state absent from the table counts as outside the form: going from 133 to 134 keeps the
// settings, going from 133 to 47 gives them back.
bool IsBeeState(MoveStateId state) {
    return std::find(std::begin(kBeeStates), std::end(kBeeStates), state) != std::end(kBeeStates);
}

void Tilt() {
    player_tilt_to_floor_full(false);
}

void SpeedRule() {
    player_target_speed_set(form_stick_speed(kTopSpeed));
}

// Both knock-backs run through here and differ just in their sound.
void KnockbackStart(int32_t sound) {
    bee_enter_form_settings();
    form_knockback_start(480, 0.7518f, 1.0f, sound);
    sPhase = 0;
}

} // namespace

void bee_enter_form_settings(void) {
    if (!IsBeeState(movestate_previous())) {
        form_enter_settings();
    }
}

void bee_leave_form_settings(void) {
    if (!IsBeeState(movestate_next())) {
        form_tilt_level();
        form_leave_settings();
    }
    // Done on every exit, even inside the form, because the walk switches to duration mode 2 and
    // the next state must not inherit it.
    player_anim_duration_mode_set(1);
}

void bee_idle_enter(void) {
    bee_enter_form_settings();
    player_anim_play_loop(478, 3.0f);
    player_modes_set(1, 1, 1, 2);
    player_target_speed_set(0.0f);
    player_sequence_start();
}

void bee_idle_update(void) {
    Tilt();
    // The fallback is what form_ground_choice starts from, so a jump or a walk can still replace
    // it.
    const MoveStateId otherwise = form_idle_fallback(kFall);
    const MoveStateId next = player_is_underwater() ? kFlight : form_ground_choice(otherwise, kJump, kWalk);
    // The forced choice is applied outermost and so has the last word, even over water.
    movestate_set(movestate_forced_choice(next));
}

void bee_ground_exit(void) {
    player_sequence_stop();
    bee_leave_form_settings();
}

void bee_walk_enter(void) {
    bee_enter_form_settings();
    player_anim_play_loop(477, 0.38f);
    player_modes_set(2, 1, 1, 2);
    // Ties the walk cycle to the speed, from 0.6 at 30 to 0.4 at 375, so the steps quicken as the
    // bee speeds up.
    player_anim_speed_map_set(30.0f, kTopSpeed, 0.6f, 0.4f);
    player_sequence_start();
}

void bee_walk_update(void) {
    Tilt();
    SpeedRule();
    transform_fx_trigger(0.94f, 4);
    transform_fx_trigger(0.44f, 3);
    // Idle needs both a centred stick and a speed of at most 1, so the bee walks out its last
    // movement before it stops.
    MoveStateId next = player_stick_zone_get() == 0 && player_speed_at_most(1.0f) ? kIdle : 0;
    // The first match wins: water, then the jump button, then missing floor; each replaces the
    // idle choice above.
    if (player_is_underwater()) {
        next = kFlight;
    } else if (player_button_pressed(kButtonA)) {
        next = kJump;
    } else if (player_far_above_floor()) {
        next = kFall;
    }
    movestate_set(next);
}

void bee_jump_enter(void) {
    bee_enter_form_settings();
    form_anim_restart(kJumpAnim, 0.1f, 0.34f, 1.2f, ANIM_MODE_ONCE, false);
    form_jump_start(form_stick_speed(kTopSpeed), &sJumpSound);
    sPhase = 0;
}

void bee_jump_update(void) {
    SpeedRule();
    form_jump_cut_on_release(kButtonA);
    MoveStateId candidate = 0;
    // The phases play the jump animation in pieces: 0 up to 0.34, 1 a slow stretch to 0.51, 2 the
    // landing pose to 0.715, 3 the rest to 1.0 after touchdown.
    switch (sPhase) {
        case 0:
            // A low jump nears the ground before its first piece ends, so it skips phase 1 and
            // goes straight to the landing pose.
            if (player_landing_within(130.0f)) {
                player_anim_subrange_duration_set(0.715f, 0.7f);
                sPhase = 2;
            } else if (player_anim_stopped()) {
                player_anim_subrange_duration_set(0.51f, 4.0f);
                sPhase = 1;
            }
            break;
        case 1:
            if (player_landing_within(130.0f)) {
                player_anim_subrange_duration_set(0.715f, 1.2f);
                sPhase = 2;
            }
            break;
        case 2:
            Tilt();
            if (player_landed()) {
                sfx_play_packed(kLandingThud);
                player_anim_subrange_duration_set(1.0f, 0.7f);
                sPhase = 3;
            }
            break;
        default:
            Tilt();
            if (player_anim_stopped()) {
                player_target_speed_set(0.0f);
                candidate = kIdle;
            }
            break;
    }
    MoveStateId next = candidate;
    // On the ground a jump or walk may cut the landing animation short; in the air a new press of
    // A goes directly to flight, without the take-off.
    if (player_landed()) {
        next = form_ground_choice(next, kJump, kWalk);
    } else if (player_button_pressed(kButtonA)) {
        next = kFlight;
    }
    if (player_is_underwater()) {
        next = kFlight;
    }
    movestate_set(next);
}

void bee_jump_exit(void) {
    bee_leave_form_settings();
    // Gravity is put back whichever way the jump ends, so its own setting does not reach the next
    // state.
    player_gravity_reset();
}

void bee_fall_enter(void) {
    bee_enter_form_settings();
    // Starts at 0.34, the piece a jump plays in its phase 1, so a fall looks like the middle of a
    // jump and uses the same landing pieces.
    form_anim_restart(kJumpAnim, 0.34f, 0.51f, 8.0f, ANIM_MODE_ONCE, true);
    player_modes_set(1, 1, 3, 6);
    sPhase = 0;
}

void bee_fall_update(void) {
    Tilt();
    SpeedRule();
    MoveStateId candidate = 0;
    if (sPhase == 0) {
        if (player_landing_within(130.0f)) {
            player_anim_subrange_duration_set(0.715f, 0.7f);
            sPhase = 1;
        }
    } else if (sPhase == 1) {
        if (player_landed()) {
            sfx_play_packed(kLandingThud);
            player_target_speed_set(0.0f);
            player_anim_subrange_duration_set(1.0f, 0.7f);
            sPhase = 2;
        }
    } else if (player_anim_stopped()) {
        player_target_speed_set(0.0f);
        candidate = kIdle;
    }
    MoveStateId next = candidate;
    if (player_landed()) {
        // A fall marked as harmful hands the landing to player_interrupt_4, and no jump or walk is
        // considered.
        if (player_flag_test(kHurtOnLandingFlag)) {
            next = player_interrupt_4();
        } else {
            next = movestate_forced_choice(form_ground_choice(next, kJump, kWalk));
        }
    } else if (!player_flag_test(kForcedChoiceFlag) && player_button_pressed(kButtonA)) {
        next = kFlight;
    }
    if (player_is_underwater()) {
        next = kFlight;
    }
    movestate_set(next);
}

void bee_form_exit(void) {
    bee_leave_form_settings();
}

void bee_knockback_enter(void) {
    KnockbackStart(56);
}

void bee_knockback2_enter(void) {
    KnockbackStart(86);
}

void bee_knockback_update(void) {
    form_knockback_landing(&sPhase);
    MoveStateId next = player_landed() ? kIdle : 0;
    // Water is ignored until the animation passes 0.65, so the hit plays mostly out before flight
    // takes over.
    if (player_anim_phase_get() > 0.65f && player_is_underwater()) {
        next = kFlight;
    }
    movestate_set(next);
}

void bee_knockback_exit(void) {
    form_knockback_end();
    bee_leave_form_settings();
}

void bee_dying_enter(void) {
    bee_enter_form_settings();
    // The helper gets sDyingSpeed by address, and the update passes the same variable on, so it
    // has to last between frames.
    form_dying_bounce_enter(481, &sDyingSpeed);
    sPhase = 0;
}

void bee_dying_update(void) {
    form_dying_bounce_update(&sDyingSpeed, &sPhase);
}

void bee_dying_exit(void) {
    // Gravity, camera and eyes are restored before the form settings, whatever state comes next.
    player_gravity_reset();
    player_camera_release();
    player_eyes_open();
    bee_leave_form_settings();
}

void bee_rest_enter(void) {
    bee_enter_form_settings();
    form_rest_enter(478, 3.0f);
}

void bee_rest_update(void) {
    form_rest_update(kIdle);
}

void bee_rest_exit(void) {
    // Levels the tilt even when another bee state follows, a case in which bee_leave_form_settings
    // would not.
    form_tilt_level();
    firstperson_lock_leave();
    bee_leave_form_settings();
}

void bee_drone_enter(void) {
    bee_enter_form_settings();
    drone_dispatch_enter();
}

void bee_drone_exit(void) {
    // Undoes the enter in reverse order: the drone part first, then the form.
    drone_dispatch_exit();
    bee_leave_form_settings();
}
