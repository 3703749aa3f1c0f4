// "zkpumpkin": the pumpkin form's idle (72), walk (73), jump (74), fall (75),
// knock-back (77, 160), dying (78), drain (64), rest (143) and drone (147) states. In
// the drain state the pumpkin spins faster and faster while it shrinks and sinks into
// the point that drew it in.
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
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
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerstate.h"

#include <algorithm>
#include <iterator>

namespace {

// The pumpkin's states pair the shared form_ helpers with this form's own animations, speeds and
// landing distances. An update that has chosen a state hands it to movestate_set, where 0 asks for
// no change. States that play out in steps keep the current step in sPhase, so their enter
// functions must zero it before the first update reads it. Exits that go through
// pumpkin_leave_form_settings look at the state coming next: a move within the list below keeps
// the form's settings, a move out of it drops them.
constexpr MoveStateId kPumpkinStates[] = { 72, 73, 74, 75, 77, 78, 143, 147 };
constexpr MoveStateId kIdle = 72;
constexpr MoveStateId kWalk = 73;
constexpr MoveStateId kJump = 74;
constexpr MoveStateId kFall = 75;
constexpr int32_t kButtonA = 8;
constexpr int32_t kIdleAnim = 160;
constexpr int32_t kJumpAnim = 161;
constexpr float kTopSpeed = 500.0f;
constexpr float kDrainTime = 2.3f;

// One step counter serves jump, fall, both knock-backs and dying. The value means something
// different in each of them, so none may rely on what the previous state left here.
uint8_t sPhase;
uint8_t sJumpSound;
float sDyingSpeed;
// Set once when the drain starts and not changed afterwards; the sinking is measured from it each
// time.
Vec3f sDrainPoint;

void SpeedRule() {
    player_target_speed_set(form_stick_speed(kTopSpeed));
}

// Call this from an exit only, once the next state is known, because the choice rests on
// movestate_next.
void pumpkin_leave_form_settings() {
    const MoveStateId next = movestate_next();
    if (std::find(std::begin(kPumpkinStates), std::end(kPumpkinStates), next) == std::end(kPumpkinStates)) {
        form_leave_settings();
    }
    // Done whichever state follows: walking sets this mode to 2, and the other states expect 1.
    player_anim_duration_mode_set(1);
}

// Where t lies between 0 and the drain time, mapped onto [from, to].
float DrainRemap(float t, float from, float to) {
    // The clamp holds the end value once the time has run out. Halfway, at t = 1.15, f is 0.5, so
    // a range of 1.0 to 0.3 gives 0.65.
    const float f = std::clamp(t / kDrainTime, 0.0f, 1.0f);
    return from + (to - from) * f;
}

// Both knock-backs differ only in the sound they pass here; they share one update and one exit.
void KnockbackStart(int32_t sound) {
    form_knockback_start(566, 0.45f, 1.3f, sound);
    sPhase = 0;
}

} // namespace

void pumpkin_idle_enter(void) {
    player_anim_play_loop_noblend(kIdleAnim, 0.8f);
    player_modes_set(1, 1, 1, 2);
    player_target_speed_set(0.0f);
    form_enter_settings();
    player_sequence_start();
}

void pumpkin_idle_update(void) {
    movestate_set(form_ground_choice(form_idle_fallback(kFall), kJump, kWalk));
}

void pumpkin_ground_exit(void) {
    pumpkin_leave_form_settings();
    player_sequence_stop();
}

// Walking loops the same animation as idling. What sets it apart is duration mode 2 together with
// the speed map, which ties the playback to the player's speed up to kTopSpeed.
void pumpkin_walk_enter(void) {
    form_anim_restart(kIdleAnim, 0.0f, 1.0f, 0.8f, ANIM_MODE_LOOP, true);
    player_modes_set(2, 1, 1, 2);
    player_anim_speed_map_set(30.0f, kTopSpeed, 0.44f, 0.2f);
    player_sequence_start();
}

void pumpkin_walk_update(void) {
    SpeedRule();
    transform_fx_trigger(0.3f, 4);
    // Both conditions are needed: with the stick released the player may still be coasting, and
    // going idle then would zero the target speed too early.
    const MoveStateId stopped = player_stick_zone_get() == 0 && player_speed_at_most(1.0f) ? kIdle : 0;
    // The button is tested before the drop, so a press in the very frame the player runs off an
    // edge still jumps.
    if (player_button_pressed(kButtonA)) {
        movestate_set(kJump);
    } else if (player_far_above_floor()) {
        movestate_set(kFall);
    } else {
        movestate_set(stopped);
    }
}

