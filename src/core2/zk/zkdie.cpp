// "zkdie": the normal form's death (65). The player is thrown back from the point of
// the last hit, bounces twice, slides to a stop, and when the death timer runs out the
// spawn module respawns it or shows the closing dialog. The slide slows by a fixed
// amount every frame, whatever the frame time.
#include "core1/math_trig.h"
#include "core1/sfxplayer.h"
#include "core1/zvmotor.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/ch/playerprobe.h"
#include "core2/fx/small_effects.h"
#include "core2/gc/dialog.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rollctl.h"
#include "core2/zk/movestates.h"
#include "core2/zk/player_spawn.h"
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
#include "core2/zv/playersound.h"
#include "core2/zv/playerstate.h"

#include <algorithm>

namespace {

// The death runs through phases that advance on landings and on the end of the animation, while a
// separate timer decides when it is over. die_enter sets up the throw; die_update feeds the stored
// speed to the player, lets the current phase act, and then looks at the timer and the water;
// die_exit puts gravity, tilt, camera and eyes back. The speed is fed in first, so what Slide
// subtracts takes effect one update later.
constexpr int32_t kDeathAnim = 9;
constexpr int32_t kDeathTimer = 0;
constexpr float kDeathSpeed = 250.0f;
constexpr float kSlowingPerFrame = 12.0f;
constexpr float kPuffSpeed = 140.0f;
constexpr MoveStateId kDrowning = 84;

enum DeathPhase : int32_t { kThrown = 0, kBounced = 1, kSliding = 2, kStopped = 3 };

float sDeathSpeed;
int32_t sPhase;

void PuffRing() {
    // Eight puffs, at yaws 0, 45 and so on up to 315; 360 is left out because it would repeat 0.
    for (int32_t yaw = 0; yaw < 360; yaw += 45) {
        fx_puff_side_high(static_cast<float>(yaw), 230.0f);
    }
}

void FirstBounce() {
    // die_enter stopped the animation at 0.3356 for the throw; this opens up the rest for the
    // bounce and the slide.
    player_anim_subrange_set(1.0f);
    player_velocity_y_set(400.0f);
    player_thud_a_play();
    sfx_play_id_pitch_volume(57, 1.0f, 17984);
    rumble_start(1.0f, 1.0f, 0.4f);
    PuffRing();
    sPhase = kBounced;
}

void SecondBounce() {
    player_thud_b_play();
    sfx_play_id_pitch_volume(56, 1.0f, 17984);
    rumble_start(1.0f, 0.5f, 0.4f);
    sPhase = kSliding;
}

void Slide() {
    // From 250 in steps of 12: nine updates leave 142, still fast enough for a puff, the tenth
    // leaves 130, and the twenty-first would pass below zero and is held at 0.
    sDeathSpeed = std::max(sDeathSpeed - kSlowingPerFrame, 0.0f);
    if (sDeathSpeed > kPuffSpeed) {
        fx_puff_alternate();
    }
    if (player_anim_crossed(0.6538f)) {
        if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
            anim_controller_duration_set(ctl, 4.0f);
        }
    }
    if (player_anim_stopped()) {
        // The end of the animation stops the player even if some speed were left.
        sDeathSpeed = 0.0f;
        sPhase = kStopped;
    }
}

// A death above deep water hands over to the drowning once the player has sunk.
bool Drowning() {
    // With the timer run out the respawn has taken over, so the drowning is no longer started.
    if (!player_timer_running(kDeathTimer) || !groundprobe_below_surface()) {
        return false;
    }
    const float water = groundprobe_water_height();
    // During the throw the animation must have finished and the player be 150 below the surface,
    // so a first dip does not cut the throw short. Later phases skip this, but the water must
    // still be more than 100 deep: a surface at 300 over a floor at 250 does not count.
    if (sPhase == kThrown && !(player_anim_stopped() && player_pos_y() < water - 150.0f)) {
        return false;
    }
    return player_is_underwater() && water - groundprobe_floor_height() > 100.0f;
}

} // namespace

void die_enter(void) {
    player_anim_restart(kDeathAnim, 0.0f, 0.3356f, 2.0f, false);
    dialog_close();
    sfx_play_id_pitch(54, 1.0f);
    Vec3f origin;
    Vec3f at;
    player_hurt_origin_get(&origin);
    player_pos_get_raw(&at);
    float away = 0.0f;
    vec3f_yaw_between(&origin, &at, &away);
    // away points from the hit to the player and is the direction of flight; the heading is its
    // opposite, so the player flies backwards facing the hit. An away of 90 gives a heading of
    // 270.
    heading_set_target(away + 180.0f);
    heading_snap_to_target();
    sDeathSpeed = kDeathSpeed;
    player_target_speed_set(kDeathSpeed);
    player_move_yaw_set(away);
    player_velocity_set_yaw_speed(away, kDeathSpeed);
    player_modes_set(PLAYER_ANIM_DURATION_FIXED, HEADING_MODE_EASED, FACING_MODE_HELD, GROUND_MODE_STEER);
    player_velocity_y_set(510.0f);
    player_gravity_set(-1400.0f);
    pitchctl_rates_set(1000.0f, 12.0f);
    player_ripsy_upper_set(1);
    player_camera_fixed_set(13);
    player_camera_height_set(30.0f);
    player_jingle_reset();
    player_timer_set(kDeathTimer, 2.9f);
    sPhase = kThrown;
    player_collidable_clear();
    player_eyes_close();
}

void die_update(void) {
    player_target_speed_set(sDeathSpeed);
    player_tilt_to_floor_full(false);
    // Read once, and the switch handles one phase per update, so one update cannot count as both
    // bounces.
    const bool landing = player_landed();
    switch (sPhase) {
        case kThrown:
            if (landing) {
                FirstBounce();
            }
            break;
        case kBounced:
            if (landing) {
                SecondBounce();
            }
            break;
        case kSliding:
            Slide();
            break;
        default:
            break;
    }
    // Stepped before Drowning, which reads the same timer.
    if (player_timer_step(kDeathTimer)) {
        player_death_respawn();
    }
    movestate_set(Drowning() ? kDrowning : 0);
}

void die_exit(void) {
    player_gravity_reset();
    player_ripsy_upper_set(0);
    // die_update leans the body to the floor, so the tilt targets have to go back to level for the
    // next state.
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
    player_camera_release();
    player_eyes_open();
}
