// The steps the transformation forms' states share.
#include "core2/zk/formcommon.h"

#include "core1/math_trig.h"
#include "core1/moverequest.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/nc/camera_follow_high.h"
#include "core2/ch/playerprobe.h"
#include "core2/gc/dialog.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/util/rollctl.h"
#include "core2/level/world_actors.h"
#include "core2/zk/holdstates.h"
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

namespace {

// Gives the forms' move states ready-made steps for jumping, falling, being knocked back, dying
// and resting. Nothing is remembered here: phase counters, sound index and death speed belong to
// the calling state and come in by pointer, so the caller must set them before the first step.
// Functions that choose a state use 0 for staying put; some return the choice and others pass it
// to movestate_set themselves. Start and end steps belong together, since starts change gravity,
// collision, eyes or camera that the ends put back.
constexpr int32_t kJumpSounds[] = { 84, 85, 86 };
constexpr int32_t kFormFlags[] = { 3, 4 };
constexpr int32_t kHurtOnLandingFlag = 25;
// Sound 31 at volume 17984 and pitch 818/1023; the second thud's word is the same
// with its own id and pitch 1841/1023.
constexpr uint32_t kThudA = 0x6651901F;
// The low twelve bits are zero, leaving room for the sound id: 57 gives 0xE6319039.
constexpr uint32_t kThudBBase = 0xE6319000;

} // namespace

void form_enter_settings(void) {
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
    groundprobe_set_size(50.0f, 25.0f);
    for (const int32_t flag : kFormFlags) {
        player_flag_set(flag);
    }
}

void form_leave_settings(void) {
    // The enter step does not touch the stick thresholds; they are reset here for states that
    // changed them. The tilt rates set on entry are not put back.
    player_stick_thresholds_reset();
    player_ripsy_upper_set(0);
    player_ripsy_feet_set(0);
    for (const int32_t flag : kFormFlags) {
        player_flag_clear(flag);
    }
    groundprobe_reset_size();
}

float form_stick_speed(float top) {
    if (player_stick_zone_get() == 0) {
        return 0.0f;
    }
    // Speed starts at 30, not 0, once the stick leaves its dead zone: with a top of 330, half a
    // zone gives 180.
    return 30.0f + (top - 30.0f) * player_stick_zone_fraction_get();
}

void form_jump_launch(float speed) {
    // A centred stick has no direction, so the jump then keeps the heading already aimed for.
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    player_target_speed_set(speed);
    // Uses the target heading, so the jump leaves in the wanted direction even while the body is
    // still turning.
    player_velocity_set_yaw_speed(heading_target(), speed);
    player_velocity_y_set(693.5f);
    // With 693.5 upward this peaks about 200 units up after 0.58 seconds. The gravity stays in
    // force until something resets it.
    player_gravity_set(-1200.0f);
}

void form_jump_cut_on_release(int32_t button) {
    // Only a release on the way up counts; past the top the jump keeps its own gravity.
    if (player_button_released(button) && player_velocity_y_get() > 0.0f) {
        player_gravity_reset();
    }
}

int32_t form_idle_fallback(int32_t fall) {
    // The first-person look is tested first, so it wins over a fall.
    if (player_first_person_requested()) {
        return player_interrupt_2();
    }
    return player_far_above_floor() ? fall : 0;
}

int32_t form_ground_choice(int32_t otherwise, int32_t jump, int32_t walk) {
    // A pressed jump wins over a tilted stick, so a running jump is not taken for a walk.
    if (player_button_pressed(PLAYER_BUTTON_A)) {
        return jump;
    }
    return player_stick_zone_get() > 0 ? walk : otherwise;
}

void form_jump_start(float speed, uint8_t* sound) {
    player_modes_set(1, 1, 3, 6);
    form_jump_launch(speed);
    form_jump_sound_next(sound, 1.35f, 1.45f);
}

// Phase 1 waits for the floor to come near, 2 for touchdown, 3 for the animation to end; each call
// moves on by one phase at most. Start it at 1: a phase of 0 would go straight to the last test
// and could report idle in mid-air.
int32_t form_jump_descent_step(float land, int32_t idle, uint8_t* phase) {
    if (*phase == 1) {
        if (player_landing_within(130.0f)) {
            // Lets the animation run on to the landing pose shortly before the feet touch.
            player_anim_subrange_duration_set(land, 1.0f);
            *phase = 2;
        }
        return 0;
    }
    player_tilt_to_floor_full(false);
    if (*phase == 2) {
        if (player_landed()) {
            transform_fx_stop();
            player_anim_subrange_duration_set(1.0f, 1.0f);
            *phase = 3;
        }
        return 0;
    }
    if (player_anim_stopped()) {
        player_target_speed_set(0.0f);
        return idle;
    }
    return 0;
}

