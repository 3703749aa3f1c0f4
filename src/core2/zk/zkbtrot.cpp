// "zkbtrot": the trot. The companion carries the player: quicker, with a higher jump,
// the model turned to face away from the heading, and, while countdown slot 3 runs
// (the running shoes of a pad), a much higher top speed with dust. Moving between trot
// states keeps all of it; the first state outside the trot puts it back.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_motioncurve.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/util/heading.h"
#include "core2/zv/jumpparams.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/state/timerslot.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/player_effects.h"
#include "core2/zk/statechoice.h"
#include "core2/zk/trot.h"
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
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <algorithm>

namespace {

// Drives the trot states through three shared steps: trot_setup puts the trot in place,
// trot_exit_common removes it, and trot_shoes_step keeps the shoes' countdown, look and music up
// to date. The updates build the next state as a chain in which a later test overwrites an earlier
// one, so the order of the tests is the order of priority. Jump and fall share LandingSteps and
// its counter, which both reset on entry. One speed table feeds the movement and the animation, so
// the legs keep pace when the shoes or flag 19 change the top speed.
constexpr MoveStateId kStand = 1;
constexpr MoveStateId kJump = 8;
constexpr MoveStateId kAirAttack = 17;
constexpr MoveStateId kStart = 20;
constexpr MoveStateId kIdle = 21;
constexpr MoveStateId kMove = 22;
constexpr MoveStateId kEnd = 23;
constexpr MoveStateId kTakeOff = 35;
constexpr MoveStateId kSurfaceSwim = 45;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kSlide = 69;
constexpr MoveStateId kDive = 76;
constexpr MoveStateId kMapExit = MOVESTATE_INERT;
constexpr MoveStateId kFall = 113;

constexpr int32_t kShoesSlot = 3;
constexpr int32_t kFlightPadFlag = 1;
constexpr int32_t kTrotFlag = 3;
constexpr int32_t kFallChosenFlag = 15;
constexpr int32_t kShoesPadFlag = 16;
constexpr int32_t kHarmfulGroundFlag = 19;
constexpr int32_t kQuietShoesFlag = 20;
constexpr int32_t kSlipperyGripSlot = 4;
constexpr float kSlipperyGrip = 0.24f;

constexpr int32_t kMoveAnim = 21;
constexpr int32_t kShoesMoveAnim = 68;
constexpr int32_t kJumpAnim = 39;
constexpr float kMoveAnimSeconds = 0.53f;
constexpr float kJumpLaunch = 693.5f;
constexpr float kJumpGravity = -1200.0f;
constexpr float kAirborneHeight = 60.0f;
constexpr float kBreathSpeed = 220.0f;

// One column of the speed table: the target speed at the zone fractions 0 and 1 and
// the animation's duration at the slowest and at the top speed.
struct TrotSpeeds {
    float low, high, slowest, fastest;
};
constexpr TrotSpeeds kNormalSpeeds = { 30.0f, 700.0f, 0.56f, 0.34f };
constexpr TrotSpeeds kShoesSpeeds = { 80.0f, 1000.0f, 0.51f, 0.29f };
constexpr float kHarmfulTop = 300.0f;
constexpr float kHarmfulSlowest = 0.8f;
constexpr float kHarmfulFastest = 0.7f;

// The jump spends value 0 on its take-off and passes LandingSteps the counter less one, while the
// fall passes it unchanged. The same value therefore means different steps in the two states.
uint8_t sSubStep;
// Time in seconds before the slide accepts a jump; counts down to exactly 0.
float sSlideLock;

bool ShoesOn() {
    return timer_slot_running(kShoesSlot) != 0;
}

// Player flag 19 (harmful ground) slows the top speed and the legs whatever the shoes.
TrotSpeeds Speeds() {
    TrotSpeeds speeds = ShoesOn() ? kShoesSpeeds : kNormalSpeeds;
    // Replaces only the top speed and both durations, so the low end still comes from the shoes.
    // Half a stick fraction gives 365 normally, 540 with the shoes, and 165 on harmful ground
    // without them.
    if (player_flag_test(kHarmfulGroundFlag)) {
        speeds.high = kHarmfulTop;
        speeds.slowest = kHarmfulSlowest;
        speeds.fastest = kHarmfulFastest;
    }
    return speeds;
}

float HeightAboveFloor() {
    return player_pos_y() - groundprobe_floor_height();
}

void Tilt() {
    player_tilt_to_floor_full(true);
}

void ShoePuff() {
    if (ShoesOn()) {
        player_trot_dust(10.0f, 50.0f);
    }
}

void BreathAboveWalkSpeed() {
    // Exactly 220 still counts as walking speed, and it is the wanted speed that is tested, not
    // the actual one.
    if (player_target_speed_get() > kBreathSpeed) {
        player_breath_play();
    }
}

// Button 9 while standing still with the shoes on takes them off at once.
void ShoesOffOnRequest() {
    if (player_button_pressed(PLAYER_BUTTON_B) && ShoesOn() && player_target_speed_get() == 0.0f) {
        timer_slot_clear(kShoesSlot);
    }
}

bool TrotReleased() {
    // While the shoes run, Z can be let go without ending the trot; once the countdown is over the
    // button counts again.
    return !ShoesOn() && player_button_released(PLAYER_BUTTON_Z) != 0;
}

// Step 4 of the choice: the jump button starts the flight from a pad or the trot jump.
MoveStateId JumpRequest(MoveStateId d) {
    // Flag 15 blocks the jump entirely, even on a flight pad. Otherwise flag 1 decides between the
    // take-off, 35, and the trot jump, 8.
    if (player_button_pressed(PLAYER_BUTTON_A) && !player_flag_test(kFallChosenFlag)) {
        return player_flag_test(kFlightPadFlag) ? kTakeOff : kJump;
    }
    return d;
}

MoveStateId WaterOrSlide(MoveStateId d) {
    // Water beats the slide, and both beat whatever was chosen before, so this has to be the
    // outermost step of a choice.
    if (player_is_underwater()) {
        return kSurfaceSwim;
    }
    return player_timer6_active() ? kSlide : d;
}

// Restarts the controller on the jump animation at phase start in the mode.
void RestartJumpAnim(float start, int32_t mode, float end) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    anim_controller_reset(ctl);
    anim_controller_anim_id_set(ctl, kJumpAnim);
    anim_controller_duration_set(ctl, 1.4f);
    anim_controller_start_phase_set(ctl, start);
    anim_controller_range_set(ctl, 0.0f, end);
    anim_controller_mode_set(ctl, mode);
    anim_controller_start(ctl);
}

