// "zkbbarge": the rush. A wind-up, then a dash at 850 (B held through the wind-up) or
// 500, a slow-down by 80 a frame and a recovery; from the dash until phase 0.7 of the
// recovery everything the player runs into is hit.
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core2/actor/abilityprogress.h"
#include "core2/actor/actor_hits.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/small_effects.h"
#include "core2/util/heading.h"
#include "core2/zv/playerpredicates.h"
#include "core2/level/world_actors.h"
#include "core2/zk/attacks.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/facing.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

namespace {

// Plays one rush as five steps kept in sSubStep: rush_enter resets the shared state, rush_update
// moves it on once a frame, and rush_exit closes it. The end of the wind-up fixes sRushSpeed,
// which the dash, the slow-down and the recovery then use as target speed. A step ends when the
// animation reaches the end of its subrange, a player timer runs out or the speed has dropped far
// enough. sHit is raised in Dash and gates both the repeated area hit and the answer of
// rush_hit_active.
enum Step : uint8_t { kWindUp = 0, kCharge = 1, kDash = 2, kSlowDown = 3, kRecovery = 4 };

constexpr MoveStateId kStandAfterAnim = 32;
constexpr MoveStateId kFall = 47;
constexpr MoveStateId kDive = 76;
// Set by a release of B and cleared only in rush_enter, so letting go and pressing again during
// the wind-up still counts as released.
constexpr int32_t kReleasedFlag = 10;
constexpr int32_t kChargeSoundFlag = 11;
constexpr int32_t kChargedFlag = 12;
constexpr int32_t kHoldTimer = 0;
constexpr int32_t kChargeTimer = 1;
constexpr int32_t kTrailTimer = 2;
constexpr int32_t kRushAbilityHint = 5;
constexpr float kChargedSpeed = 850.0f;
constexpr float kPlainSpeed = 500.0f;
constexpr float kSlowDownStep = 80.0f;
constexpr float kHitRadius = 50.0f;
constexpr int32_t kHitKind = 2;
// The trail's puffs behind the player, turned by the puff counter.
constexpr float kTrailTurns[3] = { -70.0f, -10.0f, 50.0f };

uint8_t sSubStep;
float sRushSpeed;
uint8_t sHit;
uint8_t sPuffCounter;

void SetDuration(float seconds) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, seconds);
    }
}

void AreaHit() {
    Vec3f at;
    player_pos_get(&at);
    actor_area_hit_by_player(&at, kHitRadius, kHitKind, nullptr);
}

// Sets the velocity as well as the target speed, so the dash has its full speed at once. It makes
// the first area hit itself, because rush_update returns straight after calling it.
void Dash() {
    SetDuration(1.0f);
    player_anim_subrange_set(0.565f);
    player_target_speed_set(sRushSpeed);
    player_velocity_set_yaw_speed(heading_target(), sRushSpeed);
    sfx_play_id_pitch_volume_no_water(2, 0.558f, 22000);
    sSubStep = kDash;
    rush_puff_trail();
    sHit = 1;
    AreaHit();
}

} // namespace

bool rush_hit_active(void) {
    return sHit != 0;
}

void rush_puff_trail(void) {
    // The timer spaces the transform effect 0.12 seconds apart, while a puff comes with each call.
    if (player_timer_step(kTrailTimer)) {
        transform_fx_start(0);
        player_timer_set(kTrailTimer, 0.12f);
    }
    // The counter steps before it is used, so the first puff after rush_enter takes entry 1: a
    // velocity yaw of 90 gives 90 + 180 - 10 = 260 degrees.
    sPuffCounter = static_cast<uint8_t>((sPuffCounter + 1) % 3);
    Vec3f velocity;
    player_velocity_get(&velocity);
    float yaw = 0.0f;
    vec3f_yaw_of(&velocity, &yaw);
    fx_puff_at_offset(yaw + 180.0f + kTrailTurns[sPuffCounter], 20.0f);
}

