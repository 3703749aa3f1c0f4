// "zkant": the ant form's idle (53), walk (54), jump (55), fall (56), hurt (62, 159),
// death (67), first-person look (142) and scripted (146) states. The ant stands on a smaller ground probe, set by every ant state
// entered from outside the form and given back when a state outside it follows.
#include "core1/moverequest.h"
#include "core1/sfxplayer.h"
#include "core2/anim/animctrl.h"
#include "core2/ch/playerprobe.h"
#include "core2/util/heading.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/util/rollctl.h"
#include "core2/level/world_actors.h"
#include "core2/zk/drone.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/holdstates.h"
#include "core2/zk/movestates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/appearance.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/facing.h"
#include "core2/zv/marker.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"

#include <stdint.h>

namespace {

// Runs the ant form's movement states as enter, update and exit functions. The enters call
// ProbeSize and the exits reach ant_exit_common, which compare the previous and next state with
// kAntStates so that the form's settings change only at its border. Updates steer, tilt and
// animate, then pass the next state to movestate_set, with 0 meaning stay. Jump, fall, hurt and
// death share sSubStep, which their enters reset.
constexpr MoveStateId kIdle = 53;
constexpr MoveStateId kWalk = 54;
constexpr MoveStateId kJump = 55;
constexpr MoveStateId kFall = 56;
constexpr MoveStateId kAntStates[] = { 53, 54, 55, 56, 62, 67, 142, 146 };
constexpr int32_t kJumpButton = 8;
constexpr int32_t kJumpAnim = 96;
constexpr int32_t kJumpSounds[] = { 84, 85, 86 };
constexpr int32_t kHurtOnLandingFlag = 25;
constexpr float kFallHeight = 60.0f;

uint8_t sSubStep;
// Index of the next jump sound. It is kept between jumps, so successive jumps play 84, 85, 86 and
// then 84 again.
uint8_t sJumpSound;
float sDeathSlide;

bool IsAntState(MoveStateId state) {
    for (MoveStateId ant : kAntStates) {
        if (ant == state) {
            return true;
        }
    }
    return false;
}

// Must run in the enter, while movestate_previous still tells where the player came from. Between
// two listed ant states the probe already has its size and is left alone.
void ProbeSize(void) {
    if (!IsAntState(movestate_previous())) {
        groundprobe_set_size(50.0f, 25.0f);
    }
}

void ant_exit_common(void) {
    if (!IsAntState(movestate_next())) {
        form_leave_settings();
    }
    // Done on every exit, even between ant states, because the walk switches to duration mode 2.
    player_anim_duration_mode_set(1);
}

void TargetSpeedFromStick(void) {
    const bool moving = player_stick_zone_get() > 0;
    // Any deflection gives at least 30 and a full one 500: a fraction of 0.5 gives 30 + 235 = 265.
    // A stick at rest gives 0, not 30.
    player_target_speed_set(moving ? 30.0f + 470.0f * player_stick_zone_fraction_get() : 0.0f);
}

void Tilt(void) {
    player_tilt_to_floor_full(false);
}

bool HighAboveFloor(void) {
    // The margin lets the ant cross small drops without entering the fall: over a floor at 200,
    // height 260 still counts as near and 261 does not.
    return player_pos_y() - groundprobe_floor_height() > kFallHeight;
}

void RestartJumpAnim(float duration, float start, float end, int32_t mode) {
    player_anim_restart_within(kJumpAnim, duration, start, end, 0.1f, mode);
}

} // namespace

void ant_idle_enter(void) {
    ProbeSize();
    player_anim_play_loop(94, 1.2f);
    player_modes_set(1, 1, 1, 2);
    player_target_speed_set(0.0f);
    pitchctl_rates_set(1000.0f, 12.0f);
    rollctl_rates_set(1000.0f, 12.0f);
    player_flag_set(3);
    player_flag_set(4);
    player_sequence_start();
}

