// "zkblongleg": the wading boots. The companion walks on its long legs through harmful
// ground while countdown slot 2 runs; the boots come off when it runs out, when B is
// pressed standing still, or at once when the player leaves the long-leg states.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/state/timerslot.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/longleg.h"
#include "core2/zk/movestates.h"
#include "core2/zk/player_effects.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/hazard.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <algorithm>

namespace {

// Every update below builds its choice in a local next and hands it to movestate_set once at the
// end, where 0 asks for no change. Later tests overwrite earlier ones, so the order of the if
// blocks is the order of priority.
constexpr MoveStateId kStand = 1;
constexpr MoveStateId kIdle = 38;
constexpr MoveStateId kWalk = 39;
constexpr MoveStateId kJump = 40;
constexpr MoveStateId kBootsOff = 41;
constexpr MoveStateId kDive = 76;
constexpr MoveStateId kSlide = 85;

constexpr int32_t kBootsSlot = 2;
constexpr int32_t kFamilyFlag = 3;
constexpr int32_t kPadFlag = 14;
constexpr int32_t kBootsAnim = 64;
constexpr int32_t kJumpAnim = 61;
constexpr int32_t kBootsSound = 44;
constexpr float kHalfTilt = 0.5f;

// The putting-on, jump and taking-off states share this one step counter. Each of them sets it
// while entering, so a value left by another state is not carried over.
uint8_t sSubStep;
// Slot handle of the boots' sound, 0 when none is held. The putting-on and taking-off states both
// use it, and each releases it in its own exit.
uint8_t sBootsSound;
float sPadDuration;
float sJumpPhaseMark;
// Height above the floor at which the jump's descent began to steer the animation. It is stored
// together with sJumpPhaseMark, and the two form the start point of the remap in
// longleg_jump_update.
float sJumpHeightMark;
float sSlideLock;

// Running out and being cleared early both end at this one test. Pressing B therefore only has to
// clear the slot, and the switch to kBootsOff follows from here.
bool BootsOver() {
    return (timer_slot_stopped(kBootsSlot) & 1) != 0;
}

void BootsEnd() {
    timer_slot_clear(kBootsSlot);
}

// At the start of every update: the countdown's ticks, and the sound of the boots
// running out.
void BootsStep() {
    player_countdown_tick(timer_slot_initial(kBootsSlot), timer_slot_remaining(kBootsSlot));
    if ((timer_slot_in_window(kBootsSlot, 0.01f) & 1) != 0) {
        sfx_play_id_default(1003);
    }
}

void TiltHalf() {
    player_tilt_to_floor(true, kHalfTilt);
}

float HeightAboveFloor() {
    return player_pos_y() - groundprobe_floor_height();
}

// In zone 0 the speed is exactly 0; beyond it the speed starts at 80 and grows with the fraction.
// A fraction of 0.5 gives 80 + 210 = 290, and 1.0 gives 500. ShoesOffOnRequest compares the result
// with 0.0f, which works because the zero is a literal and not a computed value.
float StickSpeed() {
    return player_stick_zone_get() > 0 ? 80.0f + 420.0f * player_stick_zone_fraction_get() : 0.0f;
}

// Under water outside the map's hazard water the boots sink.
MoveStateId SinkTest(MoveStateId next) {
    // Wrapped around the final choice, this beats any other request, even kBootsOff. In hazard
    // water the choice passes through unchanged, so the boots can wade there.
    return player_is_underwater() && !player_in_hazard_water() ? kDive : next;
}

void AllocBootsSound(float pitch, float limit, float rate) {
    // An allocation that yields 0 leaves the boots silent: the ramp, play and release steps all
    // test for it, so callers need no check of their own.
    sBootsSound = sfx_slot_alloc_sound(kBootsSound, SFX_MODE_ONCE);
    if (sBootsSound != 0) {
        sfx_slot_set_pitch_ramp(sBootsSound, pitch, limit, rate);
    }
}

void ReleaseBootsSound() {
    if (sBootsSound != 0) {
        sfx_slot_release(sBootsSound);
        // Zeroing the handle makes a second release harmless and keeps a stale slot from being
        // played.
        sBootsSound = 0;
    }
}

void PlayBootsSound() {
    if (sBootsSound != 0) {
        sfx_slot_play(sBootsSound);
    }
}

// The caller passes the target speed it has just worked out, so B counts only with the stick in
// zone 0. B pressed while walking is ignored.
void ShoesOffOnRequest(float targetSpeed) {
    if (player_button_pressed(PLAYER_BUTTON_B) && targetSpeed == 0.0f) {
        BootsEnd();
    }
}

bool JumpPressedOnGround() {
    return player_button_pressed(PLAYER_BUTTON_A) && player_landed();
}

} // namespace