void pumpkin_jump_enter(void) {
    form_anim_restart(kJumpAnim, 0.0f, 0.3941f, 1.2f, ANIM_MODE_ONCE, true);
    form_jump_start(form_stick_speed(kTopSpeed), &sJumpSound);
    sPhase = 0;
}

// Steps: 0 rising, 1 falling, 2 close to the ground, 3 landed and playing the animation out. The
// stick keeps steering the speed throughout, and the A button is watched so that letting go can
// cut the jump.
void pumpkin_jump_update(void) {
    SpeedRule();
    form_jump_cut_on_release(kButtonA);
    MoveStateId next = 0;
    switch (sPhase) {
        case 0:
            // Nothing happens while the player still rises. A low jump may already be within 130
            // of landing when it turns downward, so it goes straight to step 2 and skips the
            // falling pose.
            if (player_velocity_y_get() < 0.0f) {
                if (player_landing_within(130.0f)) {
                    player_eyes_close();
                    player_anim_subrange_duration_set(0.8059f, 0.7f);
                    sPhase = 2;
                } else {
                    player_anim_subrange_set(0.662f);
                    sPhase = 1;
                }
            }
            break;
        case 1:
            if (player_landing_within(130.0f)) {
                player_eyes_close();
                player_anim_subrange_set(0.8059f);
                sPhase = 2;
            }
            break;
        case 2:
            if (player_landed()) {
                transform_fx_stop();
                player_anim_subrange_duration_set(1.0f, 1.2f);
                sPhase = 3;
            }
            break;
        default:
            if (player_anim_stopped()) {
                player_eyes_open();
                player_target_speed_set(0.0f);
                next = kIdle;
            }
            break;
    }
    // Tested outside the switch so that a new jump or a walk can begin as soon as the player is
    // down, without waiting for the landing animation to finish.
    if (player_landed()) {
        next = form_ground_choice(next, kJump, kWalk);
    }
    movestate_set(next);
}

// A jump can be left in any step, for instance with the eyes still closed from step 2, so the exit
// restores eyes and gravity itself.
void pumpkin_jump_exit(void) {
    player_eyes_open();
    player_gravity_reset();
    pumpkin_leave_form_settings();
}

// The fall starts the jump animation at 0.662, the point where a long jump holds its falling pose,
// and its update uses the jump's landing distance of 130 and landing point of 0.8059.
void pumpkin_fall_enter(void) {
    form_anim_restart(kJumpAnim, 0.662f, 1.0f, 0.7f, ANIM_MODE_STOPPED, true);
    player_modes_set(1, 1, 3, 6);
    sPhase = 0;
}

void pumpkin_fall_update(void) {
    form_fall_settle_update(130.0f, 0.8059f, 1.2f, kIdle, &sPhase);
}

void pumpkin_form_exit(void) {
    pumpkin_leave_form_settings();
}

void pumpkin_knockback_enter(void) {
    KnockbackStart(56);
}

void pumpkin_knockback2_enter(void) {
    KnockbackStart(86);
}

void pumpkin_knockback_update(void) {
    if (player_anim_crossed(0.61f)) {
        player_eyes_open();
    }
    MoveStateId next = 0;
    // Near the ground the rest of the animation is played over half a second, and only when it has
    // stopped does the state give way to idle. The step keeps the landing from being started again
    // every frame.
    if (sPhase == 0 && player_landing_within(90.0f)) {
        player_anim_subrange_duration_set(1.0f, 0.5f);
        transform_fx_stop();
        sPhase = 1;
    } else if (sPhase == 1 && player_anim_stopped()) {
        next = kIdle;
    }
    movestate_set(next);
}

void pumpkin_knockback_exit(void) {
    form_knockback_end();
    pumpkin_leave_form_settings();
}

void pumpkin_dying_enter(void) {
    form_anim_restart(392, 0.0f, 0.1439f, 3.5f, ANIM_MODE_ONCE, false);
    form_dying_toss(510.0f, &sDyingSpeed);
    player_timer_set(1, 2.9f);
    sPhase = 0;
}

