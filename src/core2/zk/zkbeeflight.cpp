// The bee form's take-off (139) and flight (140). The flight flaps through the spaced
// timer slots: each flap lasts a second, at most four run at once, and while any runs
// the bee climbs at 400 per flap. Its speed, sink rate and buzz follow its pitch.
#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/util/heading.h"
#include "core2/nc/camera_dynamic.h"
#include "core2/util/pitchctl.h"
#include "core2/zv/playerpredicates.h"
#include "core2/util/rand.h"
#include "core2/util/rollctl.h"
#include "core2/fx/trailsparkle.h"
#include "core2/zk/formcommon.h"
#include "core2/zk/formstates.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/eyelids.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playercamera.h"
#include "core2/zv/playerinput.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playersound.h"

#include <cmath>

namespace {

// Carries the bee from the take-off leap into flight, then steers it until it lands. In each
// flight update Steer sets the roll, heading and pitch targets, the running flaps are counted, and
// that count drives the wing speed, Buzz and Climb. Glide comes after Climb and turns the current
// pitch into forward speed and sink limit, and the flap slots are updated last. Pitch is an angle
// from 0 to 360 where 0 to 80 points down and 300 to 360 points up, so comparisons must allow for
// the gap between.
constexpr MoveStateId kIdle = 133;
constexpr MoveStateId kTakeOff = 139;
constexpr MoveStateId kFlight = 140;
constexpr int32_t kFlightAnim = 476;
constexpr int32_t kHoverFlag = 9;
constexpr float kFlapSeconds = 1.0f;
constexpr float kFlapCeiling = 7500.0f;
// Indexed by the flap count from 0 to 4, like kBuzzBonus: more flaps mean a shorter wing cycle and
// a higher buzz.
constexpr float kFlapDurations[] = { 0.38f, 0.3f, 0.24f, 0.18f, 0.14f };
constexpr float kBuzzBonus[] = { 0.0f, 0.2f, 0.3f, 0.4f, 0.5f };
constexpr int32_t kMaxFlaps = 4;

uint8_t sPhase;
uint8_t sTakeOffPhase;

// The trail sparkle of a wing beat, beside the bee and a little above it.
void FlapSparkle() {
    Vec3f at;
    player_pos_get(&at);
    at.x += rand_range(-30.0f, 30.0f);
    at.y += rand_range(30.0f, 60.0f);
    at.z += rand_range(-30.0f, 30.0f);
    fx_projectile11_set_variant(3);
    fx_projectile11_set_size(80);
    fx_projectile_spawn_kind11(&at, 0.5f);
}

// fmod keeps the sign, so negative angles need the extra turn: -30 becomes 330, and 370 becomes
// 10.
float Wrap(float angle) {
    angle = std::fmod(angle, 360.0f);
    return angle < 0.0f ? angle + 360.0f : angle;
}

void AddFlap() {
    spaced_slot_add(kFlapSeconds);
}

// The cap limits the climb to 1600 and also keeps the index inside the two five-entry tables.
int32_t ActiveFlaps() {
    const int32_t n = spaced_slots_count();
    return n > kMaxFlaps ? kMaxFlaps : n;
}

// Banking with the stick, harder and faster with R held; the stick's y pitches.
void Steer() {
    const bool sharp = player_button_state(PLAYER_BUTTON_R) != 0;
    heading_rates_set(500.0f, sharp ? 30.0f : 2.0f);
    const float limit = sharp ? 85.0f : 65.0f;
    const float step = sharp ? 6.0f : 3.0f;
    const float x = player_stick_x_get();
    // Half left without R gives -32.5, stored as 327.5.
    rollctl_set_target(Wrap(math_remap(x, -1.0f, 1.0f, -limit, limit)));
    // The target moves on every update, by up to 3 degrees or 6 with R; full right lowers it.
    heading_set_target(Wrap(heading_target() + math_remap(x, -1.0f, 1.0f, step, -step)));
    const float y = player_stick_y_get();
    // Pushing y to 1 asks for 80, pulling to -1 for 300 (that is -60), and -0.5 gives 330.
    pitchctl_set_target(y >= 0.0f ? math_remap(y, 0.0f, 1.0f, 0.0f, 80.0f)
                                  : math_remap(y, -1.0f, 0.0f, 300.0f, 360.0f));
}

void Buzz(int32_t flaps) {
    float pitch = 0.9f + kBuzzBonus[flaps];
    const float w = pitchctl_current();
    // Pitch colours the sound just while the bee sinks: at 40 with no flaps and B held it is 0.9 +
    // 0.115 + 0.12 = 1.135, and at 330 the pitch term is -0.1.
    if (player_velocity_y_get() < 0.0f) {
        if (w < 300.0f) {
            pitch += math_remap_clamped(w, 0.0f, 80.0f, 0.0f, 0.23f);
        }
        if (w > 80.0f) {
            pitch += math_remap_clamped(w, 300.0f, 360.0f, -0.2f, 0.0f);
        }
    }
    if (flaps == 0 && player_button_state(PLAYER_BUTTON_B) != 0) {
        pitch += 0.12f;
    }
    buzz_pitch_set(pitch);
    buzz_update();
}

void Climb(int32_t flaps) {
    // The first flap only switches the phase; the lift starts on the next update.
    if (sPhase == 0) {
        if (flaps > 0) {
            sPhase = 1;
        }
        return;
    }
    // Raises the nose by 30 degrees from what Steer has just set: 0 becomes 330 and 80 becomes 50.
    // Without that fresh target each update would take off another 30.
    float target = Wrap(pitchctl_target() - 30.0f);
    // Only a steep upward target can land in the gap, such as 300 - 30 = 270, so it is held at
    // 300.
    if (target > 80.0f && target < 300.0f) {
        target = 300.0f;
    }
    pitchctl_set_target(target);
    pitchctl_rates_set(1000.0f, 2.2f);
    if (flaps > 0) {
        player_velocity_y_set(400.0f * static_cast<float>(flaps));
        FlapSparkle();
    } else {
        pitchctl_rates_set(500.0f, 1.2f);
        sPhase = 0;
    }
}

// Speed and sink rate by the pitch: nose down dives faster and sinks harder, nose up
// slows down.
float Glide() {
    // Hovering clears the velocity after Climb has run, so a flap in the same update gives no
    // lift, and the 0 returned stays 0 when B doubles it.
    if (player_flag_test(kHoverFlag)) {
        player_terminal_speed_set(0.0f);
        player_velocity_set(nullptr);
        return 0.0f;
    }
    const float w = pitchctl_current();
    // Steeper than 60 trades forward speed for sinking: at 70 the speed is 330 and the sink limit
    // about -683.
    if (w <= 80.0f) {
        player_terminal_speed_set(math_remap_clamped(w, 60.0f, 80.0f, -99.9f, -1266.66f));
        return math_remap_clamped(w, 60.0f, 80.0f, 600.0f, 60.0f);
    }
    player_terminal_speed_set(math_remap_clamped(w, 300.0f, 310.0f, -399.99f, -99.9f));
    // Pointing up costs speed: 600 from 340 on, 300 at 320 and none at 300.
    return math_remap_clamped(w, 300.0f, 340.0f, 0.0f, 600.0f);
}

} // namespace