// longleg_exit_common uses this list to decide whether the boots stay on. A state missing from it
// ends the countdown as soon as it is entered from a long-leg state; kStand and kDive are left out
// and so trigger the full cleanup.
bool movestate_is_longleg(int32_t state) {
    switch (state) {
        case kIdle:
        case kWalk:
        case kJump:
        case kBootsOff:
        case kSlide:
        case 98:
        case 155:
            return true;
        default:
            return false;
    }
}

// The value is read only when longleg_boots_start starts the slot. It has to be set before that,
// and setting it later does not change a countdown already running.
void longleg_duration_set(float seconds) {
    sPadDuration = seconds;
}

// The idle, look and drone states repeat this on entry, which does no harm because it only sets
// fixed values. Walk and jump do not call it; they rely on the settings surviving the move between
// long-leg states. Anything added here needs its undoing in longleg_exit_common.
void longleg_setup(void) {
    player_touch_offset_height_set(1, -50.0f);
    player_stick_threshold_set(0, 0.03f);
    player_stick_threshold_set(1, 1.0f);
    player_ripsy_upper_set(1);
    player_ripsy_feet_set(1);
    player_ripsy_boots_set(1);
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
    player_flag_set(kFamilyFlag);
}

void longleg_exit_common(void) {
    // Moving between long-leg states must not end the countdown or reset the stick, tilt and model
    // settings, so everything below is skipped. The test needs the next state to be known already
    // when an exit function runs.
    if (movestate_is_longleg(movestate_next())) {
        return;
    }
    player_touch_offset_height_set(1, 0.0f);
    player_stick_thresholds_reset();
    player_ripsy_upper_set(0);
    player_ripsy_feet_set(0);
    player_ripsy_boots_set(0);
    player_model_facing_mode_set(PLAYER_MODEL_FACING_HEADING);
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
    // Leaving by a route other than kBootsOff, such as sinking into kDive, can happen with time
    // left on the slot. Clearing it here keeps the countdown from running on without the boots.
    BootsEnd();
    player_music_mode_apply(1);
    player_flag_clear(kFamilyFlag);
    player_timer_add(4, 0.5f);
    BootsStep();
}

void longleg_exit(void) {
    longleg_exit_common();
}

// Reached directly from longleg_on_enter or later from its update. The countdown starts here and
// not on entry, so time spent on the opening animation is not taken from it. The sound slot must
// have been allocated before the call.
void longleg_boots_start(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_blend_set(ctl, 0);
        anim_controller_anim_id_set(ctl, kBootsAnim);
        anim_controller_duration_set(ctl, 1.0f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start(ctl);
    }
    timer_slot_start(kBootsSlot, sPadDuration);
    player_music_mode_apply(2);
    PlayBootsSound();
    sSubStep = 1;
}