// The first match wins and the fall comes last, so with the stick held over a drop the ant goes to
// the walk, whose own update then tests the height.
void ant_idle_update(void) {
    Tilt();
    MoveStateId next = 0;
    if (player_button_pressed(kJumpButton)) {
        next = kJump;
    } else if (player_stick_zone_get() > 0) {
        next = kWalk;
    } else if (player_first_person_requested()) {
        next = player_interrupt_2();
    } else if (HighAboveFloor()) {
        next = kFall;
    }
    movestate_set(next);
}

void ant_idle_exit(void) {
    player_sequence_stop();
    ant_exit_common();
}

void ant_walk_enter(void) {
    ProbeSize();
    player_anim_play_loop(95, 0.8f);
    player_modes_set(2, 1, 1, 2);
    // The speed bounds 30 and 500 are the ends of the range TargetSpeedFromStick produces; change
    // them together.
    player_anim_speed_map_set(30.0f, 500.0f, 0.44f, 0.2f);
    player_sequence_start();
}

void ant_walk_update(void) {
    Tilt();
    TargetSpeedFromStick();
    // The two footsteps lie half a cycle apart (0.7781 and 0.2781) and differ slightly in pitch.
    if (player_anim_crossed(0.7781f)) {
        sfx_play_id_flags(61, 1.04f, 14000, 8);
    } else if (player_anim_crossed(0.2781f)) {
        sfx_play_id_flags(61, 0.96f, 14000, 8);
    }
    // Releasing the stick is not enough: the walk goes on until the speed has dropped to 1 or
    // less. A jump or a fall takes priority over stopping.
    const MoveStateId stopped = player_stick_zone_get() == 0 && player_speed_at_most(1.0f) ? kIdle : 0;
    if (player_button_pressed(kJumpButton)) {
        movestate_set(kJump);
    } else if (HighAboveFloor()) {
        movestate_set(kFall);
    } else {
        movestate_set(stopped);
    }
}

void ant_walk_exit(void) {
    ant_exit_common();
    player_sequence_stop();
}

void ant_jump_enter(void) {
    ProbeSize();
    RestartJumpAnim(1.0f, 0.2987f, 0.4423f, ANIM_MODE_ONCE);
    player_modes_set(1, 1, 3, 6);
    // With the stick at rest the heading target stays as it was, so the ant jumps the way it was
    // already heading.
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    TargetSpeedFromStick();
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    // If nothing cuts the jump short, 693.5 against a gravity of -1200 peaks after about 0.58 s,
    // roughly 693.5 * 693.5 / 2400 = 200 units up.
    player_velocity_y_set(693.5f);
    player_gravity_set(-1200.0f);
    sfx_play_id_pitch_volume_no_water(kJumpSounds[sJumpSound], rand_range(1.75f, 1.85f), 32000);
    sJumpSound = static_cast<uint8_t>((sJumpSound + 1) % 3);
    sSubStep = 0;
}

// The sub-steps split one animation: take-off up to 0.4423, a slow stretch to 0.5026 in the air,
// then the landing part once the floor is within 130. Sub-step 3 waits for the end and picks idle.
void ant_jump_update(void) {
    TargetSpeedFromStick();
    form_jump_cut_on_release(kJumpButton);
    MoveStateId next = 0;
    switch (sSubStep) {
    case 0:
        if (player_anim_stopped()) {
            player_anim_subrange_duration_set(0.5026f, 5.0f);
            sSubStep = 1;
        }
        break;
    case 1:
        if (player_falling_near_floor(130.0f)) {
            player_anim_subrange_duration_set(1.0f, 1.0f);
            sSubStep = 2;
        }
        break;
    case 2:
        Tilt();
        if (player_landed()) {
            transform_fx_stop();
            sSubStep = 3;
        }
        break;
    default:
        if (player_anim_stopped()) {
            next = kIdle;
        }
        break;
    }
    // Checked in every sub-step, so form_ground_choice is asked on landing even if the animation
    // has not caught up.
    if (player_landed()) {
        player_target_speed_set(0.0f);
        next = form_ground_choice(next, kJump, kWalk);
    }
    movestate_set(next);
}

void ant_jump_exit(void) {
    // Undoes the -1200 set by ant_jump_enter, which would otherwise carry over into the next
    // state.
    player_gravity_reset();
    ant_exit_common();
}