// The heading target from the stick when it is pushed, and the move along it.
void AimAlongHeading() {
    // A centred stick keeps the old heading target instead of turning the player to the yaw of a
    // stick that is not pushed.
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    trot_target_speed_update();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
}

// The landing steps the jump and the fall share, from the approach of the floor on:
// 0 near the floor, 1 touch-down, 2 and 3 the recovery, 4 standing once it ends.
MoveStateId LandingSteps(uint8_t step) {
    switch (step) {
        case 0:
            // The legs reach for the ground within 140 of it, before contact, so that the
            // touch-down pose is ready when the player lands.
            if (player_landing_within(140.0f)) {
                player_anim_subrange_duration_set(0.7328f, 1.4f);
                sSubStep++;
            }
            break;
        case 1:
            Tilt();
            if (player_landed()) {
                transform_fx_stop();
                player_anim_subrange_duration_set(0.8798f, 0.9f);
                // In the air the facing mode only allowed turning; from the touch-down on the
                // stick decides it again.
                player_move_mode_set(FACING_MODE_STICK);
                sSubStep++;
                BreathAboveWalkSpeed();
                player_side_puff();
            }
            break;
        case 2:
        case 3:
            BreathAboveWalkSpeed();
            Tilt();
            if (player_anim_stopped()) {
                if (step == 2) {
                    player_anim_subrange_duration_set(0.8898f, 2.0f);
                } else {
                    player_anim_subrange_duration_set(1.0f, 1.2f);
                }
                sSubStep++;
            }
            player_side_puff();
            break;
        default:
            BreathAboveWalkSpeed();
            Tilt();
            return player_anim_stopped() ? kIdle : 0;
    }
    return 0;
}

// What a landed jump or fall turns into when the buttons or the slope say so.
MoveStateId LandedReplacements(MoveStateId next) {
    if (!player_landed()) {
        return next;
    }
    // A press of A on landing starts the next jump without waiting for the recovery steps. The
    // slide is tested after it and wins over both the jump and the state passed in.
    if (player_button_pressed(PLAYER_BUTTON_A) && !player_flag_test(kFallChosenFlag)) {
        next = trot_jump_choice(next);
    }
    return player_timer6_active() ? kSlide : next;
}

