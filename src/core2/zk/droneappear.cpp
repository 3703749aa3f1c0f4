// Drone commands 5 and 6: the player materialises in, or vanishes from, a rising and
// falling shower of sparkles; the vanish then leaves the level through its entrance.
// Phase 1 starts the shower, phase 2 fades the model, phase 3 waits before the idle
// state.
#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core2/ch/playerprobe.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/gc/pausemenu.h"
#include "core2/zk/drone.h"
#include "core2/zk/statechoice.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "core2/zv/playermodel.h"

#include <stdint.h>

namespace {

constexpr int32_t kTrack = 67;
constexpr float kEmitStep = 0.02f;
constexpr float kFadeSeconds = 0.4f;
constexpr float kShowerHeight = 130.0f;

// There is one shared record for both commands, so a single shower can run at a time. Entering
// either command resets it.
struct Shower {
    bool vanishing;
    int32_t phase;
    float remaining;
    float emitTimer;
    ParticleEmitter* emitters[2];
};

Shower s;

ParticleEmitter* drone_emitter_preset(int32_t model) {
    ParticleEmitter* emitter = particle_emitter_new(60);
    if (emitter == nullptr) {
        return nullptr;
    }
    // The emitters are held for the whole command and given back in the exit handler.
    particle_emitter_keep(emitter);
    particle_emitter_set_model(emitter, model);
    particle_emitter_set_fade(emitter, 0.3f, 0.8f);
    particle_emitter_set_scale_range(emitter, 0.15f, 0.22f);
    particle_emitter_set_end_scale_range(emitter, 0.03f, 0.05f);
    particle_emitter_set_spin_range(emitter, 0.0f, 0.0f, 300.0f, 0.0f, 0.0f, 300.0f);
    particle_emitter_set_lifetime_range(emitter, 0.55f, 0.55f);
    // For the vanish the spawn area is set once here. When appearing, it differs between the
    // rising and the falling particle and is set before each spawn.
    if (s.vanishing) {
        particle_emitter_set_spawn_offset_range(emitter, -45.0f, 0.0f, -45.0f, 45.0f, 0.0f, 45.0f);
    }
    return emitter;
}

// One rising particle from the player's feet and one falling from above its head.
void EmitRiseAndFall(ParticleEmitter* emitter, const Vec3f& feet) {
    if (emitter == nullptr) {
        return;
    }
    const Vec3f top = { feet.x, feet.y + kShowerHeight, feet.z };
    if (!s.vanishing) {
        particle_emitter_set_spawn_offset_range(emitter, -45.0f, -5.0f, -45.0f, 45.0f, 10.0f, 45.0f);
    }
    particle_emitter_set_position(emitter, &feet);
    particle_emitter_set_acceleration_range(emitter, 0.0f, 700.0f, 0.0f, 0.0f, 1200.0f, 0.0f);
    particle_emitter_spawn(emitter, 1);
    if (!s.vanishing) {
        particle_emitter_set_spawn_offset_range(emitter, -45.0f, -10.0f, -45.0f, 45.0f, 10.0f, 45.0f);
    }
    particle_emitter_set_position(emitter, &top);
    particle_emitter_set_acceleration_range(emitter, 0.0f, -700.0f, 0.0f, 0.0f, -1200.0f, 0.0f);
    particle_emitter_spawn(emitter, 1);
}

// Emits by elapsed time and not per frame, catching up after a slow one. With the timer at 0 and a
// frame of 0.05 seconds it makes three steps and ends at about 0.01; each step gives four
// particles, two from each emitter.
void drone_emit_pair(void) {
    s.emitTimer -= frametime_delta();
    while (s.emitTimer < 0.0f) {
        s.emitTimer += kEmitStep;
        Vec3f feet;
        player_pos_get_raw(&feet);
        for (ParticleEmitter* emitter : s.emitters) {
            EmitRiseAndFall(emitter, feet);
        }
    }
}

void Enter(bool vanishing) {
    const FormAnim anim = drone_anim_r_get();
    player_anim_play_loop(anim.id, anim.seconds);
    player_modes_set(1, 1, 3, 7);
    groundprobe_set_mode(6);
    // The record is cleared before the direction is stored, and the direction before the emitters
    // are made, because their setup reads it.
    s = Shower {};
    s.vanishing = vanishing;
    s.emitters[0] = drone_emitter_preset(1814);
    s.emitters[1] = drone_emitter_preset(1811);
    s.phase = 1;
    s.remaining = vanishing ? 0.3f : 0.2f;
}

// Runs when the phase's time is up, does the work that opens the next phase and sets its duration.
// After phase 3 it hands the player to the idle state.
void EndPhase(void) {
    switch (s.phase) {
    case 1:
        music_track_play_continue(kTrack, 32000);
        music_track_release(kTrack);
        s.remaining = kFadeSeconds;
        if (!s.vanishing) {
            // An appearing player is made fully transparent here, before the fade brings it in
            // from 0.
            player_model_alpha_set(0);
            player_model_refresh();
        }
        s.phase = 2;
        break;
    case 2:
        music_track_fade_to(kTrack, 0, 2000);
        if (s.vanishing) {
            // The vanish asks to leave the level and waits 2 seconds with the model mode at 0,
            // which holds off the idle state meanwhile.
            pausemenu_exit_to_level_entry();
            player_model_mode_set(0);
            s.remaining = 2.0f;
        } else {
            s.remaining = 0.55f;
        }
        s.phase = 3;
        break;
    default:
        movestate_set(drone_idle_state_get());
        break;
    }
}

void Update(void) {
    if (s.phase <= 2) {
        drone_emit_pair();
    }
    s.remaining -= frametime_delta();
    if (s.phase == 2) {
        // Remaining time runs from 0.4 down to 0, so the two ranges are mirrored. With 0.1 seconds
        // left a vanishing player has alpha 63 and an appearing one 191. The clamp makes the last
        // update of the phase give exactly 0 or 255, as the alpha is set before the phase ends.
        const float alpha = s.vanishing ? math_remap_clamped(s.remaining, 0.0f, kFadeSeconds, 0.0f, 255.0f)
                                        : math_remap_clamped(s.remaining, 0.0f, kFadeSeconds, 255.0f, 0.0f);
        player_model_alpha_set(static_cast<int32_t>(alpha));
    }
    if (s.remaining <= 0.0f) {
        EndPhase();
    }
}

void Exit(void) {
    // Taken by reference, so that the stored pointers themselves are nulled and no freed emitter
    // stays in the shared record.
    for (ParticleEmitter*& emitter : s.emitters) {
        particle_emitter_free(emitter);
        emitter = nullptr;
    }
    groundprobe_set_mode(1);
    player_model_refresh();
}

} // namespace

void drone_appear_enter(void) {
    Enter(false);
}

void drone_appear_update(void) {
    Update();
}

void drone_appear_exit(void) {
    Exit();
}

void drone_vanish_enter(void) {
    Enter(true);
}

void drone_vanish_update(void) {
    Update();
}

void drone_vanish_exit(void) {
    Exit();
}
