// "zkslide": the slide down a slope (50) while the ground makes the player slide, and
// the hard landing (114) after a fall that hurts, which takes the fall's damage.
#include "core1/math_scalar.h"
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core1/zvmotor.h"
#include "core2/actor/abilityprogress.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/small_effects.h"
#include "core2/state/gamestate.h"
#include "core2/util/heading.h"
#include "core2/map/world_reset.h"
#include "core2/nc/camera_shake.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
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

#include <algorithm>
#include <cmath>

namespace {

// While the slide timer is active, each update reads the floor anew and steers the player
// downhill, facing either down or up the slope as slide_enter decided. The hard landing takes its
// damage on entry, then runs in two steps, the impact and the getting up, while the speed dies
// away. Both hand their next state to movestate_set, with later tests in an update overriding
// earlier ones. The landing also switches collision off, which its exit must undo.
constexpr int32_t kSlideBackAnim = 90;
constexpr int32_t kSlideFrontAnim = 89;
constexpr int32_t kHardLandingAnim = 329;
constexpr int32_t kGetUpAnim = 210;
constexpr int32_t kHealth = 20;
constexpr int32_t kSlideAbility = 6;
constexpr int32_t kNoHintLevel = 6;
constexpr int32_t kSlipperyContact = 4;
constexpr float kDegToRad = static_cast<float>(M_PI) / 180.0f;

// Seconds until a jump is allowed again.
float sJumpLock;
int32_t sPuffCounter;
// Chosen once on entry and kept for the whole slide; Steer reads it to know which way the player
// faces.
int32_t sSlideAnim;
uint8_t sLandingPhase;

// The floor's downhill yaw and its tilt in degrees; false on a level floor.
bool FloorSlope(float* yaw, float* tilt) {
    Vec3f normal;
    groundprobe_floor_normal_get(&normal);
    Vec3f angles = {};
    const bool sloped = vec3f_yaw_and_tilt(&normal, yaw, &angles);
    *tilt = angles.x;
    return sloped;
}

void Steer() {
    float yaw = 0.0f;
    float tilt = 0.0f;
    if (!FloorSlope(&yaw, &tilt)) {
        // A level floor has no downhill direction, so heading and pitch keep their last targets
        // and only the speed is set.
        player_target_speed_set(500.0f);
        return;
    }
    if (sSlideAnim == kSlideBackAnim) {
        // Sliding backward, the player faces uphill, so the same slope tips it the other way: a
        // tilt of 30 becomes a pitch of 330.
        heading_set_target(yaw + 180.0f);
        pitchctl_set_target(math_angle_wrap_360(-tilt));
    } else {
        heading_set_target(yaw);
        pitchctl_set_target(tilt);
    }
    // Steeper is faster: 20 degrees or less gives 550, 40 gives 625, and 60 or more gives 700.
    player_target_speed_set(math_remap_clamped(tilt, 20.0f, 60.0f, 550.0f, 700.0f));
    // Movement goes downhill in both cases, apart from the heading, which may point uphill.
    player_move_yaw_set(yaw);
}

// The dust trail: a puff each frame, every second and third one moved to a side.
void DustTrail() {
    Vec3f at;
    player_pos_get(&at);
    at.y += 20.0f;
    // The counter runs 1, 2, 0 from the start of a slide: one side, the other side, then the
    // middle.
    sPuffCounter = (sPuffCounter + 1) % 3;
    const float heading = heading_current() * kDegToRad;
    if (sPuffCounter != 0) {
        const float side = (sPuffCounter == 1 ? 1.0f : -1.0f) * rand_range(20.0f, 30.0f);
        // The offset is at right angles to the heading, whose direction is (sin, cos) in x and z.
        // At heading 0, facing along z, it moves the puff along x only.
        at.x += std::cos(heading) * side;
        at.z -= std::sin(heading) * side;
    }
    const Vec3f velocity = { std::sin(heading) * 40.0f, 50.0f, std::cos(heading) * 40.0f };
    fx_puff_spawn(&at, &velocity, 10.0f, 150.0f);
}

void PuffRing() {
    // Eight puffs, from 0 to 315 degrees.
    for (int32_t yaw = 0; yaw < 360; yaw += 45) {
        fx_puff_side_high(static_cast<float>(yaw), 230.0f);
    }
}

} // namespace

