// "zkcroc": the crocodile form's idle (94), walk (95), jump (96), fall (97),
// knock-back (99, 161), dying (100), rest (141) and drone (148) states. The bite and
// eating states live beside them in zkcrocbite.cpp. Every update starts with the
// running-shoe routine, which this form handles on its own.
#include "core1/moverequest.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/state/timerslot.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/player_effects.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <iterator>

namespace {

// Runs the crocodile form's movement by combining shared form routines with this form's own
// animations, speeds and order of choices. Ground states choose by button, stick and floor, while
// jump, fall, knock-back and dying advance through sPhase, which each of their enters sets back to
// 0. Walk, jump and fall take their speed from croc_target_speed, so running shoes affect all
// three. The exits pass through croc_leave_form_settings, which keeps the form's settings while
// the next state is in the list below.
constexpr MoveStateId kCrocStates[] = { 94, 95, 96, 97, 99, 110, 111, 112, 141, 148 };
constexpr MoveStateId kIdle = 94;
constexpr MoveStateId kWalk = 95;
constexpr MoveStateId kJump = 96;
constexpr MoveStateId kFall = 97;
constexpr MoveStateId kBite = 110;
constexpr MoveStateId kShoeState = 23;
constexpr int32_t kButtonA = 8;
constexpr int32_t kButtonB = 9;
constexpr int32_t kShoeTimer = 3;
constexpr int32_t kShoeFlag = 16;
constexpr int32_t kHurtOnLandingFlag = 25;
constexpr int32_t kJumpAnim = 284;
constexpr int32_t kHookCrocSpeed = 130;
constexpr float kShoeSpeed = 500.0f;

uint8_t sPhase;
uint8_t sJumpSound;
// Written by the dying state's enter and handed to each of its updates, so it has to last between
// frames.
float sDyingSpeed;

void Facing() {
    player_tilt_to_floor_full(false);
}

// The form's own top speed, which the port may change: it gets the speed to set and
// the game's own value.
float FormTopSpeed() {
    constexpr float kFormSpeed = 375.0f;
    // Filled in before the event, so the game's own 375 remains when nothing changes it.
    float top = kFormSpeed;
    PortEnhancements_VanillaBehavior(kHookCrocSpeed, 1, &top, kFormSpeed);
    return top;
}

// The shoes' top speed, else the form's own.
float TopSpeed() {
    // While the shoe timer runs, the speed is 500 and the port's event is not raised for it.
    return timer_slot_running(kShoeTimer) ? kShoeSpeed : FormTopSpeed();
}

void SpeedRule() {
    player_target_speed_set(croc_target_speed());
}

// The knock-back's start, with its sound.
void KnockbackStart(int32_t sound) {
    form_knockback_start(285, 0.7518f, 1.0f, sound);
    sPhase = 0;
}

} // namespace

float croc_target_speed(void) {
    return form_stick_speed(TopSpeed());
}

void croc_leave_form_settings(void) {
    const MoveStateId next = movestate_next();
    // The bite and eating states 110 to 112 are in the list although they live elsewhere, so
    // starting a bite does not drop the form's settings.
    if (std::find(std::begin(kCrocStates), std::end(kCrocStates), next) == std::end(kCrocStates)) {
        form_leave_settings();
    }
    // Done for every next state, because the walk leaves mode 2 behind.
    player_anim_duration_mode_set(1);
}

void croc_shoes_update(void) {
    const float before = timer_slot_initial(kShoeTimer);
    const float left = timer_slot_remaining(kShoeTimer);
    player_countdown_tick(before, left);
    // In state 23 the flag is left set, so the countdown starts on the first update outside that
    // state. Clearing it makes one flag start one countdown.
    if (player_flag_test(kShoeFlag) && movestate_current() != kShoeState) {
        player_flag_clear(kShoeFlag);
        timer_slot_start(kShoeTimer, player_trot_pad_value_get());
        music_track_play_default(138);
        player_ripsy_turbos_set(1);
    }
    // Asks the timer again instead of using the values read at the top, which were taken before a
    // possible start.
    if (timer_slot_running(kShoeTimer)) {
        player_trot_dust(0.0f, 30.0f);
    }
    // The last hundredth of the countdown; a frame that steps past it to 0 counts.
    if (before > 0.01f && left <= 0.01f) {
        player_ripsy_turbos_set(0);
        sfx_play_id_pitch(1003, 1.35f);
    }
}

void croc_idle_enter(void) {
    player_anim_play_loop(225, 1.0f);
    player_modes_set(1, 1, 1, 2);
    player_target_speed_set(0.0f);
    form_enter_settings();
    player_sequence_start();
}

void croc_idle_update(void) {
    croc_shoes_update();
    Facing();
    // The fallback is only a starting value: A, then B, then the stick can replace it, and
    // movestate_forced_choice has the last word.
    MoveStateId next = form_idle_fallback(kFall);
    if (player_button_pressed(kButtonA)) {
        next = kJump;
    } else if (player_button_pressed(kButtonB)) {
        next = kBite;
    } else if (player_stick_zone_get() >= 1) {
        next = kWalk;
    }
    movestate_set(movestate_forced_choice(next));
}

// Stops the sequence that the idle and walk enters start.
void croc_ground_exit(void) {
    croc_leave_form_settings();
    player_sequence_stop();
}