// Steps: 0 thrown, 1 about to hit the ground, 2 lying after the first impact, 3 bounced up, 4
// about to hit again, 5 at rest. The speed is set again on each update from sDyingSpeed, which
// form_dying_toss filled in.
void pumpkin_dying_update(void) {
    player_target_speed_set(sDyingSpeed);
    player_tilt_to_floor_full(false);
    if (sPhase >= 3) {
        // Slows by a fixed amount each frame, whatever the frame time.
        sDyingSpeed = std::max(sDyingSpeed - 10.0f, 0.0f);
    }
    switch (sPhase) {
        case 0:
            if (player_landing_within(90.0f)) {
                player_anim_subrange_set(0.1571f);
                sPhase = 1;
            }
            break;
        case 1:
            if (player_landed()) {
                transform_fx_stop();
                form_death_thuds(57);
                player_anim_subrange_duration_set(0.2f, 2.9f);
                sPhase = 2;
            }
            break;
        case 2:
            if (player_anim_stopped()) {
                // The bounce: an upward speed of 400 lifts the player off again. From the next
                // update on the forward speed fades, so a speed of 200 is gone after 20 updates.
                player_velocity_y_set(400.0f);
                player_anim_subrange_set(0.355f);
                sPhase = 3;
            }
            break;
        case 3:
            if (player_landing_within(90.0f)) {
                player_anim_subrange_set(0.36f);
                sPhase = 4;
            }
            break;
        case 4:
            if (player_landed()) {
                transform_fx_stop();
                form_death_thuds(57);
                player_anim_subrange_set(1.0f);
                sPhase = 5;
            }
            break;
        default:
            break;
    }
    // The respawn hangs on the 2.9 second timer from the enter function and not on the steps, so
    // it comes even if the body never lands.
    if (player_timer_step(1)) {
        player_death_respawn();
    }
    // The state never picks a successor of its own; leaving it is up to the respawn.
    movestate_set(0);
}

void pumpkin_dying_exit(void) {
    pumpkin_leave_form_settings();
    player_gravity_reset();
    form_tilt_level();
    player_eyes_open();
    player_camera_release();
}

void pumpkin_drain_enter(void) {
    // The point the interrupt came with (player_interrupt_with_point).
    motioncurve_hit_origin_get(&sDrainPoint);
    // The player is put at the point at once, and the update then moves it down from there.
    player_offset_to(&sDrainPoint);
    player_anim_play_loop_noblend(kIdleAnim, 0.8f);
    player_modes_set(1, 1, 2, 7);
    groundprobe_set_mode(6);
    // Timer 0 counts up here, unlike the dying timer, so it has to start from zero.
    player_timer_set(0, 0.0f);
}

void pumpkin_drain_update(void) {
    player_timer_count_up(0);
    const float t = player_timer_get(0);
    // The turn is added to the current target, so the remapped value is a turning rate per update:
    // none at first, 22.5 degrees halfway and 45 at the end, a full turn every eight updates.
    heading_set_target(heading_target() + DrainRemap(t, 0.0f, 45.0f));
    heading_snap_to_target();
    player_model_scale_set(DrainRemap(t, 1.0f, 0.3f));
    // The depth is taken from the fixed point and does not add up. It reaches 50 at 2.3 seconds
    // and stays there.
    const Vec3f sunk = { sDrainPoint.x, sDrainPoint.y - DrainRemap(t, 0.0f, 50.0f), sDrainPoint.z };
    player_offset_to(&sunk);
    movestate_set(0);
}

void pumpkin_drain_exit(void) {
    // Probe mode and model scale outlive the state, so both must be put back here or the next
    // state would run with a shrunken player.
    groundprobe_set_mode(1);
    player_model_scale_set(1.0f);
}

void pumpkin_rest_enter(void) {
    form_rest_enter(kIdleAnim, 0.8f);
}

void pumpkin_rest_update(void) {
    player_face_lock_point();
    firstperson_lock_update();
    // The state lasts exactly as long as some lock is in force; the top lock's kind is 0 when
    // there is none.
    movestate_set(player_lock_top_kind() == 0 ? kIdle : 0);
}

void pumpkin_rest_exit(void) {
    firstperson_lock_leave();
    pumpkin_leave_form_settings();
}

void pumpkin_drone_exit(void) {
    drone_dispatch_exit();
    pumpkin_leave_form_settings();
}