void slide_enter(void) {
    sSlideAnim = kSlideBackAnim;
    float yaw = 0.0f;
    float tilt = 0.0f;
    if (player_timer5_active() && FloorSlope(&yaw, &tilt)) {
        // The wrapped difference is near 0 or near 360 when the player already looks downhill.
        // Downhill 350 with heading 20 gives 330, so it slides facing forward; downhill 200 gives
        // 180 and it slides backward. Exactly 90 or 270 counts as backward.
        const float apart = math_angle_wrap_360(yaw - heading_current());
        if (apart < 90.0f || apart > 270.0f) {
            sSlideAnim = kSlideFrontAnim;
        }
    }
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_reset(ctl);
        anim_controller_anim_id_set(ctl, sSlideAnim);
        anim_controller_duration_set(ctl, 1.0f);
        anim_controller_mode_set(ctl, ANIM_MODE_STOPPED);
        anim_controller_start(ctl);
    }
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    player_move_yaw_set(heading_target());
    // The old target speed becomes the starting velocity, so this must come before the target is
    // set to zero below.
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    pitchctl_rates_set(800.0f, 8.0f);
    player_target_speed_set(0.0f);
    player_breath_play();
    sPuffCounter = 0;
    sJumpLock = 1.0f;
}

void slide_update(void) {
    player_breath_play();
    // Stopping at exactly zero is what lets the comparison further down work.
    sJumpLock = std::max(sJumpLock - frametime_delta(), 0.0f);
    const bool sliding = player_timer5_active();
    if (sliding) {
        Steer();
        DustTrail();
    }
    // The slide ends in state 1 when its timer runs out. Water overrides that, and a jump
    // overrides both.
    MoveStateId next = sliding ? 0 : 1;
    if (player_is_underwater()) {
        next = 76;
    }
    if (sJumpLock == 0.0f && player_button_pressed(PLAYER_BUTTON_A)) {
        next = movestate_jump_choice();
    }
    movestate_set(next);
}

void slide_exit(void) {
    if (map_current_level() != kNoHintLevel) {
        ability_first_use_hint(kSlideAbility);
    }
    pitchctl_set_target(0.0f);
}

void hard_landing_enter(void) {
    player_anim_play_once_noblend(kHardLandingAnim, 1.1f);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_TURN_ONLY, GROUND_MODE_STEER);
    // Starts at zero, so that nothing is taken off if no damage is filled in.
    int32_t damage = 0;
    player_fall_damage_get(&damage);
    gamestate_item_add(kHealth, -damage);
    if (player_contact_is(kSlipperyContact)) {
        sfx_play_id_pitch_volume(278, 716.0f / 1023.0f, 32000);
        sfx_play_id_pitch_volume(278, 818.0f / 1023.0f, 32000);
        rumble_start(0.75f, 0.25f, 0.3f);
    } else {
        sfx_play_id_pitch_volume(31, 818.0f / 1023.0f, 32736);
        rumble_start(1.0f, 0.5f, 0.4f);
    }
    player_sound_slot_a_play(56, 1.0f, 28000);
    PuffRing();
    camera_shake_start(0, 45.0f, 0.71f);
    // Checked after the damage is taken. A player with no health left goes to state 65, and the
    // setup for getting up is skipped.
    if (gamestate_item_get(kHealth) == 0) {
        movestate_set(65);
        return;
    }
    sLandingPhase = 0;
    player_collidable_clear();
}

void hard_landing_update(void) {
    // The slowdown is per update and not per second: a speed of 500 takes 34 updates to reach
    // zero.
    player_target_speed_set(std::max(player_target_speed_get() - 15.0f, 0.0f));
    MoveStateId next = 0;
    if (sLandingPhase == 0) {
        if (player_target_speed_get() > 140.0f) {
            fx_puff_alternate();
        }
        // Losing the floor leads to state 47 in both steps, since the ground may end while the
        // player still skids.
        if (player_far_above_floor()) {
            next = 47;
        }
        if (player_anim_stopped()) {
            player_anim_play_once(kGetUpAnim, 2.25f);
            sLandingPhase = 1;
        }
    } else if (player_far_above_floor()) {
        next = 47;
    } else if (player_anim_stopped()) {
        next = 1;
    } else if (player_anim_crossed(0.63f)) {
        next = 32;
    }
    // Comes last so that it overrides the choices above, but only while the player is off the
    // ground.
    if (!player_landed() && player_is_underwater()) {
        next = 45;
    }
    movestate_set(next);
}

void hard_landing_exit(void) {
    // Also runs after the early return on entry, where collision was never switched off; setting
    // it again changes nothing. The immunity starts only now, when the player can be touched
    // again.
    player_collidable_set();
    player_hurt_immunity_start();
}