void bee_takeoff_enter(void) {
    bee_enter_form_settings();
    player_anim_play_once_noblend(479, 1.5f);
    player_modes_set(1, 1, 3, 6);
    if (player_stick_magnitude_get() != 0.0f) {
        heading_set_target(player_stick_world_yaw());
    }
    player_move_yaw_set(heading_target());
    player_target_speed_set(0.0f);
    player_gravity_set(-1200.0f);
    sTakeOffPhase = 0;
}

void bee_takeoff_update(void) {
    MoveStateId next = 0;
    if (sTakeOffPhase == 0) {
        if (player_anim_crossed(0.266f)) {
            player_velocity_y_set(1600.0f);
            sfx_play_id_pitch(12, 0.7f);
            sTakeOffPhase = 1;
        }
    } else {
        FlapSparkle();
        if (player_anim_stopped()) {
            player_anim_play_loop(kFlightAnim, 0.38f);
        }
        // The leap at 1600 against a gravity of -1200 peaks after about 1.3 seconds; flight takes
        // over once the bee starts to sink.
        if (player_velocity_y_get() < 0.0f) {
            next = kFlight;
        }
    }
    movestate_set(next);
}

void bee_flight_enter(void) {
    player_anim_play_loop(kFlightAnim, 0.38f);
    player_modes_set(1, 1, 3, 3);
    player_target_speed_set(player_flag_test(kHoverFlag) ? 0.0f : 600.0f);
    player_velocity_set_yaw_speed(heading_target(), player_target_speed_get());
    player_move_yaw_set(heading_target());
    player_camera_special_set(4);
    const MoveStateId previous = movestate_previous();
    // Set up just once per flight. The slots are cleared here, before the first flap is added
    // below, which would otherwise be lost.
    if (previous != kFlight) {
        player_model_height_offset_set(65.0f);
        heading_mode_set(3);
        rollctl_rates_set(500.0f, 2.0f);
        pitchctl_rates_set(500.0f, 1.2f);
        player_gravity_set(-300.0f);
        player_terminal_speed_set(-99.9f);
        spaced_slots_clear();
        spaced_slots_enable(1);
        buzz_open();
    }
    // After a take-off no flap is added, so the bee glides until A is pressed; from elsewhere it
    // starts with one flap.
    if (previous == kTakeOff) {
        sPhase = 1;
    } else {
        AddFlap();
        sPhase = 0;
    }
}

void bee_flight_update(void) {
    camera_dynamic_set_distance_params(2.0f, 2000.0f, 350.0f);
    Steer();
    if (player_button_pressed(PLAYER_BUTTON_A) && player_pos_y() < kFlapCeiling) {
        AddFlap();
    }
    // Under water a new flap follows whenever none is left, without the height test, so the bee
    // keeps rising.
    if (spaced_slots_count() == 0 && player_is_underwater()) {
        AddFlap();
    }
    const int32_t flaps = ActiveFlaps();
    form_anim_duration_set(kFlapDurations[flaps]);
    Buzz(flaps);
    Climb(flaps);
    float speed = Glide();
    player_move_yaw_set(heading_current());
    if (player_button_state(PLAYER_BUTTON_B) != 0) {
        speed *= 2.0f;
    }
    player_target_speed_set(speed);
    spaced_slots_update();
    // Landing counts only out of water, because the idle state sends an underwater bee straight
    // back to flight.
    movestate_set(player_landed() && !player_is_underwater() ? kIdle : 0);
}

void bee_flight_exit(void) {
    // Flight followed by flight keeps its camera, slots and buzz, matching the set-up that the
    // enter skips.
    if (movestate_next() == kFlight) {
        return;
    }
    player_model_height_offset_set(0.0f);
    // Needed even when a ground state of the bee follows, since the bank and pitch of the flight
    // would stay on.
    form_tilt_level();
    player_camera_release();
    player_gravity_terminal_reset();
    spaced_slots_enable(0);
    buzz_close();
    bee_leave_form_settings();
}
