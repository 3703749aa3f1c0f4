// "zkwalrus": the walrus form on foot: standing (103), walking (104), jump (105),
// falling (106), hurt (108, 162), dying (109), time-out (128) and drone (149). The
// sled states live in zkwalrussled.cpp; both families share the jump sounds and one
// clean-up that runs only when the player leaves the walrus states.
#include "core1/moverequest.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/util/heading.h"
#include "core2/zv/jumpparams.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/movestates.h"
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
#include "core2/zv/playercamera.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerstate.h"

#include <algorithm>
#include <iterator>

namespace {

// Includes the sled states, so moving between foot and sled doesn't count as leaving the form. A
// new walrus state must be added here, or walrus_cleanup would undo the form's settings on the way
// into it.
constexpr MoveStateId kWalrusStates[] = { 103, 104, 105, 106, 108, 109, 125, 126, 128, 129, 130, 149, 156, 162 };
constexpr MoveStateId kStand = 103;
constexpr MoveStateId kWalk = 104;
constexpr MoveStateId kJump = 105;
constexpr MoveStateId kFall = 106;
constexpr int32_t kButtonA = 8;
constexpr int32_t kJumpAnim = 289;
constexpr int32_t kGripStatus = 4;
constexpr float kGrip = 0.15f;
constexpr float kNearFloor = 130.0f;

// Shared by jump, fall and dying, whose phases mean different things; each of their enter
// functions sets it to 0.
uint8_t sPhase;
// Kept from one jump to the next and not reset on entry. The sled's jump advances it too, through
// walrus_jump_sound_next.
uint8_t sJumpSound;
// Filled in by form_dying_toss, then lowered by walrus_dying_update after the bounce.
float sDyingSpeed;

void Tilt() {
    player_tilt_to_floor_full(false);
}

// Held for as long as the player stays in the walrus states; walrus_cleanup takes it off.
void Grip() {
    surface_grip_override_set(kGripStatus, true, kGrip);
}

void WalkSpeed() {
    player_target_speed_set(walrus_walk_speed());
}

void HurtStart(int32_t sound) {
    // Must come first: the throw and the gravity below read the parameters selected here.
    jump_params_select(motioncurve_hit_arg());
    player_anim_play_once_noblend(412, 1.0f);
    sfx_play_id_pitch(sound, 1.8f);
    form_throw_from_hit(jump_params_limit_get(), jump_params_velocity_get());
    player_modes_set(1, 1, 2, 3);
    player_gravity_set(jump_params_gravity_get());
    player_collidable_clear();
    player_eyes_close();
    Grip();
}

} // namespace

bool walrus_state_is(int32_t state) {
    return std::find(std::begin(kWalrusStates), std::end(kWalrusStates), state) != std::end(kWalrusStates);
}

// Meant for exit functions, since it decides by the state being entered. From 104 to 105 it does
// nothing; from 104 to 1 it levels the tilt, drops the form's settings and ends the grip override.
void walrus_cleanup(void) {
    if (walrus_state_is(movestate_next())) {
        return;
    }
    form_tilt_level();
    form_leave_settings();
    surface_grip_override_set(kGripStatus, false, 0.0f);
}

float walrus_walk_speed(void) {
    return form_stick_speed(400.0f);
}

void walrus_jump_sound_next(void) {
    form_jump_sound_next(&sJumpSound, 1.35f, 1.45f);
}

void walrus_stand_enter(void) {
    player_anim_play_loop(287, 4.0f);
    player_modes_set(1, 1, 1, 2);
    player_target_speed_set(0.0f);
    form_enter_settings();
    player_sequence_start();
    Grip();
}

void walrus_stand_update(void) {
    Tilt();
    MoveStateId next = 0;
    // The first match wins here, so a jump beats walking and a pushed stick beats falling. In
    // walrus_walk_update the last match wins, which again puts the jump on top.
    if (player_button_pressed(kButtonA)) {
        next = kJump;
    } else if (player_stick_zone_get() >= 1) {
        next = kWalk;
    } else if (player_first_person_requested()) {
        next = player_interrupt_2();
    } else if (player_far_above_floor()) {
        next = kFall;
    }
    movestate_set(next);
}

void walrus_ground_exit(void) {
    walrus_cleanup();
    player_sequence_stop();
}

void walrus_walk_enter(void) {
    player_anim_play_loop(288, 0.8f);
    player_modes_set(2, 1, 1, 2);
    // The cycle shortens from 0.6 at speed 30 to 0.4 at speed 400, the same 400 that
    // walrus_walk_speed passes on.
    player_anim_speed_map_set(30.0f, 400.0f, 0.6f, 0.4f);
    player_sequence_start();
    Grip();
}

void walrus_walk_update(void) {
    Tilt();
    WalkSpeed();
    transform_fx_trigger(0.3f, 4);
    MoveStateId next = 0;
    // Both conditions are needed: with the stick released, the walk goes on until the player has
    // almost stopped.
    if (player_stick_zone_get() == 0 && player_speed_at_most(1.0f)) {
        next = kStand;
    }
    if (player_far_above_floor()) {
        next = kFall;
    }
    if (player_button_pressed(kButtonA)) {
        next = kJump;
    }
    movestate_set(next);
}