void AirSteer() {
    // Flag 15 takes away air control by asking for speed 0; otherwise the stick sets the wanted
    // speed as on the ground.
    if (player_flag_test(kFallChosenFlag)) {
        player_target_speed_set(0.0f);
    } else {
        trot_target_speed_update();
    }
}

} // namespace

// Membership decides whether trot_exit_common does anything. The air attack, 17, the take-off, 35,
// and the long fall, 61, are absent, so a trot jump that turns into one of them ends the trot and
// the shoes, while slide, 69, and fall, 113, keep both.
bool movestate_is_trot(int32_t state) {
    switch (state) {
        case kJump:
        case kStart:
        case kIdle:
        case kMove:
        case kEnd:
        case kSlide:
        case kFall:
        case 121:
        case 123:
        case 154:
            return true;
        default:
            return false;
    }
}

// Safe to repeat between trot states, as it only sets fixed values. It leaves the shoes alone, so
// a running countdown survives each new state.
void trot_setup(void) {
    player_stick_threshold_set(0, 0.03f);
    player_stick_threshold_set(1, 1.0f);
    player_ripsy_upper_set(1);
    player_ripsy_feet_set(1);
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
    player_flag_set(kTrotFlag);
    surface_grip_override_set(kSlipperyGripSlot, true, kSlipperyGrip);
    player_model_facing_mode_set(PLAYER_MODEL_FACING_BACK);
}

void trot_exit_common(void) {
    const MoveStateId next = movestate_next();
    // Depends on the next state being known already, so it has to be called from an exit function.
    if (movestate_is_trot(next)) {
        return;
    }
    player_model_facing_mode_set(PLAYER_MODEL_FACING_HEADING);
    player_stick_thresholds_reset();
    player_ripsy_upper_set(0);
    player_ripsy_feet_set(0);
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
    player_flag_clear(kTrotFlag);
    // The map exit keeps the shoes: the stored timer carries them to the next map.
    if (next != kMapExit) {
        timer_slot_start(kShoesSlot, 0.0f);
    }
    // Must follow the emptied timer slot: it then finds the shoes off, hides the turbos and puts
    // the music back. Called earlier it would still see them running.
    trot_shoes_step();
    // The move state ties the animation's duration to the speed; the state that follows must not
    // inherit that.
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    surface_grip_override_set(kSlipperyGripSlot, false, 0.0f);
}

void trot_exit(void) {
    trot_exit_common();
}

void trot_shoes_step(void) {
    player_countdown_tick(timer_slot_initial(kShoesSlot), timer_slot_remaining(kShoesSlot));
    // A pad touched during the end state does not start the shoes. The flag stays set in that
    // case, because it is cleared only together with the start of the timer.
    if (player_flag_test(kShoesPadFlag) && movestate_current() != kEnd) {
        player_flag_clear(kShoesPadFlag);
        timer_slot_start(kShoesSlot, player_trot_pad_value_get());
        player_music_mode_apply(4);
    }
    if (ShoesOn()) {
        player_ripsy_turbos_set(1);
    } else if (player_ripsy_turbos_shown()) {
        player_ripsy_turbos_set(0);
        if (!player_flag_test(kQuietShoesFlag)) {
            sfx_play_id_default(1003);
        }
        player_music_mode_apply(1);
    }
}

void trot_target_speed_update(void) {
    // Zone 0 must give 0 and not the low end of the table, which would leave the player creeping
    // at 30 or 80 with the stick at rest.
    if (player_stick_zone_get() == 0) {
        player_target_speed_set(0.0f);
        return;
    }
    const TrotSpeeds speeds = Speeds();
    player_target_speed_set(math_lerp(player_stick_zone_fraction_get(), speeds.low, speeds.high));
}

void trot_anim_speed_apply(void) {
    const TrotSpeeds speeds = Speeds();
    // Maps the horizontal speed to a duration: without the shoes a loop takes 0.56 at speed 30 and
    // 0.34 at 700.
    player_anim_speed_map_set(speeds.low, speeds.high, speeds.slowest, speeds.fastest);
    float scale = 1.0f;
    if (player_state_bit4()) {
        const float target = player_target_speed_get();
        const float speed = player_horizontal_speed();
        // A target of 0 cannot get past this test, as a horizontal speed is not negative, so the
        // division below has a divisor above 0. At 350 of a wanted 700 the scale is 0.75, which
        // makes the legs run ahead of the body while it gathers speed.
        if (speed < target) {
            scale = std::clamp(0.6f + 0.3f * (speed / target), 0.6f, 0.9f);
        }
    }
    player_anim_duration_scale_set(scale);
}

