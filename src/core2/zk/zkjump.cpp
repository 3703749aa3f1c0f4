// "zkjump": the normal form's jump (5), fall (47) and fixed jump without air control
// (81). Animation 8 plays in parts that follow the height above the floor; a landing
// hands over to the stand after an animation (32) so the landing part ends on the
// ground.
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/climbtarget.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/dance.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/player_effects.h"
#include "core2/zk/movestates.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/marker.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerstate.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "core2/zk/statechoice.h"

namespace {

// The airborne states set the player's velocity or take it over on entry; their updates then
// steer, move the animation along and pick a next state from landing, water, attacks and fall
// damage. Where several of these tests overwrite one candidate, the last match wins, so their
// order is their priority. The phase variable is shared and set again on entry, and its meaning
// depends on the running state. Gravity, probe mode, tilt and collision are put back on exit,
// except that the jump keeps its gravity for the air attack. The long fall and a straight drop
// facing the camera work the same way.
constexpr MoveStateId kJump = 5;
constexpr MoveStateId kStandAfterAnim = 32;
constexpr MoveStateId kFall = 47;
constexpr MoveStateId kLongFall = 61;
constexpr MoveStateId kDive = 76;
constexpr MoveStateId kAirAttack = 17;

constexpr int32_t kJumpAnim = 8;
constexpr int32_t kFallAnim = 176;
constexpr int32_t kLongFallAnim = 104;
constexpr MoveStateId kHardLanding = 114;
// Player timers of the long fall: the window in which attacks are still allowed, and
// the tumble's start.
constexpr int32_t kAttackWindowTimer = 0;
constexpr int32_t kTumbleTimer = 1;
constexpr float kLaunchSpeed = 710.0f;
constexpr float kSwimLaunchSpeed = 610.0f;
constexpr float kJumpGravity = -1350.0f;
constexpr float kRisingEnd = 0.5042f;
constexpr float kApexEnd = 0.6667f;
constexpr int32_t kSpringSound = 51;
constexpr int32_t kVariableHeightAbility = 10;
constexpr int32_t kSpringFlag = 2;
constexpr int32_t kFallChosenFlag = 15;

enum JumpPhase : uint8_t { kRising = 0, kPastApex = 1, kLandingPart = 2 };

// The fall and the camera drop use two of the values in their own sense: kRising until the floor
// comes near, then kPastApex to show that the landing part has been started.
uint8_t sJumpPhase;
// Taken from the player flag on entry and given up when A is released or when the apex uses it for
// state 33.
bool sSpring;
// Written when a jump launches. A return from the air attack leaves it alone, and it keeps its
// value after the jump has ended.
bool sFromSwim;

float HeightAboveFloor() {
    return player_pos_y() - groundprobe_floor_height();
}

// Landed, or moving down with less than height to the floor.
bool LandingWithin(float height) {
    return player_landed() || player_falling_near_floor(height);
}

// The amount of damage is thrown away; what matters is that the fall so far would do some. On the
// ground the answer is no.
bool FallHurts() {
    int32_t damage = 0;
    return !player_landed() && player_fall_damage_get(&damage) != 0;
}

// Restarts animation 8 at start over the range to end, once.
void StartJumpAnim(float duration, float start, float end, float blendTime) {
    player_anim_restart_within(kJumpAnim, duration, start, end, blendTime, ANIM_MODE_ONCE);
}

void AnimRange(float end, float duration) {
    player_anim_subrange_duration_set(end, duration);
}

// The animation parts of the rising jump: the rising part, the apex part, and the
// landing part once the floor comes near. Answers the candidate state of the apex.
MoveStateId JumpAnimPhases(bool withApexCandidates) {
    MoveStateId candidate = 0;
    if (sJumpPhase == kRising) {
        if (player_anim_stopped()) {
            AnimRange(kApexEnd, 4.0f);
            sJumpPhase = kPastApex;
        }
        // Not an alternative to the test above: when both hold in one update, the landing part
        // wins. The margin is 130 here and 90 past the apex, where the player is already coming
        // down.
        if (LandingWithin(130.0f)) {
            AnimRange(1.0f, 1.4f);
            sJumpPhase = kLandingPart;
        }
    } else if (sJumpPhase == kPastApex) {
        if (withApexCandidates) {
            // Used up at once, so state 33 is asked for in a single update. Without a spring the
            // height decides: at 900 over a floor at 300 the 600 between them turns the jump into
            // a fall, while 400 would not.
            if (sSpring) {
                sSpring = false;
                candidate = 33;
            } else if (HeightAboveFloor() > 500.0f) {
                candidate = kFall;
            }
        }
        if (LandingWithin(90.0f)) {
            AnimRange(1.0f, 2.0f);
            sJumpPhase = kLandingPart;
        }
    }
    return candidate;
}

// Ground pound, air attack, flutter: the attack the buttons start in the air, 0 none.
MoveStateId AirAttack(bool flutterAllowed) {
    // The first match wins: the ground pound before the air attack, and that before the flutter.
    if (player_button_ground_pound()) {
        return 15;
    }
    if (player_button_air_attack()) {
        return kAirAttack;
    }
    if (flutterAllowed && player_button_flutter()) {
        return 16;
    }
    return 0;
}

void Launch(float speed) {
    // Uses the target heading, not the current one, so the jump leaves in the wanted direction at
    // once while the model is still turning. The target speed is refreshed before it is read for
    // the velocity.
    player_move_yaw_set(heading_target());
    walk_target_speed_update();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_velocity_y_set(speed);
    player_gravity_set(kJumpGravity);
    sJumpPhase = kRising;
}

// A landing hands over to the stand after an animation; the footstep source goes quiet.
MoveStateId Land() {
    transform_fx_stop();
    return kStandAfterAnim;
}

void AirSteer() {
    // In a forced fall the stick has no say and the player drops straight down.
    if (player_flag_test(kFallChosenFlag)) {
        player_horizontal_stop();
    } else {
        walk_target_speed_update();
    }
}

} // namespace

