// "zkbflap": the flutter. The companion beats its wings while A is held to slow the
// fall, each beat slower than the one before; it lasts at most 2.5 s (player timer 0).
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/airmoves.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr MoveStateId kWalk = 2;
constexpr MoveStateId kGroundPound = 15;
constexpr MoveStateId kFall = 47;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kDive = 76;
constexpr int32_t kFlutterFlag = 18;
constexpr int32_t kFlutterTimer = 0;
constexpr int32_t kFlutterAbilityHint = 1;
constexpr float kFlutterGravity = -1100.0f;
constexpr float kBeatPhase = 0.9f;

// The wing beat's duration by the beats counted so far (5 and more: the last).
constexpr float kBeatSeconds[] = { 0.15f, 0.2f, 0.27f, 0.38f, 0.4f, 0.7f };

// 0 wind-up, 1 beats with A not yet read, 2 beats that A can end, 3 the same with the target speed
// cut, 4 falling after the release.
uint8_t sSubStep;
uint8_t sFlaps;
float sTime;
float sPreviousTime;
// 0 means no slot is held; SlotSound then does nothing and flutter_exit has nothing to release.
uint8_t sSoundSlot;

float BeatSeconds() {
    // The index is held at the last entry: 0 beats give 0.15 s, 3 give 0.38 s, and 9 are read as
    // 5, giving 0.7 s.
    return kBeatSeconds[std::min<size_t>(sFlaps, std::size(kBeatSeconds) - 1)];
}

void SetDuration(float seconds) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, seconds);
    }
}

// Restarts the flutter's sound slot on sound at pitch and volume.
void SlotSound(int32_t sound, float pitch, int32_t volume) {
    if (sSoundSlot == 0) {
        return;
    }
    // Both cues share this one slot, so a new sound cuts off the one before; pitch, volume and
    // modes are set before the play call starts it.
    sfx_slot_stop(sSoundSlot);
    sfx_slot_set_sound(sSoundSlot, sound);
    sfx_slot_set_pitch(sSoundSlot, pitch);
    sfx_slot_set_volume(sSoundSlot, volume);
    sfx_slot_set_water_mode(sSoundSlot, SFX_WATER_NONE);
    sfx_slot_set_mode(sSoundSlot, SFX_MODE_SOURCE);
    sfx_slot_play(sSoundSlot);
}

void SoundCues() {
    // Comparing the previous and the present time makes this fire on one visit: with 0.07 before
    // and 0.09 now it plays, and the next visit starts from 0.09.
    if (sPreviousTime < 0.08f && sTime >= 0.08f) {
        SlotSound(78, 1.24f, 20000);
    }
    // Tied to the animation instead, so it repeats on each beat once 0.7 s have passed.
    if (sTime > 0.7f && player_anim_crossed(0.5698f)) {
        SlotSound(71, 1.0f, 22000);
    }
}

// The time, the beats and the beat's duration (not counted before the beats start).
void FlutterStep(bool counting) {
    player_save_takeoff_pos();
    sPreviousTime = sTime;
    sTime += frametime_delta();
    if (counting) {
        // The duration is set after the count, so each completed beat already slows the one that
        // follows. The crossing that ends the wind-up is left out because counting is still false
        // then.
        if (player_anim_crossed(kBeatPhase)) {
            sFlaps++;
        }
        SetDuration(BeatSeconds());
    }
    SoundCues();
}

void EndFlutter() {
    player_gravity_terminal_reset();
    SetDuration(1.0f);
    sSubStep = 4;
}

} // namespace

void flutter_enter(void) {
    player_anim_play_once_noblend(24, 0.3f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    walk_target_speed_update();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_velocity_y_set(0.0f);
    player_gravity_set(kFlutterGravity);
    player_ripsy_upper_set(1);
    player_flag_set(kFlutterFlag);
    player_timer_set(kFlutterTimer, 2.5f);
    sSoundSlot = sfx_slot_alloc();
    player_sfx68_play();
    sFlaps = 0;
    sTime = 0.0f;
    sPreviousTime = 0.0f;
    sSubStep = 0;
}

void flutter_update(void) {
    walk_target_speed_update();
    // Once A is let go (sub-step 4) the flutter only falls.
    if (sSubStep <= 3) {
        FlutterStep(sSubStep >= 1);
    }
    MoveStateId next = 0;
    switch (sSubStep) {
        case 0:
            if (player_anim_crossed(kBeatPhase)) {
                player_anim_play_loop_noblend(23, BeatSeconds());
                player_velocity_y_set(280.0f);
                player_gravity_set(kFlutterGravity);
                player_terminal_speed_set(-399.9f);
                sSubStep = 1;
            }
            break;
        case 1:
            // A is first looked at after this point, so a quick tap still gives 0.67 s of flutter
            // unless landing, water or the ground pound ends it.
            if (sTime >= 0.67f) {
                sSubStep = 2;
            }
            break;
        case 2:
            if (sFlaps >= 4) {
                sSubStep = 3;
            }
            if (player_button_released(PLAYER_BUTTON_A) != 0) {
                EndFlutter();
            }
            break;
        case 3:
            if (player_button_released(PLAYER_BUTTON_A) != 0) {
                EndFlutter();
                player_takeoff_mode_set(2);
            } else {
                // Scales the target speed as it stands after walk_target_speed_update at the top
                // of this visit: 100 becomes 35.
                player_target_speed_set(player_target_speed_get() * 0.35f);
            }
            break;
        default:
            next = player_fall_hurts() ? kLongFall : 0;
            break;
    }
    // Stepped in every sub-step, so the 2.5 s also run on after A is released, and then lead to
    // kFall.
    const bool timeUp = player_timer_step(kFlutterTimer);
    // Landing comes before the ground pound and that before the time limit; water wins over all of
    // them, and each replaces a kLongFall from the switch.
    if (player_landed()) {
        transform_fx_stop();
        next = kWalk;
    } else if (player_button_ground_pound()) {
        next = kGroundPound;
    } else if (timeUp) {
        next = kFall;
    }
    if (player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

void flutter_exit(void) {
    ability_first_use_hint(kFlutterAbilityHint);
    player_gravity_terminal_reset();
    player_ripsy_upper_set_delayed(0, 0.2f);
    if (sSoundSlot != 0) {
        sfx_slot_release(sSoundSlot);
        // Cleared so that a released slot isn't used or released again through the old number.
        sSoundSlot = 0;
    }
}