// Each test overwrites the one before, so from weakest to strongest the order is stick or first
// person, fall, release of Z, jump, slide, water. With nothing to report the caller's d comes
// back.
int32_t trot_choice(int32_t d) {
    MoveStateId next;
    if (player_first_person_requested()) {
        next = player_interrupt_2();
    } else {
        next = player_stick_zone_get() > 0 ? kMove : d;
    }
    if (HeightAboveFloor() > kAirborneHeight) {
        next = kFall;
    }
    if (TrotReleased()) {
        next = kEnd;
    }
    return WaterOrSlide(JumpRequest(next));
}

// Repeats the flag 15 test because the slide calls it directly; in that case the caller's own
// choice is returned unchanged.
int32_t trot_jump_choice(int32_t d) {
    if (player_flag_test(kFallChosenFlag)) {
        return d;
    }
    return player_flag_test(kFlightPadFlag) ? kTakeOff : kJump;
}

void trot_start_enter(void) {
    player_anim_play_once_noblend(22, 1.0f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    trot_setup();
    player_sfx68_play();
    // Switched on again by the first update, and by the exit function in case the state is left
    // before any update ran.
    player_button_mask_set(0, false);
}

void trot_start_update(void) {
    player_button_mask_set(0, true);
    Tilt();
    const MoveStateId d = player_anim_stopped() ? kIdle : 0;
    // The first half of the animation cannot be interrupted; after phase 0.5 the full choice
    // applies, with the idle state as the default once the animation has stopped.
    movestate_set(player_anim_phase_get() > 0.5f ? trot_choice(d) : d);
}

void trot_start_exit(void) {
    player_button_mask_set(0, true);
    trot_exit_common();
}

void trot_idle_enter(void) {
    player_anim_play_loop(38, 1.2f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    trot_setup();
}

void trot_idle_update(void) {
    // Comes before trot_shoes_step so that shoes taken off now also lose their look, sound and
    // music in this same update.
    ShoesOffOnRequest();
    trot_shoes_step();
    ShoePuff();
    Tilt();
    movestate_set(movestate_forced_choice(trot_choice(0)));
}

void trot_move_enter(void) {
    player_anim_play_loop(ShoesOn() ? kShoesMoveAnim : kMoveAnim, kMoveAnimSeconds);
    player_modes_set(PLAYER_ANIM_DURATION_HORIZONTAL, HEADING_MODE_EASED, FACING_MODE_STICK, GROUND_MODE_STEER_HEADING);
    trot_setup();
    // Needed on entry because the duration follows the horizontal speed in this state, and the map
    // must fit the current shoes and ground from the first frame.
    trot_anim_speed_apply();
}

void trot_move_update(void) {
    ShoesOffOnRequest();
    trot_anim_speed_apply();
    trot_shoes_step();
    const int32_t gait = ShoesOn() ? kShoesMoveAnim : kMoveAnim;
    // When the shoes start or run out in mid-stride the gait changes at the same phase, so the
    // feet do not skip.
    if (!player_anim_is(gait)) {
        player_anim_play_loop_from(gait, kMoveAnimSeconds, player_anim_phase_get());
    }
    Tilt();
    trot_target_speed_update();
    // The two footfalls lie half a loop apart, at 0.2781 and 0.7781, each with its own pitch and
    // its own effect trigger at the same phase.
    if (player_anim_crossed(0.2781f)) {
        sfx_play_id_pitch(73, 0.96f);
    }
    transform_fx_trigger_at(0.2781f, 4);
    if (player_anim_crossed(0.7781f)) {
        sfx_play_id_pitch(73, 1.04f);
    }
    transform_fx_trigger_at(0.7781f, 3);
    if (ShoesOn()) {
        player_trot_dust(10.0f, 50.0f);
    } else if (player_anim_crossed(0.2115f) || player_anim_crossed(0.7115f)) {
        player_side_puff();
    }
    MoveStateId d = 0;
    // Letting go of the stick is not enough: the player has to slow to 1 or less first, so he runs
    // out before standing.
    if (player_stick_zone_get() == 0 && player_speed_at_most(1.0f)) {
        d = kIdle;
    }
    // Written out instead of calling trot_choice, so that a first-person request has no effect
    // while moving. The remaining order is the same.
    MoveStateId next = HeightAboveFloor() > kAirborneHeight ? kFall : d;
    if (TrotReleased()) {
        next = kEnd;
    }
    movestate_set(movestate_forced_choice(WaterOrSlide(JumpRequest(next))));
}

void trot_end_enter(void) {
    player_anim_play_once_noblend(7, 0.6f);
    player_anim_duration_mode_set(PLAYER_ANIM_DURATION_FIXED);
    // The end state does not call trot_setup; the trot's settings stay in place from the state
    // before until the exit function removes them.
    player_target_speed_set(0.0f);
}

void trot_end_update(void) {
    movestate_set(player_anim_stopped() ? kStand : 0);
}

void trot_jump_enter(void) {
    player_anim_restart_within(kJumpAnim, 1.4f, 0.2f, 0.4002f, 0.1f, ANIM_MODE_ONCE);
    trot_setup();
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    // Sets the velocity from heading and stick; the launch speed is added after it, so the upward
    // part is not overwritten.
    AimAlongHeading();
    player_velocity_y_set(kJumpLaunch);
    // A launch of 693.5 against -1200 peaks after about 0.58 seconds at a height near 200, as long
    // as this gravity lasts.
    player_gravity_set(kJumpGravity);
    sfx_play_id_default(72);
    sSubStep = 0;
}

void trot_jump_update(void) {
    trot_shoes_step();
    ShoePuff();
    AirSteer();
    // Letting go of A on the way up gives back the normal gravity, so the length of the press
    // shapes the jump. After the peak the release has no effect, and the exit function resets the
    // gravity.
    if (player_button_released(PLAYER_BUTTON_A) != 0 && player_velocity_y_get() > 0.0f) {
        player_gravity_reset();
    }
    MoveStateId d = 0;
    if (sSubStep == 0) {
        if (player_anim_stopped()) {
            // Stretches the short piece up to 0.4653 over a duration of 10, so the legs almost
            // stand still in flight until the floor is near.
            player_anim_subrange_duration_set(0.4653f, 10.0f);
            sSubStep = 1;
        }
    } else {
        const uint8_t step = static_cast<uint8_t>(sSubStep - 1);
        d = LandingSteps(step);
    }
    MoveStateId next = d;
    // In the jump, water comes before the long fall and the air attack; in the fall state the long
    // fall is tested first and water second.
    if (player_is_underwater()) {
        next = kDive;
    } else if (player_fall_hurts()) {
        next = kLongFall;
    } else if (player_button_air_attack()) {
        next = kAirAttack;
    }
    movestate_set(LandedReplacements(next));
}

void trot_jump_exit(void) {
    player_gravity_reset();
    trot_exit_common();
}

void trot_fall_enter(void) {
    // Starts at 0.4653, the phase where the jump's flight ends, so both states go into
    // LandingSteps from the same pose.
    RestartJumpAnim(0.4653f, ANIM_MODE_STOPPED, 1.0f);
    trot_setup();
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    // Unlike the jump, the fall does not take a new heading from the stick; it carries on along
    // the heading target it finds.
    player_move_yaw_set(heading_target());
    trot_target_speed_update();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    sSubStep = 0;
}

void trot_fall_update(void) {
    trot_shoes_step();
    ShoePuff();
    AirSteer();
    MoveStateId next = LandingSteps(sSubStep);
    if (player_fall_hurts()) {
        next = kLongFall;
    } else if (player_is_underwater()) {
        next = kDive;
    }
    movestate_set(LandedReplacements(next));
}

void trot_slide_enter(void) {
    RestartJumpAnim(0.069f, ANIM_MODE_STOPPED, 1.0f);
    trot_setup();
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    // Uses the wanted speed of the state before, so the run carries over into the slide; only
    // afterwards is the target set to 0.
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_target_speed_set(0.0f);
    player_breath_play();
    sSlideLock = 1.0f;
}

void trot_slide_update(void) {
    trot_shoes_step();
    ShoePuff();
    player_breath_play();
    sSlideLock = std::max(sSlideLock - frametime_delta(), 0.0f);
    // Idle is the default, so the slide ends on the first update that finds timer 6 no longer
    // active.
    MoveStateId d = kIdle;
    if (player_timer6_active()) {
        Vec3f normal;
        groundprobe_floor_normal_get(&normal);
        float downhill = 0.0f;
        // A normal that yields no yaw, as on level ground, leaves the last direction in place.
        if (vec3f_yaw_of(&normal, &downhill)) {
            player_move_yaw_set(downhill);
        }
        Tilt();
        // Steeper ground slides faster: a pitch target of 20 gives 550, 40 gives 625, and from 60
        // on it stays at 700. The tilt comes first so that the target belongs to the current
        // floor.
        player_target_speed_set(math_remap_clamped(pitchctl_target(), 20.0f, 60.0f, 550.0f, 700.0f));
        player_side_puff();
        d = 0;
    }
    MoveStateId next = player_is_underwater() ? kSurfaceSwim : d;
    // The comparison with exactly 0 holds because the countdown is clamped there. For the first
    // second of the slide, and while off the ground, A does nothing.
    if (sSlideLock == 0.0f && player_button_pressed(PLAYER_BUTTON_A) && player_landed()) {
        next = trot_jump_choice(d);
    }
    movestate_set(next);
}

void trot_look_enter(void) {
    player_anim_play_loop(38, 1.2f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_HEADING);
    player_target_speed_set(0.0f);
    trot_setup();
    player_model_facing_mode_set(PLAYER_MODEL_FACING_BACK);
    firstperson_lock_enter();
}

void trot_look_update(void) {
    firstperson_lock_update();
    trot_shoes_step();
    Tilt();
    // The look lasts as long as a lock is on top. The shoes keep counting down meanwhile, since
    // their step runs in this state too.
    movestate_set(player_lock_top_kind() == 0 ? kIdle : 0);
}

void trot_look_exit(void) {
    firstperson_lock_leave();
    trot_exit_common();
}

void trot_hurt_enter(void) {
    trot_setup();
    jump_params_select(motioncurve_hit_arg());
    player_anim_play_once_noblend(102, 1.1f);
    player_step_sound_play(1.0f);
    Vec3f origin;
    Vec3f at;
    player_hurt_origin_get(&origin);
    player_pos_get_raw(&at);
    float away = 0.0f;
    vec3f_yaw_between(&origin, &at, &away);
    // The model is shown turned away from the heading, so the heading gets the opposite of the
    // throw: with away at 90 the heading is 270 and the movement yaw 90.
    heading_set_target(away + 180.0f);
    heading_snap_to_target();
    player_target_speed_set(jump_params_limit_get());
    player_move_yaw_set(away);
    player_velocity_set_yaw_speed(away, player_target_speed_get());
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
    // Only for flag value 2 can the stick steer the flight; the mode set just above is replaced,
    // so this must come after it.
    if (jump_params_flag_get() == 2) {
        player_ground_mode_set(GROUND_MODE_STEER_STICK);
    }
    player_velocity_y_set(jump_params_velocity_get());
    player_gravity_set(jump_params_gravity_get());
    player_collidable_clear();
    player_eyes_close();
}

void trot_hurt_update(void) {
    if (jump_params_flag_get() == 2) {
        walk_target_speed_update();
    }
    if (player_anim_crossed(0.3f)) {
        player_eyes_open();
    }
    MoveStateId d = player_fall_hurts() ? kLongFall : 0;
    // Needs both the landing and the end of the animation, so neither a short throw nor a long one
    // is cut off. The tests below win over the long fall, and water wins over idle.
    if (player_landed() && player_anim_stopped()) {
        d = kIdle;
    }
    if (player_anim_stopped() && player_is_underwater()) {
        d = kSurfaceSwim;
    }
    movestate_set(d);
}

void trot_hurt_exit(void) {
    player_hurt_immunity_start();
    // Takes back the gravity from the hit's parameters whatever state follows, as trot_exit_common
    // does not touch it.
    player_gravity_reset();
    player_collidable_set();
    player_eyes_open();
    trot_exit_common();
}

void trot_drone_enter(void) {
    // Steps the shoes here and on each update, so their countdown does not pause during a scripted
    // state.
    trot_shoes_step();
    trot_setup();
    drone_dispatch_enter();
}

void trot_drone_update(void) {
    drone_dispatch_update();
    trot_shoes_step();
}

void trot_drone_exit(void) {
    drone_dispatch_exit();
    trot_exit_common();
}