void jump_enter(void) {
    const MoveStateId previous = movestate_previous();
    sSpring = player_flag_test(kSpringFlag);
    if (movestate_is_climb(previous)) {
        climb_target_release();
    }
    if (previous == kAirAttack) {
        // Back from the air attack: the jump goes on without a new impulse.
        player_anim_play_once_from(kJumpAnim, 8.0f, kRisingEnd);
        AnimRange(kApexEnd, 8.0f);
        sJumpPhase = kPastApex;
        // Returning before Launch keeps the velocity the attack left. The gravity is still the
        // jump's own, because jump_exit does not reset it on the way to the attack.
        return;
    }
    sFromSwim = previous == 45 || previous == 46;
    StartJumpAnim(1.9f, 0.3f, kRisingEnd, 0.134f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    // With the stick at rest its yaw is not used, and the jump keeps the heading it had.
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    Launch(sFromSwim ? kSwimLaunchSpeed : kLaunchSpeed);
    if (sSpring) {
        sfx_play_id_pitch_volume(kSpringSound, 1.0f, 32767);
    } else {
        player_voice_play();
    }
}

void jump_update(void) {
    if (sSpring) {
        player_spring_puff();
    }
    AirSteer();
    const bool released = player_button_state(PLAYER_BUTTON_A) == 0;
    // Releasing A on the way up swaps the jump's gravity for the default one, so the time the
    // button is held shapes the jump. A spring jump is exempt while sSpring is set, and without
    // the ability bit the default gravity applies from the first update.
    if ((released && player_velocity_y_get() > 0.0f && !sSpring) || !ability_test_bit(kVariableHeightAbility)) {
        player_gravity_reset();
    }
    MoveStateId next = JumpAnimPhases(true);
    // Cleared after the calls above have read it, so a release takes away the spring's exemption
    // from the next update on, and with it the chance of state 33.
    if (released) {
        sSpring = false;
    }
    if (player_landed()) {
        next = Land();
    } else if (const MoveStateId attack = AirAttack(true); attack != 0) {
        next = attack;
    } else if (FallHurts()) {
        next = kLongFall;
    }
    // Tested last, so it beats even a landing. Asking for downward speed keeps a jump out of the
    // water from turning into a dive while it is still below the surface.
    if (player_velocity_y_get() < 0.0f && player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

void jump_exit(void) {
    if (ability_test_bit(kVariableHeightAbility)) {
        ability_first_use_hint(0);
    }
    // jump_enter relies on this when the air attack comes back to it.
    if (movestate_next() != kAirAttack) {
        player_gravity_reset();
    }
}

bool jump_water_flag_get(void) {
    return sFromSwim;
}

void fall_enter(void) {
    // Flag 7 marks a Plinket waiting for its dance. The rise is capped for it: 900 becomes 700,
    // while 650 or a downward speed stays.
    if (player_flag_test(7) && player_velocity_y_get() > 700.0f) {
        player_velocity_y_set(700.0f);
    }
    if (movestate_previous() == 18) {
        player_anim_play_loop_noblend(kFallAnim, 0.38f);
    } else {
        AnimController* ctl = player_anim_controller_get();
        player_anim_play_loop(kFallAnim, 0.38f);
        if (ctl != nullptr) {
            anim_controller_blend_time_set(ctl, 0.3f);
        }
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    sJumpPhase = kRising;
}

void fall_update(void) {
    AirSteer();
    if (sJumpPhase == kRising && LandingWithin(90.0f)) {
        player_anim_play_once_from(kJumpAnim, 2.0f, kApexEnd);
        sJumpPhase = kPastApex;
    }
    MoveStateId next = 0;
    // A forced fall allows no attack, dive or long fall. In the free fall, flag 5 bars just the
    // flutter.
    if (!player_flag_test(kFallChosenFlag)) {
        if (player_is_underwater()) {
            next = kDive;
        } else if (const MoveStateId attack = AirAttack(!player_flag_test(5)); attack != 0) {
            next = attack;
        } else if (FallHurts()) {
            next = kLongFall;
        }
    } else if (player_is_underwater()) {
        // No dance in the water: a Plinket collected on the way down is awarded here.
        plinket_award_undanced();
        if (player_flag_test(6) || player_flag_test(20)) {
            next = 13;
        }
    }
    // Here the landing has the last word, even under water; in jump_update the water does.
    if (player_landed()) {
        next = Land();
    }
    movestate_set(next);
}

void jump_fixed_enter(void) {
    climb_target_release();
    StartJumpAnim(1.9f, 0.3f, kRisingEnd, 0.134f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    // The speed is fixed at 60 and the update does not call AirSteer, so the stick cannot change
    // it.
    player_target_speed_set(60.0f);
    player_velocity_set_yaw_speed(heading_target(), 60.0f);
    player_velocity_y_set(kLaunchSpeed);
    player_gravity_set(kJumpGravity);
    // Mode 6 holds for the way up. The update returns to mode 1 once the player falls, and the
    // exit does so again in case the state is left while still rising.
    groundprobe_set_mode(6);
    sJumpPhase = kRising;
    player_voice_play();
}

void jump_fixed_update(void) {
    if (player_velocity_y_get() < 0.0f) {
        groundprobe_set_mode(1);
    }
    // Called for the animation alone; its candidate is dropped, and landing is the way out chosen
    // below.
    JumpAnimPhases(false);
    movestate_set(player_landed() ? Land() : 0);
}

void jump_fixed_exit(void) {
    groundprobe_set_mode(1);
    player_gravity_reset();
}

void long_fall_enter(void) {
    player_anim_play_loop_noblend(kLongFallAnim, 0.35f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    player_model_height_offset_set(60.0f);
    // Takeoff mode 1 leaves a window of 0.5 for an attack, with the tumble starting at 0.41. Other
    // modes leave no window and start the tumble almost at once.
    if (player_takeoff_mode_get() == 1) {
        player_timer_set(kAttackWindowTimer, 0.5f);
        player_timer_set(kTumbleTimer, 0.41f);
        player_sound_slot_a_play(82, 1.0f, 22000);
    } else {
        player_timer_set(kAttackWindowTimer, 0.0f);
        player_timer_set(kTumbleTimer, 0.01f);
    }
    sJumpPhase = kRising;
}

void long_fall_update(void) {
    if (player_timer_step(kTumbleTimer)) {
        player_sound_slot_a_play(99, 1.0f, 32000);
    }
    player_timer_step(kAttackWindowTimer);
    walk_target_speed_update();
    if (player_timer_get(kTumbleTimer) == 0.0f) {
        // Adds 20 degrees per update, whatever the frame time, so 18 updates make a full turn. The
        // exit snaps the body level again.
        pitchctl_set_target(pitchctl_target() + 20.0f);
    }
    MoveStateId next = player_timer_running(kAttackWindowTimer) ? AirAttack(true) : 0;
    // Floor and water both overwrite an attack chosen in the same update, and the floor goes
    // before the water.
    if (player_landed()) {
        next = kHardLanding;
    } else if (player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

void long_fall_exit(void) {
    const MoveStateId next = movestate_next();
    // Leaves mode 1 behind, so a further long fall that finds mode 3 opens no second attack
    // window.
    if (next == 15 || next == 16 || next == kAirAttack) {
        player_takeoff_mode_set(3);
    }
    player_tilt_snap_level();
    player_model_height_offset_set(0.0f);
    player_voice_stop();
}

// Clears speed and velocity so the player drops straight down, and keeps collision off until
// camera_drop_exit. The animation starts at 0.6667, and it starts without a blend when the
// previous state was 18.
void camera_drop_enter(void) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, kJumpAnim);
        anim_controller_blend_set(ctl, movestate_previous() != 18 ? 1 : 0);
        anim_controller_blend_time_set(ctl, 0.3f);
        anim_controller_duration_set(ctl, 1.9f);
        anim_controller_start_phase_set(ctl, kApexEnd);
        anim_controller_mode_set(ctl, 3);
        anim_controller_start(ctl);
    }
    heading_set_target(player_yaw_to_camera());
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    player_target_speed_set(0.0f);
    const Vec3f still = {};
    player_velocity_set(&still);
    sJumpPhase = kRising;
    player_collidable_clear();
}

void camera_drop_update(void) {
    // The phase makes this happen once; otherwise each update near the floor would set the range
    // again.
    if (sJumpPhase == kRising && LandingWithin(90.0f)) {
        AnimRange(1.0f, 2.0f);
        sJumpPhase = kPastApex;
    }
    movestate_set(player_landed() ? 1 : 0);
}

void camera_drop_exit(void) {
    player_collidable_set();
}