void ant_fall_enter(void) {
    ProbeSize();
    // Starts at 0.4423, where the jump's take-off part ends, so a fall skips the push off the
    // ground.
    RestartJumpAnim(1.9f, 0.4423f, 1.0f, ANIM_MODE_STOPPED);
    player_modes_set(1, 1, 3, 6);
    sSubStep = 0;
}

void ant_fall_update(void) {
    Tilt();
    if (sSubStep == 0 && player_falling_near_floor(90.0f)) {
        player_anim_subrange_duration_set(1.0f, 2.0f);
        sSubStep = 1;
    }
    if (!player_landed()) {
        movestate_set(0);
    } else if (player_flag_test(kHurtOnLandingFlag)) {
        movestate_set(player_interrupt_4());
    } else {
        movestate_set(kIdle);
    }
}

void ant_exit(void) {
    ant_exit_common();
}

void ant_drone_enter(void) {
    ProbeSize();
    drone_dispatch_enter();
}

void ant_drone_exit(void) {
    drone_dispatch_exit();
    ant_exit_common();
}

namespace {

// Shared start of both hurt states, which differ only in the sound. The first part of the
// animation stops at 0.4899 and waits there for the floor.
void ant_hurt_start(int32_t sound) {
    ProbeSize();
    player_anim_restart(40, 0.0f, 0.4899f, 1.4f, true);
    sfx_play_id_pitch(sound, 1.8f);
    form_throw_from_hit(200.0f, 510.0f);
    player_modes_set(1, 1, 2, 3);
    player_collidable_clear();
    player_eyes_close();
    sSubStep = 0;
}

} // namespace

void ant_hurt_enter(void) {
    ant_hurt_start(56);
}

void ant_hurt2_enter(void) {
    ant_hurt_start(86);
}

void ant_hurt_update(void) {
    // Phase 0.5 lies beyond the first part's end, so the eyes open only after the near-floor step
    // below has extended the range.
    if (player_anim_crossed(0.5f)) {
        player_eyes_open();
    }
    if (sSubStep == 0 && player_falling_near_floor(90.0f)) {
        player_anim_subrange_set(1.0f);
        sSubStep = 1;
    }
    movestate_set(player_landed() ? kIdle : 0);
}

void ant_hurt_exit(void) {
    form_knockback_end();
    ant_exit_common();
}

void ant_death_enter(void) {
    ProbeSize();
    player_anim_restart(41, 0.0f, 0.523f, 1.6f, false);
    sfx_play_id_pitch(54, 1.8f);
    sDeathSlide = 250.0f;
    form_throw_from_hit(sDeathSlide, 510.0f);
    player_modes_set(1, 1, 2, 3);
    form_death_start();
    sSubStep = 0;
    player_timer_set(0, 2.9f);
}

void ant_death_update(void) {
    // Reapplied every frame from sDeathSlide. The landing code further down sets that to 0, so the
    // slide stops on the following update.
    player_target_speed_set(sDeathSlide);
    Tilt();
    switch (sSubStep) {
    case 0:
        if (player_landed()) {
            player_anim_subrange_set(1.0f);
            form_death_thuds(57);
            sSubStep = 1;
            sDeathSlide = 0.0f;
        }
        break;
    case 1:
        // The first part ends at 0.523, so 0.72 is reached only after landing has extended the
        // range; the second thud follows at 0.77.
        if (player_anim_crossed(0.72f)) {
            sSubStep = 2;
            sDeathSlide = 0.0f;
        }
        break;
    default:
        if (player_anim_crossed(0.77f)) {
            form_death_thuds(56);
        }
        break;
    }
    // Runs beside the sub-steps, so the respawn comes after 2.9 s even if the body has not landed.
    if (player_timer_step(0)) {
        player_death_respawn();
    }
    movestate_set(0);
}

void ant_look_enter(void) {
    ProbeSize();
    form_rest_enter(94, 2.0f);
}

void ant_look_update(void) {
    form_rest_update(kIdle);
}

void ant_look_exit(void) {
    // Releases the first-person view before the shared exit, which may also put back the form's
    // settings.
    firstperson_lock_leave();
    ant_exit_common();
}
