// Drone command 4: the transformation sequence. The player rises in a spiral of
// sparkles while its body swells and shrinks, a flash hides the change of form, and
// the new form settles back to the ground. Nine timed phases; the sequence ignores
// every interrupt.
#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/anim/bonepose.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/util/heading.h"
#include "core2/map/mapmodel.h"
#include "core2/nc/camera_shake.h"
#include "core2/util/pitchctl.h"
#include "core2/util/rollctl.h"
#include "core2/zk/drone.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodel.h"
#include "core2/zv/playerparts.h"
#include "core2/zv/playerstate.h"

#include <cmath>
#include <numbers>

namespace {

// Steps the player through timed phases that share the one Sequence s. Entering resets s, opens
// two sparkle streams, hooks the bone wobble into the player's pose and starts phase 1. Each
// update moves the sparkles, counts the phase down, lets RunPhase write height, tint and scale for
// the frame, and at zero either enters the next phase or picks the next move state. One-off
// actions sit in EnterPhase and gradual ones in RunPhase. Exit takes back the hook, streams, tint
// and flag, so every enter needs its exit.
constexpr int32_t kFormNormal = 1;
constexpr int32_t kFormSpecial = 7;
constexpr int32_t kSpecialArrivalState = 51;
constexpr int32_t kSequenceFlag = 27;
constexpr int32_t kWobbleBone = 3;
constexpr float kSparkleStep = 0.017f;
// Phase 1 adds this height and phase 9 takes it away again, both measured from baseHeight.
constexpr float kRise = 90.0f;
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// Seconds of phases 1 to 9.
constexpr float kPhaseSeconds[] = { 2.8f, 0.5f, 0.05f, 0.8f, 0.1f, 0.1f, 0.8f, 1.0f, 0.7f };
constexpr int32_t kLastPhase = 9;

struct Sequence {
    int32_t phase;
    // Seconds left in the phase; it runs downward, so blends go from the full length to 0.
    float remaining;
    bool sparkling;
    float baseHeight;
    float spinRate;
    float spinTimer;
    // Orbit clock, advanced by spinRate, so it runs slower than real time while the spiral is
    // still winding up.
    float orbitTime;
    float spinRadius;
    float sparkleSize;
    float boneBase;
    float boneWobble;
    float totalTime;
    int32_t startForm;
    int32_t targetForm;
    ParticleEmitter* streams[2];
};

Sequence s;

// t remapped from [from, 0] onto [a, b].
float Over(float from, float a, float b) {
    // Halfway through phase 1, with 1.4 of 2.8 seconds left, a blend from 0 to 90 gives 45. The
    // clamp matters on a phase's last frame, when remaining may be below zero: the end value is
    // then hit exactly.
    return math_remap_clamped(s.remaining, from, 0.0f, a, b);
}

void Tint(float from, int32_t r0, int32_t g0, int32_t b0, int32_t r1, int32_t g1, int32_t b1) {
    map_tint_set(static_cast<int32_t>(Over(from, static_cast<float>(r0), static_cast<float>(r1))),
                 static_cast<int32_t>(Over(from, static_cast<float>(g0), static_cast<float>(g1))),
                 static_cast<int32_t>(Over(from, static_cast<float>(b0), static_cast<float>(b1))));
}

void drone_pose_wobble(BonePose* pose, void*) {
    float scale[3];
    for (int32_t i = 0; i < 3; i++) {
        // The wave repeats every half second. The three axes sit a third of a cycle apart, so the
        // body stretches on one axis while it shrinks on others and the three scales keep the same
        // sum.
        const float wave = std::sin(kTwoPi * (static_cast<float>(i) / 6.0f + s.totalTime) / 0.5f);
        // The wobble is a share of the base: base 0.8 with wobble 0.4 swings between 0.48 and
        // 1.12.
        scale[i] = s.boneBase + s.boneWobble * s.boneBase * wave;
    }
    bone_pose_scale_set(pose, kWobbleBone, scale);
}

// Returns null when no emitter can be had; the sequence then runs without that stream, because
// EmitSparkle tests for it.
ParticleEmitter* SparkleStream(int32_t model) {
    ParticleEmitter* emitter = particle_emitter_new(50);
    if (emitter == nullptr) {
        return nullptr;
    }
    // The stream is used across many frames through the pointer in s.streams, and
    // drone_transform_exit gives it back.
    particle_emitter_keep(emitter);
    particle_emitter_set_model(emitter, model);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -50.0f, 0.0f, 0.0f, -50.0f, 0.0f);
    particle_emitter_set_fade(emitter, 0.4f, 0.8f);
    particle_emitter_set_end_scale_range(emitter, 0.03f, 0.03f);
    particle_emitter_set_spin_range(emitter, 0.0f, 0.0f, 300.0f, 0.0f, 0.0f, 300.0f);
    particle_emitter_set_lifetime_range(emitter, 0.65f, 0.65f);
    particle_emitter_set_cull_radius(emitter, 1.0f);
    return emitter;
}