void longleg_on_enter(void) {
    // The pitch climbs from 0.8 towards 1.9 here, while taking the boots off lets it fall.
    // Allocation comes first because the trot branch below plays the sound at once.
    AllocBootsSound(0.8f, 1.9f, 1.2f);
    player_flag_clear(kPadFlag);
    // Coming from a trot state, the opening animation is skipped and step 1 begins immediately.
    // From other states animation 22 plays first, and the update starts the boots when it stops.
    if (movestate_is_trot(movestate_previous())) {
        longleg_boots_start();
    } else {
        player_anim_play_once_noblend(22, 0.5f);
        sSubStep = 0;
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    longleg_setup();
    player_sfx68_play();
}

void longleg_on_update(void) {
    BootsStep();
    TiltHalf();
    MoveStateId next = 0;
    // The else keeps the two steps in separate updates: the boots animation has just been
    // restarted when step 1 begins, so its end is not tested until the next update.
    if (sSubStep == 0 && player_anim_stopped()) {
        longleg_boots_start();
    } else if (sSubStep == 1 && player_anim_stopped()) {
        next = kIdle;
    }
    movestate_set(next);
}

void longleg_on_exit(void) {
    longleg_exit_common();
    ReleaseBootsSound();
}

void longleg_idle_enter(void) {
    player_anim_play_loop(65, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    player_model_facing_mode_set(PLAYER_MODEL_FACING_BACK);
    longleg_setup();
}

void longleg_idle_update(void) {
    BootsStep();
    TiltHalf();
    const MoveStateId look = player_first_person_requested() ? player_interrupt_2() : 0;
    if (player_button_pressed(PLAYER_BUTTON_B)) {
        BootsEnd();
    }
    MoveStateId next = look;
    // From here the priority rises: look, then walk or slide, then jump, then boots off, then
    // sinking. If A is pressed in the update in which the countdown ends, kBootsOff replaces
    // kJump.
    if (player_timer6_active()) {
        next = kSlide;
    } else if (player_stick_zone_get() > 0) {
        next = kWalk;
    }
    if (JumpPressedOnGround()) {
        next = kJump;
    }
    if (BootsOver()) {
        next = kBootsOff;
    }
    movestate_set(SinkTest(next));
}

void longleg_walk_enter(void) {
    player_anim_play_loop(66, 0.8f);
    player_modes_set(PLAYER_ANIM_DURATION_HORIZONTAL, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    // The speed limits match the range of StickSpeed, so the step cycle shortens from 1.0 at 80 to
    // 0.8 at 500.
    player_anim_speed_map_set(80.0f, 500.0f, 1.0f, 0.8f);
}

void longleg_walk_update(void) {
    BootsStep();
    TiltHalf();
    transform_fx_trigger_at(0.47f, 4);
    transform_fx_trigger_at(0.97f, 3);
    // The two step sounds lie half a cycle apart, at 0.2781 and 0.7781, with slightly different
    // pitches so the feet do not sound alike.
    if (player_anim_crossed(0.7781f)) {
        sfx_play_id_pitch_no_water(73, 0.96f);
    }
    if (player_anim_crossed(0.2781f)) {
        sfx_play_id_pitch_no_water(73, 0.88f);
    }
    const float target = StickSpeed();
    player_target_speed_set(target);
    ShoesOffOnRequest(target);
    // Letting go of the stick is not enough for idle: the walk goes on until the speed has dropped
    // to 1 or less, so the player slows down with the walk animation still running.
    MoveStateId next = player_stick_zone_get() == 0 && player_speed_at_most(1.0f) ? kIdle : 0;
    if (player_timer6_active()) {
        next = kSlide;
    }
    if (JumpPressedOnGround()) {
        next = kJump;
    }
    if (BootsOver()) {
        next = kBootsOff;
    }
    movestate_set(SinkTest(next));
}

void longleg_jump_enter(void) {
    sJumpPhaseMark = 0.14f;
    player_anim_restart_within(kJumpAnim, 1.0f, 0.14f, 0.42f, 0.134f, ANIM_MODE_ONCE);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    // With the stick centred the old heading target is kept, so a standing jump goes up facing the
    // same way.
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    player_target_speed_set(StickSpeed());
    // The horizontal velocity is set outright to the target speed, so the jump leaves at full
    // speed with no build-up.
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    // With -800 kept throughout, a rise of 400 is used up after 0.5 seconds, at about 100 units.
    // That is above the height of 70 at which the update begins the descent.
    player_velocity_y_set(400.0f);
    player_gravity_set(-800.0f);
    sfx_play_id_pitch(72, 0.9f);
    sSubStep = 0;
}

void longleg_jump_update(void) {
    BootsStep();
    player_target_speed_set(StickSpeed());
    // Letting go of A while still rising gives up the jump's own gravity for the default one. Once
    // the player is falling, a release changes nothing.
    if (player_button_released(PLAYER_BUTTON_A) != 0 && player_velocity_y_get() > 0.0f) {
        player_gravity_reset();
    }
    const float h = HeightAboveFloor();
    AnimController* ctl = player_anim_controller_get();
    MoveStateId next = 0;
    switch (sSubStep) {
        case 0:
            // The opening part of the clip is hurried when the rise is nearly spent or the floor
            // is still close, so a short hop does not leave the animation behind.
            if ((player_velocity_y_get() < 100.0f || h < 10.0f) && ctl != nullptr) {
                anim_controller_duration_set(ctl, 0.4f);
            }
            if (player_anim_stopped()) {
                player_anim_subrange_duration_set(0.5282f, 4.5f);
                sSubStep = 1;
            }
            break;
        case 1:
            // The current phase and height are stored as the start of the remap, so the pose does
            // not jump when step 2 takes over. The controller is stopped because the phase is now
            // written by hand.
            if (player_anim_phase_get() > 0.4f && h < 70.0f) {
                sJumpPhaseMark = player_anim_phase_get();
                sJumpHeightMark = h;
                if (ctl != nullptr) {
                    anim_controller_mode_set(ctl, ANIM_MODE_STOPPED);
                }
                sSubStep = 2;
            }
            break;
        case 2:
            // The descent's part of the animation follows the height above the floor.
            if (ctl != nullptr) {
                // Suppose step 1 stored a height of 69 and a phase of 0.45. At height 35 the
                // player is halfway to 1, so the phase is halfway to 0.6703, about 0.56. The clamp
                // holds the end poses if the floor drops away or comes up.
                anim_controller_phase_set(ctl, math_remap_clamped(h, sJumpHeightMark, 1.0f, sJumpPhaseMark, 0.6703f));
            }
            TiltHalf();
            if (player_landed()) {
                transform_fx_stop();
                player_anim_subrange_duration_set(1.0f, 1.3f);
                sSubStep = 3;
            }
            break;
        default:
            TiltHalf();
            // The jump looks at the countdown only in this landing step, so boots that run out in
            // mid-air come off after touching down. A new jump may cut the landing short; walking
            // has to go through kIdle.
            if (BootsOver()) {
                next = kBootsOff;
            } else if (player_button_pressed(PLAYER_BUTTON_A)) {
                next = kJump;
            } else if (player_anim_stopped()) {
                next = kIdle;
            }
            break;
    }
    movestate_set(SinkTest(next));
}

void longleg_jump_exit(void) {
    // Must come before the shared exit, which returns early between long-leg states and does not
    // touch gravity. Without it the jump's -800 would stay on in idle.
    player_gravity_reset();
    longleg_exit_common();
}

// Plays the same clip as putting the boots on, with the direction set to 0. The sound is only
// allocated here; the update plays it when the clip crosses 0.68.
void longleg_off_enter(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_blend_set(ctl, 0);
        anim_controller_direction_set(ctl, 0);
        anim_controller_anim_id_set(ctl, kBootsAnim);
        anim_controller_duration_set(ctl, 1.0f);
        anim_controller_mode_set(ctl, ANIM_MODE_ONCE);
        anim_controller_start(ctl);
    }
    sSubStep = 0;
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    player_move_mode_set(FACING_MODE_HELD);
    player_target_speed_set(0.0f);
    AllocBootsSound(1.4f, 0.4f, -1.2f);
}

// Two animations in a row, the boots clip and then number 7, before kStand. As kBootsOff counts as
// a long-leg state, the shared cleanup waits until this state is left for kStand or kDive.
void longleg_off_update(void) {
    BootsStep();
    player_tilt_to_floor_full(true);
    MoveStateId next = 0;
    if (sSubStep == 0) {
        if (player_anim_crossed(0.68f)) {
            PlayBootsSound();
        }
        if (player_anim_stopped()) {
            player_anim_play_once_noblend(7, 0.6f);
            sSubStep = 1;
        }
    } else if (player_anim_stopped()) {
        next = kStand;
    }
    movestate_set(SinkTest(next));
}

void longleg_off_exit(void) {
    ReleaseBootsSound();
    longleg_exit_common();
}

void longleg_slide_enter(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, kJumpAnim);
        // The jump clip is held still at phase 0.0865 and serves as a fixed sliding pose.
        anim_controller_mode_set(ctl, ANIM_MODE_STOPPED);
        anim_controller_start_phase_set(ctl, 0.0865f);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    // Reads the target speed left by the previous state, so it has to come before the target is
    // set to 0 below; otherwise the slide would begin from a standstill.
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_ripsy_upper_set(1);
    player_ripsy_feet_set(1);
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
    player_target_speed_set(0.0f);
    player_breath_play();
    sSlideLock = 1.0f;
}

void longleg_slide_update(void) {
    BootsStep();
    player_breath_play();
    // Clamping at 0 makes the exact comparison with 0.0f further down come true. A is thereby
    // ignored for the first second of a slide.
    sSlideLock = std::max(sSlideLock - frametime_delta(), 0.0f);
    // Idle is the default and the timer below cancels it, so the slide ends in the first update
    // without that timer. The countdown is not tested here; boots that ran out during the slide
    // are dealt with by kIdle.
    MoveStateId next = kIdle;
    if (player_timer5_active()) {
        Vec3f normal;
        groundprobe_floor_normal_get(&normal);
        float downhill = 0.0f;
        // When no yaw can be taken from the normal, the player keeps the last sliding direction.
        if (vec3f_yaw_of(&normal, &downhill)) {
            player_move_yaw_set(downhill);
        }
        TiltHalf();
        // Steeper ground slides faster: a pitch target of 20 or less gives 550, 40 gives 625, and
        // 60 or more gives 700.
        player_target_speed_set(math_remap_clamped(pitchctl_target(), 20.0f, 60.0f, 550.0f, 700.0f));
        player_side_puff();
        next = 0;
    }
    if (sSlideLock == 0.0f && player_button_pressed(PLAYER_BUTTON_A)) {
        next = kJump;
    }
    movestate_set(SinkTest(next));
}

void longleg_look_enter(void) {
    player_anim_play_loop(65, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    longleg_setup();
    player_model_facing_mode_set(PLAYER_MODEL_FACING_BACK);
    firstperson_lock_enter();
}

void longleg_look_update(void) {
    BootsStep();
    firstperson_lock_update();
    player_tilt_to_floor_full(true);
    // The look lasts as long as a lock is on top. An expired countdown does not break it off;
    // kIdle sees that on return.
    movestate_set(SinkTest(player_lock_top_kind() == 0 ? kIdle : 0));
}

void longleg_look_exit(void) {
    firstperson_lock_leave();
    longleg_exit_common();
}

void longleg_drone_enter(void) {
    longleg_setup();
    drone_dispatch_enter();
}

void longleg_drone_update(void) {
    BootsStep();
    drone_dispatch_update();
    // Tested after the dispatch, so the request for kBootsOff is made last in the update. With
    // time remaining, this function itself requests no state.
    if (BootsOver()) {
        movestate_set(kBootsOff);
    }
}

void longleg_drone_exit(void) {
    // The drone's own exit has to run in either case, while the shared one may return early when
    // the next state is a long-leg one.
    drone_dispatch_exit();
    longleg_exit_common();
}
