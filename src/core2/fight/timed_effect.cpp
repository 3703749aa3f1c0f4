// The timed effect of the cutscene maps: it waits a quarter second per degree of its
// spawn yaw, then plays its animation once, sparking at a node of the shared node
// table while it plays, and leaves at the animation's end.
#include "core2/fight/fight_scene.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"

namespace {

// The first update turns the spawn yaw into a countdown and builds the spark emitter; later ones
// step a small state machine that waits, plays the animation once and removes the actor. The draw
// function only reads that state and feeds the emitter, so sparks need the setup to have run. Both
// work through the actor's state and emitters[0], and the marker's free callback gives the emitter
// back.
enum TimedState {
    kWaiting = 1,
    kPlaying = 2,
};

// A yaw of 40 gives a wait of 10 seconds; a yaw of 0 starts the animation on the first waiting
// step.
constexpr float kDelayPerDegree = 0.25f;
constexpr float kEndPhase = 0.999f;
constexpr uint32_t kCapacity = 256;
constexpr int32_t kSparkModel = 1794;
constexpr int32_t kSparkNode = 5;
constexpr float kSparkChance = 0.8f;
constexpr int32_t kSparkColour[3] = { 255, 240, 200 };
constexpr float kSpin = 600.0f;
constexpr EmitterAccelPreset kRise = {
    { -30.0f, 60.0f, -30.0f }, { 30.0f, 120.0f, 30.0f }, { 0.0f, -50.0f, 0.0f }, { 0.0f, -50.0f, 0.0f }
};
constexpr EmitterScalePreset kSize = {
    { 0.3f, 0.5f }, { 1.2f, 1.6f }, { 0.0f, 0.01f }, { 0.6f, 0.8f }, 0.1f, 0.6f
};

// The emitter is the actor's first; the wait is its kind float.
ParticleEmitter* EmitterOf(const ActorRecord* actor) {
    return static_cast<ParticleEmitter*>(actor->emitters[0]);
}

// Runs as the marker's free callback. Clearing the slot keeps EmitterOf from handing out a freed
// emitter.
void EmitterFree(ActorRecord* actor) {
    particle_emitter_free(EmitterOf(actor));
    actor->emitters[0] = nullptr;
}

ParticleEmitter* EmitterNew() {
    ParticleEmitter* emitter = particle_emitter_new(kCapacity);
    // Null ends up in the actor's emitter slot, and the draw function then goes on without sparks.
    if (emitter == nullptr) {
        return nullptr;
    }
    particle_emitter_set_model(emitter, kSparkModel);
    particle_emitter_set_frame_range(emitter, 3, 5);
    particle_emitter_set_color(emitter, kSparkColour);
    particle_emitter_set_alpha(emitter, 60);
    particle_emitter_set_spin_range(emitter, -kSpin, -kSpin, -kSpin, kSpin, kSpin, kSpin);
    particle_emitter_apply_accel_preset(emitter, &kRise);
    particle_emitter_apply_scale_preset(emitter, &kSize);
    particle_emitter_set_draw_flags(emitter, PARTICLE_DRAW_PASS4);
    particle_emitter_keep(emitter);
    return emitter;
}

} // namespace

void fight_timed_effect_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        if (actor->animator != nullptr) {
            anim_controller_blend_set(actor->animator, 0);
        }
        actor->kindFloat = actor->yaw * kDelayPerDegree;
        actor->emitters[0] = EmitterNew();
        marker_free_callback_set(actor->marker, EmitterFree);
    }
    switch (actor_state_get(actor)) {
        case kWaiting:
            actor->kindFloat -= frametime_delta();
            if (actor->kindFloat <= 0.0f) {
                actor->kindFloat = 0.0f;
                actor_state_play_from_start(actor, kPlaying);
                // With looping, the phase could wrap past kEndPhase between two updates and the
                // removal test would miss it.
                actor_anim_mode_once(actor);
            }
            break;
        case kPlaying:
            if (actor->animator != nullptr && anim_controller_phase_get(actor->animator) > kEndPhase) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

void fight_timed_effect_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // The model is drawn in every state; the returns below only skip the spark.
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || (marker->kindWord & MARKER_SEEN) == 0 || actor_state_get(actor) != kPlaying) {
        return;
    }
    ParticleEmitter* emitter = EmitterOf(actor);
    // At most one spark per draw, let through about four times in five, so the rate follows the
    // drawn frames and not the clock.
    if (emitter == nullptr || rand_unit() >= kSparkChance) {
        return;
    }
    // Starts from the actor's own position, which the node lookup may then replace.
    Vec3f at = actor->position;
    model_node_position_get(actor_shared_node_table_get(), kSparkNode, &at);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_spawn(emitter, 1);
}