void EmitSparkle(ParticleEmitter* emitter, const Vec3f& at, float angle) {
    if (emitter == nullptr) {
        return;
    }
    const float vx = 30.0f * std::sin(angle);
    const float vz = 30.0f * std::cos(angle);
    particle_emitter_set_position(emitter, &at);
    // Minimum and maximum are equal, here and for the scale, so sparkles do not scatter.
    particle_emitter_set_velocity_range(emitter, vx, 10.0f, vz, vx, 10.0f, vz);
    particle_emitter_set_scale_range(emitter, s.sparkleSize, s.sparkleSize);
    particle_emitter_spawn(emitter, 1);
}

// Two streams orbiting the player in opposite directions, one rising as the other
// sinks.
void drone_sparkle_spin(void) {
    s.spinTimer -= frametime_delta();
    // Sparkles are spaced by time, not by frame: a frame of 1/30 second owes about two per stream,
    // and the loop emits them all. The timer starts at 0, so the first frame that takes any time
    // already emits.
    while (s.spinTimer < 0.0f) {
        s.spinTimer += kSparkleStep;
        s.orbitTime += s.spinRate * kSparkleStep;
        // f is the share of a turn done and g the share of the climb. A climb of 1.14 takes three
        // turns of 0.38; at spinRate 1 a turn holds about 22 sparkles.
        const float f = s.orbitTime / 0.38f - std::floor(s.orbitTime / 0.38f);
        const float g = s.orbitTime / 1.14f - std::floor(s.orbitTime / 1.14f);
        const float a = kTwoPi * f;
        const float half = f + 0.5f - std::floor(f + 0.5f);
        // This angle, with the minus signs below, mirrors the first stream in x. At f = 0 both are
        // at +z; at f = 0.25 the first is at +x and the second at -x.
        const float b = kTwoPi * (1.0f - half);
        Vec3f player;
        player_pos_get_raw(&player);
        const Vec3f first = { player.x + std::sin(a) * s.spinRadius, player.y + 130.0f * g,
                              player.z + std::cos(a) * s.spinRadius };
        const Vec3f second = { player.x - std::sin(b) * s.spinRadius, player.y + 130.0f * (1.0f - g),
                               player.z - std::cos(b) * s.spinRadius };
        EmitSparkle(s.streams[0], first, a);
        EmitSparkle(s.streams[1], second, a);
    }
}

void Burst(int32_t model, float size, int32_t count, const Vec3f& at) {
    // Unlike the streams, a burst's emitter is neither kept nor stored, so nothing here touches it
    // after the spawn.
    if (ParticleEmitter* emitter = particle_emitter_new(count); emitter != nullptr) {
        particle_emitter_set_model(emitter, model);
        particle_emitter_set_position(emitter, &at);
        particle_emitter_set_scale_range(emitter, size, size);
        particle_emitter_set_fade(emitter, 0.0f, 0.5f);
        particle_emitter_set_lifetime_range(emitter, 0.3f, 0.5f);
        particle_emitter_set_velocity_range(emitter, -200.0f, -200.0f, -200.0f, 200.0f, 200.0f, 200.0f);
        particle_emitter_spawn(emitter, count);
    }
}

// The flash that hides the change: above the player, pulled toward the camera.
void drone_flash(void) {
    Vec3f at;
    player_pos_get_raw(&at);
    at.y += 30.0f;
    Vec3f camera;
    viewport_position_get(&camera);
    const float dx = camera.x - at.x;
    const float dy = camera.y - at.y;
    const float dz = camera.z - at.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Dividing by a length near zero would spoil the position, so a camera at this very point
    // leaves it alone.
    if (length > 0.01f) {
        // Moves 80 units toward the camera but never past it: from 400 units away the share is
        // 0.2, from 50 units it is 1.
        const float pull = std::fmin(80.0f, length) / length;
        at = { at.x + dx * pull, at.y + dy * pull, at.z + dz * pull };
    }
    Burst(1732, 3.2f, 1, at);
    Burst(1730, 3.0f, 1, at);
    Burst(1811, 0.5f, 4, at);
    Burst(1814, 0.5f, 4, at);
}

void ChangeForm(void) {
    camera_shake_start(2, 80.0f, 0.85f);
    sfx_play_id_pitch(327, 1.0f);
    if (s.startForm == kFormSpecial || s.targetForm == kFormSpecial) {
        heading_set_current(heading_current() + 180.0f);
        heading_snap_to_target();
        heading_set_target(heading_current());
    }
    // Phase 4 has shrunk bone 3 to a base of 0.09 by now and the flash began one phase earlier, so
    // the swap happens while there is little to see. The form is set before the model is refreshed
    // and the new loop starts.
    player_transform_set(s.targetForm);
    player_model_refresh();
    const FormAnim anim = drone_anim_q_get();
    player_anim_play_loop(anim.id, anim.seconds);
}