void rush_enter(void) {
    player_anim_restart(28, 0.0f, 0.375f, 1.0f, false);
    sPuffCounter = 0;
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    player_target_speed_set(player_target_speed_get() * 0.3f);
    // Reads the target speed back, so the cut to 30 percent must come first: a target of 500
    // becomes 150 for both.
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_ripsy_upper_set(1);
    sHit = 0;
    sSubStep = kWindUp;
    player_flag_clear(kReleasedFlag);
    player_flag_clear(kChargeSoundFlag);
    player_flag_clear(kChargedFlag);
    player_timer_set(kTrailTimer, 0.01f);
}

void rush_update(void) {
    if (player_button_released(PLAYER_BUTTON_B) != 0) {
        player_flag_set(kReleasedFlag);
    }
    MoveStateId next = 0;
    switch (sSubStep) {
        case kWindUp:
            if (player_anim_crossed(0.1392f)) {
                player_sfx68_play();
            }
            if (player_anim_stopped()) {
                // The release flag is read just here, so letting go of B later no longer changes
                // the speed.
                const bool charged = !player_flag_test(kReleasedFlag);
                sRushSpeed = charged ? kChargedSpeed : kPlainSpeed;
                if (charged) {
                    player_flag_set(kChargedFlag);
                }
                player_timer_set(kChargeTimer, 0.01f);
                sSubStep = kCharge;
            }
            break;
        case kCharge: {
            const bool ranOut = player_timer_step(kChargeTimer);
            // The timer starts at 0.01, already below 0.1, so the sound comes on the first charge
            // frame; the flag stops a repeat.
            if (player_timer_get(kChargeTimer) < 0.1f && !player_flag_test(kChargeSoundFlag)) {
                sfx_play_id_volume_no_water(player_flag_test(kChargedFlag) ? 4 : 67, 30000);
                player_flag_set(kChargeSoundFlag);
            }
            if (ranOut) {
                Dash();
                movestate_set(player_is_underwater() ? kDive : 0);
                return;
            }
            break;
        }
        case kDash:
            player_target_speed_set(sRushSpeed);
            if (player_anim_stopped()) {
                SetDuration(2.0f);
                player_anim_subrange_set(0.6f);
                player_timer_set(kHoldTimer, 0.1f);
                sSubStep = kSlowDown;
            }
            rush_puff_trail();
            break;
        case kSlowDown: {
            // The zero test keeps the hold over on later frames, even if the step reports the end
            // just once.
            const bool holdOver = player_timer_step(kHoldTimer) || player_timer_get(kHoldTimer) == 0.0f;
            // A plain rush brakes at once, a charged one after the 0.1 second hold. From 500 it
            // takes four steps to fall below 200 (180), from 850 nine (130).
            if (!player_flag_test(kChargedFlag) || holdOver) {
                sRushSpeed -= kSlowDownStep;
            }
            player_target_speed_set(sRushSpeed);
            if (sRushSpeed < 200.0f) {
                SetDuration(1.5f);
                player_anim_subrange_set(1.0f);
                sSubStep = kRecovery;
            }
            rush_puff_trail();
            break;
        }
        default:
            if (player_anim_crossed(0.7f)) {
                sHit = 0;
                sRushSpeed = 0.0f;
            }
            // Until phase 0.7 this is the speed left by the slow-down, 180 or 130; after that it
            // is 0.
            player_target_speed_set(sRushSpeed);
            if (player_anim_crossed(0.9193f)) {
                next = kStandAfterAnim;
            } else if (!player_landed()) {
                next = kFall;
            }
            break;
    }
    // Tested after the switch, so the frame that crosses phase 0.7 no longer hits.
    if (sHit != 0) {
        AreaHit();
    }
    // Comes last so that water overrides both standing and falling.
    if (player_is_underwater()) {
        next = kDive;
    }
    movestate_set(next);
}

void rush_exit(void) {
    ability_first_use_hint(kRushAbilityHint);
    player_ripsy_upper_set(0);
    // Falling or entering water can end the rush before phase 0.7, and rush_hit_active would
    // otherwise stay true.
    sHit = 0;
}
