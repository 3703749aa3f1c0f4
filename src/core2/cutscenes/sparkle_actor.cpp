// The sparkling effect of the cutscene maps: it follows its path and, while it is
// seen, now and then throws a puff and a spark from a node of its model.
#include "core2/cutscenes/scene_actors.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/util/rand.h"

namespace {

// Feeds two particle emitters from one moving actor. The first update creates them in the actor's
// emitter slots and registers EmittersFree to release them with the marker. Every update then
// steps the path and, if the marker is seen and a random draw passes, moves the emitters to a
// model node and spawns one particle from each. A slot may be null when creation failed, and
// spawning skips it.
constexpr uint32_t kCapacity = 6;
constexpr int32_t kPuffModel = 1114;
constexpr int32_t kSparkModel = 1811;
constexpr int32_t kNode = 5;
// Applied per update, not per second, so the number of puffs depends on how often the actor
// updates.
constexpr float kChance = 0.4f;
constexpr float kSpin = 600.0f;
constexpr int32_t kPuffColour[3] = { 230, 230, 255 };
constexpr int32_t kSparkColour[3] = { 255, 255, 180 };
constexpr EmitterMotionPreset kPuffMotion = {
    { -20.0f, 20.0f, -20.0f }, { 20.0f, 60.0f, 20.0f }, { -10.0f, -10.0f, -10.0f }, { 10.0f, 10.0f, 10.0f }
};
constexpr EmitterMotionPreset kSparkMotion = {
    { -120.0f, 60.0f, -120.0f }, { 120.0f, 200.0f, 120.0f }, { -5.0f, -5.0f, -5.0f }, { 5.0f, 5.0f, 5.0f }
};
constexpr EmitterScalePreset kPuffSize = { { 0.4f, 0.6f }, { 1.0f, 1.4f }, { 0.0f, 0.01f }, { 0.8f, 1.0f }, 0.1f, 0.5f };
constexpr EmitterScalePreset kSparkSize = {
    { 0.1f, 0.15f }, { 0.0f, 0.0f }, { 0.0f, 0.01f }, { 0.5f, 0.7f }, 0.0f, 0.6f
};

// Builds either emitter; the two differ just in the four arguments. A failed allocation answers
// null, which the caller stores as it is.
ParticleEmitter* EmitterNew(int32_t model, const int32_t colour[3], const EmitterMotionPreset& motion,
                            const EmitterScalePreset& size) {
    ParticleEmitter* emitter = particle_emitter_new(kCapacity);
    if (emitter == nullptr) {
        return nullptr;
    }
    particle_emitter_set_model(emitter, model);
    particle_emitter_set_color(emitter, colour);
    particle_emitter_set_alpha(emitter, 255);
    particle_emitter_set_spin_range(emitter, -kSpin, -kSpin, -kSpin, kSpin, kSpin, kSpin);
    particle_emitter_apply_motion_preset(emitter, &motion);
    particle_emitter_apply_scale_preset(emitter, &size);
    particle_emitter_set_cull_override(emitter, 1);
    particle_emitter_set_draw_flags(emitter, PARTICLE_DRAW_PASS4);
    // The kept emitter belongs to the actor from here on, and EmittersFree is what gives it back.
    particle_emitter_keep(emitter);
    return emitter;
}

// Loops by reference so that the slot itself becomes null and no freed pointer stays behind in the
// actor.
void EmittersFree(ActorRecord* actor) {
    for (void*& emitter : actor->emitters) {
        particle_emitter_free(static_cast<ParticleEmitter*>(emitter));
        emitter = nullptr;
    }
}

} // namespace

void fight_sparkle_actor_update(ActorRecord* actor) {
    // Guards the one-time setup: running it again would overwrite the slots and lose the emitters
    // already in them.
    if (!actor_once_flag_take(actor)) {
        actor->emitters[0] = EmitterNew(kPuffModel, kPuffColour, kPuffMotion, kPuffSize);
        actor->emitters[1] = EmitterNew(kSparkModel, kSparkColour, kSparkMotion, kSparkSize);
        marker_free_callback_set(actor->marker, EmittersFree);
    }
    actor_path_step(actor);
    // The path step comes before this test, so the actor keeps moving unseen. The random number is
    // drawn only when the marker is seen.
    if ((actor->marker->kindWord & MARKER_SEEN) == 0 || rand_unit() >= kChance) {
        return;
    }
    Vec3f at = actor->position;
    marker_node_position(actor->marker, kNode, &at);
    for (void* emitter : actor->emitters) {
        if (emitter != nullptr) {
            particle_emitter_set_position(static_cast<ParticleEmitter*>(emitter), &at);
            particle_emitter_spawn(static_cast<ParticleEmitter*>(emitter), 1);
        }
    }
}
