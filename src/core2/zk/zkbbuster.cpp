// "zkbbuster": the ground pound. Phases: 0 the wind-up animation, 1 the hang, 2 driven
// down until the ground (or a hazard, or being stuck) stops it, 3 the short hold after
// the impact, 4 the rebound until the landing.
#include "core1/sfxplayer.h"
#include "core1/zvmotor.h"
#include "core2/actor/actor_hits.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/small_effects.h"
#include "core2/util/heading.h"
#include "core2/nc/camera_shake.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/buster.h"
#include "core2/zk/groundstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <cmath>

namespace {

// Drives the pound through sPhase, with buster_enter clearing the shared state and buster_update
// running one phase step per call. The hang launches the slam by setting velocity and gravity,
// SlamStep watches for its end, and Impact deals the hit and starts the hold, after which the
// player is thrown up again. sHangTimer serves both the hang and the hold. sSlamState and sImpact
// are the view given to outside callers, and both are brief signals that must be read in the frame
// they apply.
enum Phase : uint8_t { kWindUp = 0, kHang = 1, kSlam = 2, kHold = 3, kRebound = 4 };
enum Slam : uint8_t { kNoSlam = 0, kFalling = 1, kImpactFrame = 2 };

constexpr MoveStateId kStandAfterAnim = 32;
constexpr MoveStateId kDive = 76;
constexpr MoveStateId kHardLanding = 114;
constexpr int32_t kAnim = 29;
constexpr int32_t kHazardFlag = 8;
constexpr float kSlamSpeed = 2300.0f;
constexpr float kSlamGravity = -20000.0f;
constexpr float kSlamTerminal = -5000.0f;
constexpr float kHitRadius = 150.0f;
constexpr int32_t kHitKind = 2;
constexpr float kStuckStep = 1.0f;
constexpr uint8_t kStuckFrames = 3;

uint8_t sPhase;
float sHangTimer;
uint8_t sSoftBounce;
uint8_t sOnHazard;
uint8_t sSlamState;
uint8_t sImpact;
uint8_t sFallSoundPlayed;
uint8_t sNearSoundPlayed;
uint8_t sRumbled;
uint8_t sStuckFrames;

void SetDuration(float seconds) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, seconds);
    }
}

// Every actor in reach takes the pound.
bool buster_hit_filter(ActorRecord*, int32_t) {
    return true;
}

// Six big puffs at 0, 60, ..., 300 degrees and six smaller ones between them.
void ImpactPuffs() {
    for (int i = 0; i < 6; i++) {
        fx_puff_with_size(60.0f * static_cast<float>(i), 730.0f, 100.0f);
    }
    for (int i = 0; i < 6; i++) {
        fx_puff_with_size(30.0f + 60.0f * static_cast<float>(i), 430.0f, 40.0f);
    }
}

// Gravity goes too, so nothing pulls the player down during the wind-up or the hold. Whoever ends
// such a pause has to set it again, as the hang, the hold and buster_exit do.
void Stop() {
    player_velocity_set(nullptr);
    player_gravity_set(0.0f);
    player_target_speed_set(0.0f);
}

// The frame the slam meets the ground: answers 114 when the fall was a damaging one.
MoveStateId Impact() {
    camera_shake_start(0, 45.0f, 0.71f);
    transform_fx_start(0);
    ImpactPuffs();
    Stop();
    sSlamState = kImpactFrame;
    sImpact = 1;
    sHangTimer = 0.09f;
    sPhase = kHold;
    Vec3f at;
    player_pos_get(&at);
    actor_area_hit_by_player(&at, kHitRadius, kHitKind, buster_hit_filter);
    int32_t damage = 0;
    return player_fall_damage_get(&damage) != FALL_KIND_NONE ? kHardLanding : 0;
}