void walrus_jump_enter(void) {
    // Plays just the take-off, up to 0.514; walrus_jump_update extends the range as the jump goes
    // on.
    form_anim_restart(kJumpAnim, 0.0f, 0.514f, 1.0f, ANIM_MODE_ONCE, false);
    form_jump_start(walrus_walk_speed(), &sJumpSound);
    Grip();
    sPhase = 0;
}

void walrus_jump_update(void) {
    WalkSpeed();
    form_jump_cut_on_release(kButtonA);
    MoveStateId next = 0;
    switch (sPhase) {
        case 0:
            // The velocity test matters at take-off, when the floor is still within 130: without
            // it the landing part would start at once. A short hop can go from here straight to
            // phase 2, without the slow stretch of phase 1.
            if (player_velocity_y_get() <= 0.0f && player_landing_within(kNearFloor)) {
                player_anim_subrange_duration_set(0.8501f, 0.7f);
                sPhase = 2;
            } else if (player_anim_stopped()) {
                player_anim_subrange_duration_set(0.6734f, 3.0f);
                sPhase = 1;
            }
            break;
        default:
            // Handles phases 1 and 2, and gets the address of sPhase so that it can move the phase
            // on.
            next = form_jump_descent_step(0.8501f, kStand, &sPhase);
            break;
    }
    if (player_landed()) {
        // Runs after the phase step and takes its result, so touching the ground has the last
        // word.
        next = form_ground_choice(next, kJump, kWalk);
    }
    movestate_set(next);
}

void walrus_jump_exit(void) {
    player_gravity_reset();
    walrus_cleanup();
}

void walrus_fall_enter(void) {
    form_anim_restart(kJumpAnim, 0.662f, 1.0f, 0.7f, ANIM_MODE_STOPPED, true);
    player_modes_set(1, 1, 3, 6);
    Grip();
    sPhase = 0;
}

void walrus_fall_update(void) {
    Tilt();
    WalkSpeed();
    // There is no movestate_set in this function: the helper gets the landing state and the phase,
    // and the choice is left to it.
    form_fall_settle_update(kNearFloor, 0.8501f, 1.0f, kStand, &sPhase);
}

void walrus_form_exit(void) {
    walrus_cleanup();
}

void walrus_hurt_enter(void) {
    HurtStart(56);
}

void walrus_knockback_enter(void) {
    HurtStart(86);
}

void walrus_hurt_update(void) {
    // The eyes open halfway through the animation. walrus_hurt_exit opens them as well, for a
    // landing that comes before that point.
    if (player_anim_crossed(0.5f)) {
        player_eyes_open();
    }
    movestate_set(player_landed() ? kStand : 0);
}

void walrus_hurt_exit(void) {
    // Undoes what HurtStart set: the gravity, the cleared collision and the closed eyes.
    player_gravity_reset();
    player_collidable_set();
    player_eyes_open();
    walrus_cleanup();
}

void walrus_dying_enter(void) {
    form_anim_restart(413, 0.0f, 0.4454f, 2.2f, ANIM_MODE_ONCE, false);
    form_dying_toss(420.0f, &sDyingSpeed);
    player_timer_set(0, 1.5f);
    Grip();
    sPhase = 0;
}

// Phase 0 lasts until the first landing, which starts a bounce at 400 and the rest of the
// animation. Phase 2 lets one frame pass, and phase 3 brakes: a speed of 100 is gone after 10
// frames.
void walrus_dying_update(void) {
    player_target_speed_set(sDyingSpeed);
    Tilt();
    if (sPhase == 0) {
        if (player_landed()) {
            player_anim_subrange_set(1.0f);
            form_death_thuds(57);
            player_velocity_y_set(400.0f);
            sPhase = 2;
        }
    } else if (sPhase == 2) {
        sPhase = 3;
    } else {
        // Slows by a fixed amount each frame, whatever the frame time.
        sDyingSpeed = std::max(sDyingSpeed - 10.0f, 0.0f);
    }
    // The timer runs in every phase, so the respawn comes after 1.5 seconds even if the player
    // never lands.
    if (player_timer_step(0)) {
        player_death_respawn();
    }
    movestate_set(0);
}

void walrus_timeout_enter(void) {
    player_anim_play_once(425, 3.2f);
    player_modes_set(1, 1, 3, 7);
    player_target_speed_set(0.0f);
    player_camera_special_set(13);
    player_camera_height_set(60.0f);
    music_main_fade(0, 4000);
    music_track_play_default(60);
    player_collidable_clear();
    player_timer_set(0, 2.9f);
    // State 128 is in the sled's list too, so it uses the sled's set-up and exit pair, which skip
    // their work when the neighbouring state is also a sled state.
    walrus_sled_setup();
    player_eyes_close();
}

void walrus_timeout_update(void) {
    // Worked out anew each frame, so the player keeps facing 35 degrees off the camera even if the
    // camera moves.
    heading_set_target(player_yaw_to_camera() + 35.0f);
    Tilt();
    if (player_timer_step(0)) {
        player_void_out();
    }
    movestate_set(0);
}

void walrus_timeout_exit(void) {
    player_camera_release();
    music_stop_all();
    player_eyes_open();
    walrus_sled_exit();
}

void walrus_drone_enter(void) {
    Grip();
    drone_dispatch_enter();
}

void walrus_drone_exit(void) {
    drone_dispatch_exit();
    walrus_cleanup();
}