void form_jump_sound_next(uint8_t* index, float low, float high) {
    // The remainder keeps even a stray index inside the table. Index 2 plays sound 86 and stores
    // 0.
    const uint8_t at = *index % 3;
    sfx_play_id_pitch(kJumpSounds[at], rand_range(low, high));
    *index = static_cast<uint8_t>((at + 1) % 3);
}

void form_throw_from_hit(float speed, float vy) {
    Vec3f origin;
    Vec3f at;
    player_hurt_origin_get(&origin);
    player_pos_get_raw(&at);
    float away = 0.0f;
    vec3f_yaw_between(&origin, &at, &away);
    // The body faces the source of the hit while it flies the other way: thrown toward 90 degrees,
    // it looks toward 270. The snap makes the turn immediate.
    heading_set_target(away + 180.0f);
    heading_snap_to_target();
    player_target_speed_set(speed);
    player_move_yaw_set(away);
    player_velocity_set_yaw_speed(away, speed);
    player_velocity_y_set(vy);
    player_gravity_set(-1200.0f);
}

void form_death_start(void) {
    dialog_close();
    pitchctl_rates_set(1000.0f, 12.0f);
    player_collidable_clear();
    player_eyes_close();
    player_camera_special_set(13);
    player_camera_height_set(30.0f);
    player_jingle_reset();
}

void form_death_thuds(int32_t second) {
    sfx_play_packed(kThudA);
    // The caller's id must fit in the bits the base leaves clear, or it would alter the rest of
    // the word.
    sfx_play_packed(kThudBBase | static_cast<uint32_t>(second));
}

void form_dying_bounce_enter(int32_t anim, float* speed) {
    // Stops at 0.3966 and waits there in the air; form_dying_bounce_update extends the range at
    // each landing.
    form_anim_restart(anim, 0.0f, 0.3966f, 1.7f, ANIM_MODE_ONCE, false);
    player_modes_set(1, 1, 2, 3);
    *speed = 250.0f;
    form_throw_from_hit(*speed, 420.0f);
    form_death_start();
    sfx_play_id_pitch(54, 1.8f);
    // This timer alone decides when the respawn comes, whatever the bounce is doing by then.
    player_timer_set(0, 2.9f);
}

// Unlike form_dying_bounce_enter, this starts no animation and no timer; a state that goes on to
// form_dying_bounce_update has to set timer 0 itself.
void form_dying_toss(float vy, float* speed) {
    sfx_play_id_pitch(54, 1.8f);
    *speed = 250.0f;
    form_throw_from_hit(*speed, vy);
    player_modes_set(1, 1, 2, 3);
    form_death_start();
}

void form_dying_bounce_update(float* speed, uint8_t* phase) {
    // Applied every frame, so the slowing worked out below takes effect on the next call.
    player_target_speed_set(*speed);
    player_tilt_to_floor_full(false);
    switch (*phase) {
        case 0:
            if (player_landed()) {
                player_anim_subrange_set(0.7453f);
                form_death_thuds(57);
                // Throws the body up once more; the second landing gives no new push.
                player_velocity_y_set(400.0f);
                *phase = 1;
            }
            break;
        case 1:
            if (player_landed()) {
                player_anim_subrange_set(1.0f);
                form_death_thuds(57);
                *phase = 2;
            }
            break;
        case 2:
            *phase = 3;
            // One frame passes at full speed before the slowing starts, which then takes 25 frames
            // from 250 to 0.
            break;
        default:
            // Slows by a fixed amount each frame, whatever the frame time.
            *speed = std::max(*speed - 10.0f, 0.0f);
            break;
    }
    if (player_timer_step(0)) {
        player_death_respawn();
    }
    movestate_set(0);
}