MoveStateId SlamStep() {
    // The slam begins with an upward speed, so the fall sound waits until the player really moves
    // down.
    if (sFallSoundPlayed == 0 && player_velocity_y_get() < 0.0f) {
        sFallSoundPlayed = 1;
        sfx_play_id_pitch_volume_no_water(69, 1.2f, 30000);
    }
    if (sNearSoundPlayed == 0 && player_landing_within(140.0f)) {
        sNearSoundPlayed = 1;
        sfx_play_id_pitch_no_water(19, 1.0f);
    }
    // 75 is closer than 140, so the rumble normally follows the near sound; each has its own flag
    // to fire once per pound.
    if (sRumbled == 0 && player_landing_within(75.0f)) {
        sRumbled = 1;
        rumble_start(1.0f, 0.3f, 0.4f);
    }
    sOnHazard = player_flag_test(kHazardFlag) ? 1 : 0;
    Vec3f moved;
    groundprobe_displacement_get(&moved);
    // Counts frames in a row with less than 1 unit of vertical movement; one moving frame resets
    // it. The slam gives up on the fourth, so a single still frame at the top of the hop does not
    // end it.
    sStuckFrames = std::fabs(moved.y) < kStuckStep ? static_cast<uint8_t>(sStuckFrames + 1) : 0;
    if (sSlamState == kImpactFrame) {
        sSlamState = kNoSlam;
    }
    if (player_landed() || sOnHazard != 0 || sStuckFrames > kStuckFrames) {
        return Impact();
    }
    return 0;
}

} // namespace

bool buster_impact_get(void) {
    return sImpact != 0;
}

int32_t buster_slam_state_get(void) {
    return sSlamState;
}

// buster_enter clears this choice, so a call counts only after the state is entered and before the
// hold ends.
void buster_soft_bounce_set(int32_t soft) {
    sSoftBounce = soft != 0 ? 1 : 0;
}

void buster_enter(void) {
    player_anim_restart(kAnim, 0.0f, 0.35f, 1.02f, false);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER_STICK);
    Stop();
    player_ripsy_upper_set(1);
    sSoftBounce = 0;
    sOnHazard = 0;
    sSlamState = kNoSlam;
    sImpact = 0;
    sFallSoundPlayed = 0;
    sNearSoundPlayed = 0;
    sRumbled = 0;
    sStuckFrames = 0;
    // Practically zero, so the hang is over on its first update at ordinary frame times.
    sHangTimer = 0.0001f;
    sPhase = kWindUp;
}

void buster_update(void) {
    // Cleared before the phases run, so an impact stays visible from the update that made it until
    // the next one.
    sImpact = 0;
    if (player_anim_crossed(0.24f)) {
        player_sfx68_play();
    }
    MoveStateId next = 0;
    switch (sPhase) {
        case kWindUp:
            if (player_anim_stopped()) {
                SetDuration(0.4f);
                sPhase = kHang;
            }
            break;
        case kHang:
            sHangTimer -= frametime_delta();
            if (sHangTimer <= 0.0f) {
                // The reset comes before the slam's own gravity, which it would otherwise undo.
                player_gravity_reset();
                player_terminal_speed_set(kSlamTerminal);
                player_gravity_set(kSlamGravity);
                // Positive, so the player first hops: 2300 against 20000 peaks after about 0.115
                // seconds, some 132 units up, before the plunge.
                player_velocity_y_set(kSlamSpeed);
                sSlamState = kFalling;
                sPhase = kSlam;
            }
            break;
        case kSlam:
            next = SlamStep();
            break;
        case kHold:
            sSlamState = kNoSlam;
            // Given only in the normal state, so an immunity already running is not replaced.
            if (player_hurt_immunity_get() == PLAYER_HURT_NORMAL) {
                player_hurt_immunity_for(0.9f);
            }
            // Impact set 0.09 seconds: at 30 updates a second the third update takes it below zero
            // and starts the rebound.
            sHangTimer -= frametime_delta();
            if (sHangTimer <= 0.0f) {
                const bool soft = sSoftBounce != 0;
                // The normal rebound rises about 126 units (730 squared over 2 x 2110) and is back
                // after 0.69 seconds; the soft one rises 100 and takes a full second.
                player_velocity_y_set(soft ? 400.0f : 730.0f);
                player_gravity_set(soft ? -800.0f : -2110.0f);
                player_anim_subrange_duration_set(0.7299f, 1.9f);
                sPhase = kRebound;
            }
            break;
        default:
            walk_target_speed_update();
            // If the animation ends before the landing, it creeps on towards 0.74 over a long
            // duration instead of standing still.
            if (player_anim_stopped()) {
                player_anim_subrange_duration_set(0.74f, 15.0f);
            }
            if (player_landed()) {
                player_anim_subrange_duration_set(1.0f, 1.9f);
                next = kStandAfterAnim;
            }
            break;
    }
    // Water wins over whatever the phase chose, the hard landing included.
    movestate_set(player_is_underwater() ? kDive : next);
}

void buster_exit(void) {
    player_gravity_reset();
    player_terminal_speed_reset();
    player_ripsy_upper_set(0);
    // Water can end the state in mid-slam, so the signals are cleared here as well.
    sSlamState = kNoSlam;
    sImpact = 0;
}