// Takes phases 1 to 9 only, since the number indexes kPhaseSeconds. Time overrun in the last phase
// is dropped: at 30 frames a second, phase 3 with its 0.05 seconds lasts two frames.
void EnterPhase(int32_t phase) {
    s.phase = phase;
    s.remaining = kPhaseSeconds[phase - 1];
    switch (phase) {
    case 1:
        s.sparkling = true;
        // Saved before the rise begins, as phase 9 uses it to return to the same height.
        s.baseHeight = player_pos_y();
        sfx_play_id_pitch_volume(382, 1.0f, 14976);
        player_ground_mode_set(7);
        break;
    case 2:
        player_ground_mode_set(11);
        break;
    case 5:
        drone_flash();
        break;
    case 6:
        ChangeForm();
        break;
    case 8:
        // Plays only when both forms are 1; a sequence that really changes form stays without this
        // track.
        if (s.startForm == kFormNormal && s.targetForm == kFormNormal) {
            music_track_play(60, 28000);
        }
        break;
    case 9:
        s.sparkling = false;
        player_ground_mode_set(7);
        break;
    default:
        break;
    }
}

// The phase's work for this frame.
void RunPhase(void) {
    // The lengths written in these cases must match kPhaseSeconds, or a blend would start late or
    // jump. Each value starts where an earlier phase left it, such as boneBase going 0.8, 1.2,
    // 0.09, 1.0. Phases 5 and 6 have only their entry actions.
    switch (s.phase) {
    case 1:
        player_pos_y_set(s.baseHeight + Over(2.8f, 0.0f, kRise));
        s.spinRate = Over(2.8f, 0.28f, 1.0f);
        s.spinRadius = Over(2.8f, 180.0f, 55.0f);
        s.sparkleSize = Over(2.8f, 0.04f, 0.35f);
        s.boneBase = Over(2.8f, 1.0f, 0.8f);
        s.boneWobble = Over(2.8f, 0.05f, 0.4f);
        Tint(2.8f, 255, 255, 255, 200, 80, 80);
        break;
    case 2:
        s.boneWobble = Over(0.5f, 0.4f, 0.6f);
        break;
    case 3:
        s.boneBase = Over(0.05f, 0.8f, 1.2f);
        break;
    case 4:
        s.boneBase = Over(0.8f, 1.2f, 0.09f);
        break;
    case 7:
        s.boneBase = Over(0.8f, 0.09f, 1.0f);
        break;
    case 8:
        s.sparkleSize = Over(1.0f, 0.35f, 0.03f);
        s.boneWobble = Over(1.0f, 0.6f, 0.05f);
        Tint(1.0f, 200, 80, 80, 255, 255, 255);
        break;
    case 9:
        player_pos_y_set(s.baseHeight + Over(0.7f, kRise, 0.0f));
        break;
    default:
        break;
    }
}

} // namespace

void drone_transform_enter(void) {
    const FormAnim anim = drone_anim_p_get();
    player_anim_play_loop(anim.id, anim.seconds);
    player_modes_set(1, 1, 3, 7);
    player_velocity_set(nullptr);
    player_target_velocity_set(nullptr);
    pitchctl_set_target(0.0f);
    rollctl_set_target(0.0f);
    groundprobe_set_mode(6);
    // Overwrites the stream pointers too, so the emitters of an earlier run must already have been
    // freed by the exit.
    s = Sequence {};
    s.streams[0] = SparkleStream(1142);
    s.streams[1] = SparkleStream(1143);
    // The first update emits sparkles before RunPhase writes phase 1's values, so rate, radius and
    // size need usable values here.
    s.spinRate = 1.0f;
    s.spinRadius = 55.0f;
    s.sparkleSize = 0.35f;
    s.boneBase = 1.0f;
    // Both forms are read now because ChangeForm later makes the current form the target.
    s.startForm = player_transform_get();
    s.targetForm = player_pending_transform_get();
    // Hooked only after boneBase is 1; with the zero of a fresh Sequence the bone would be scaled
    // to nothing.
    player_anim_pose_hook_set(drone_pose_wobble);
    player_flag_set(kSequenceFlag);
    EnterPhase(1);
}

void drone_transform_update(void) {
    s.totalTime += frametime_delta();
    if (s.sparkling) {
        drone_sparkle_spin();
    }
    s.remaining -= frametime_delta();
    // Runs before the test for the end, so a phase's final values are applied even on the frame
    // that ends it.
    RunPhase();
    if (s.remaining > 0.0f) {
        return;
    }
    if (s.phase == kLastPhase) {
        movestate_set(drone_idle_state_get());
    } else if (s.phase == kLastPhase - 1 && player_transform_get() == kFormSpecial) {
        // Form 7 leaves after phase 8, so phase 9's descent is skipped and the player is not
        // lowered here.
        movestate_set(kSpecialArrivalState);
    } else {
        EnterPhase(s.phase + 1);
    }
}

void drone_transform_exit(void) {
    groundprobe_set_mode(1);
    // Phase 8 already fades back to white; this covers a sequence left before that.
    map_tint_set(255, 255, 255);
    for (ParticleEmitter*& emitter : s.streams) {
        particle_emitter_free(emitter);
        emitter = nullptr;
    }
    // Left in place, the hook would go on scaling bone 3 in later states.
    player_anim_pose_hook_set(nullptr);
    player_lock_reapply();
    player_flag_clear(kSequenceFlag);
}