void croc_walk_enter(void) {
    player_anim_play_loop_from(224, 0.4f, 0.8f);
    player_modes_set(2, 1, 1, 2);
    // Uses the form's own top speed, read once on entry, so shoes that start or run out during the
    // walk do not change the map.
    player_anim_speed_map_set(30.0f, FormTopSpeed(), 0.5f, 0.3f);
    player_sequence_start();
}

void croc_walk_update(void) {
    croc_shoes_update();
    Facing();
    SpeedRule();
    transform_fx_trigger(0.1f, 4);
    transform_fx_trigger(0.6f, 3);
    // Used only when no button is pressed and the floor is near. Both conditions are needed, so
    // the form slows down before it idles.
    const MoveStateId stopped = player_stick_zone_get() == 0 && player_speed_at_most(1.0f) ? kIdle : 0;
    if (player_button_pressed(kButtonA)) {
        movestate_set(kJump);
    } else if (player_button_pressed(kButtonB)) {
        movestate_set(kBite);
    } else if (player_far_above_floor()) {
        movestate_set(kFall);
    } else {
        movestate_set(stopped);
    }
}

void croc_jump_enter(void) {
    form_anim_restart(kJumpAnim, 0.1f, 0.35f, 1.0f, ANIM_MODE_ONCE, false);
    form_jump_start(croc_target_speed(), &sJumpSound);
    sPhase = 0;
}

void croc_jump_update(void) {
    croc_shoes_update();
    SpeedRule();
    form_jump_cut_on_release(kButtonA);
    MoveStateId next = 0;
    switch (sPhase) {
        case 0:
            // The landing test comes first: a low jump goes straight to phase 2, while a long one
            // first stretches the animation over phase 1.
            if (player_landing_within(130.0f)) {
                player_anim_subrange_duration_set(0.6538f, 0.7f);
                sPhase = 2;
            } else if (player_anim_stopped()) {
                player_anim_subrange_duration_set(0.5036f, 3.0f);
                sPhase = 1;
            }
            break;
        default:
            // Gets the phase by address, so the descent from phase 1 onwards can be moved along by
            // the shared routine.
            next = form_jump_descent_step(0.6538f, kIdle, &sPhase);
            break;
    }
    if (player_landed()) {
        next = form_ground_choice(next, kJump, kWalk);
    }
    // Comes last and has no landing test, so a bite can start in mid-air and wins over a new jump
    // or a walk.
    if (player_button_pressed(kButtonB)) {
        next = kBite;
    }
    movestate_set(next);
}

void croc_jump_exit(void) {
    player_gravity_reset();
    croc_leave_form_settings();
}

void croc_fall_enter(void) {
    // Starts the jump's animation at 0.5036, the same mark the jump uses for its long descent, so
    // a fall skips the take-off.
    form_anim_restart(kJumpAnim, 0.5036f, 1.0f, 0.7f, ANIM_MODE_STOPPED, true);
    player_modes_set(1, 1, 3, 6);
    sPhase = 0;
}

void croc_fall_update(void) {
    croc_shoes_update();
    Facing();
    SpeedRule();
    if (sPhase == 0 && player_landing_within(130.0f)) {
        player_anim_subrange_set(0.6538f);
        sPhase = 1;
    } else if (sPhase == 1 && player_landed()) {
        transform_fx_stop();
        // Overrides the speed SpeedRule set earlier in this frame.
        player_target_speed_set(0.0f);
        player_anim_subrange_duration_set(1.0f, 1.0f);
        sPhase = 2;
    }
    MoveStateId next = 0;
    // A pushed stick ends the fall as soon as the form has landed; without it the landing
    // animation plays out first.
    if (player_landed() && (player_stick_zone_get() > 0 || (sPhase == 2 && player_anim_stopped()))) {
        // With the flag set, player_interrupt_4 supplies the next state in place of idle.
        next = player_flag_test(kHurtOnLandingFlag) ? player_interrupt_4() : kIdle;
    }
    movestate_set(next);
}

void croc_form_exit(void) {
    croc_leave_form_settings();
}

void croc_knockback_enter(void) {
    KnockbackStart(56);
}

void croc_knockback2_enter(void) {
    KnockbackStart(86);
}

void croc_knockback_update(void) {
    croc_shoes_update();
    // Runs before the state is chosen, so the landing step is still done on the frame that goes to
    // idle.
    form_knockback_landing(&sPhase);
    movestate_set(player_landed() ? kIdle : 0);
}

void croc_dying_enter(void) {
    form_dying_bounce_enter(286, &sDyingSpeed);
    sPhase = 0;
}

void croc_dying_update(void) {
    croc_shoes_update();
    // No state is chosen here; the shared routine gets both the speed and the phase to work on.
    form_dying_bounce_update(&sDyingSpeed, &sPhase);
}

void croc_rest_enter(void) {
    form_rest_enter(225, 1.0f);
}

void croc_rest_update(void) {
    croc_shoes_update();
    form_rest_update(kIdle);
}

void croc_rest_exit(void) {
    // Levels the tilt and leaves the lock before the form's settings are given back.
    form_tilt_level();
    firstperson_lock_leave();
    croc_leave_form_settings();
}

void croc_drone_update(void) {
    croc_shoes_update();
    drone_dispatch_update();
}

void croc_drone_exit(void) {
    drone_dispatch_exit();
    croc_leave_form_settings();
}