void form_knockback_start(int32_t anim, float end, float duration, int32_t sound) {
    form_anim_restart(anim, 0.0f, end, duration, ANIM_MODE_ONCE, true);
    sfx_play_id_pitch(sound, 1.8f);
    // The upward 510 against a gravity of -1200 lifts the player about 108 units.
    form_throw_from_hit(200.0f, 510.0f);
    player_modes_set(1, 1, 2, 3);
    player_collidable_clear();
    player_eyes_close();
}

void form_knockback_landing(uint8_t* phase) {
    // Eyes shut by form_knockback_start open again halfway through the animation.
    if (player_anim_crossed(0.5f)) {
        player_eyes_open();
    }
    if (*phase == 0 && player_landing_within(90.0f)) {
        player_anim_subrange_set(1.0f);
        *phase = 1;
    }
}

void form_knockback_end(void) {
    player_hurt_immunity_start();
    player_gravity_reset();
    player_collidable_set();
    // Repeated here for a knockback that ends before the animation's halfway point, which would
    // otherwise leave the eyes shut.
    player_eyes_open();
}

void form_fall_settle_update(float nearFloor, float land, float settleDuration, int32_t idle, uint8_t* phase) {
    if (*phase == 0 && player_landing_within(nearFloor)) {
        player_anim_subrange_set(land);
        // A looping fall must become a single run, or the animation would never stop and phase 2
        // could not finish.
        form_anim_mode_set(ANIM_MODE_ONCE);
        *phase = 1;
    } else if (*phase == 1 && player_landed()) {
        transform_fx_stop();
        player_target_speed_set(0.0f);
        player_anim_subrange_duration_set(1.0f, settleDuration);
        *phase = 2;
    }
    MoveStateId next = 0;
    // A tilted stick ends the settling at once in any phase, as long as the player has landed;
    // otherwise the landing animation plays out.
    if (player_landed() && (player_stick_zone_get() > 0 || (*phase == 2 && player_anim_stopped()))) {
        // Flag 25 turns a landing into the state from player_interrupt_4 instead of idle.
        next = player_flag_test(kHurtOnLandingFlag) ? player_interrupt_4() : idle;
    }
    movestate_set(next);
}

void form_rest_enter(int32_t anim, float duration) {
    player_anim_play_loop(anim, duration);
    player_modes_set(1, 1, 3, 2);
    player_target_speed_set(0.0f);
    // firstperson_lock_leave is not called by the rest steps, so the state's own exit has to pair
    // it with this.
    firstperson_lock_enter();
    player_face_lock_point();
}

void form_rest_update(int32_t idle) {
    player_face_lock_point();
    player_tilt_to_floor_full(false);
    firstperson_lock_update();
    // The rest lasts as long as any lock is on top, not just the first-person kind.
    movestate_set(player_lock_top_kind() == 0 ? idle : 0);
}

void form_death_exit(void) {
    music_location_lock_adjust(0);
    // Undoes the throw's -1200, which would otherwise carry over into the next state.
    player_gravity_reset();
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
    player_camera_release();
    player_eyes_open();
}

void form_tilt_level(void) {
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
}

bool form_state_in(int32_t state, const int32_t* states, int32_t count) {
    // A count of 0 gives false without reading the list.
    for (int32_t i = 0; i < count; i++) {
        if (states[i] == state) {
            return true;
        }
    }
    return false;
}

void form_anim_restart(int32_t id, float start, float end, float duration, int32_t mode, bool blend) {
    AnimController* ctl = player_anim_controller_get();
    if (ctl == nullptr) {
        return;
    }
    // The reset comes before the settings and the start after them, so the run uses these values
    // alone.
    anim_controller_reset(ctl);
    anim_controller_blend_set(ctl, blend ? 1 : 0);
    anim_controller_anim_id_set(ctl, id);
    // The range opens at 0 whatever start is; start only says where in it playback begins.
    anim_controller_range_set(ctl, 0.0f, end);
    anim_controller_start_phase_set(ctl, start);
    anim_controller_duration_set(ctl, duration);
    anim_controller_mode_set(ctl, mode);
    anim_controller_start(ctl);
}

// Changes the pace without restarting, so the animation goes on from where it is.
void form_anim_duration_set(float duration) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_duration_set(ctl, duration);
    }
}

void form_anim_mode_set(int32_t mode) {
    if (AnimController* ctl = player_anim_controller_get(); ctl != nullptr) {
        anim_controller_mode_set(ctl, mode);
    }
}
