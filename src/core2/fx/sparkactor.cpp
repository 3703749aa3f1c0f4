// The sparking actor: after a delay set by its yaw it plays its animation once, and
// while it does each of its model nodes 5 to 14 sheds white sparks.
#include "core2/level/worldutil.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/state/frametime.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/actor/markers.h"
#include "core2/util/rand.h"

namespace {

// Runs a two-state actor whose update owns the timing and whose draw makes the sparks. The first
// update creates the emitter, stores it in the actor's first emitter slot and registers a callback
// that frees it with the marker. Waiting counts kindFloat down to zero and starts the animation;
// sparking lasts until the animation's end, when the actor removes itself. Draw reads the same
// state and slot, so no sparks appear during the wait.
constexpr int32_t kWaiting = 1;
constexpr int32_t kSparking = 2;
constexpr uint32_t kSparkCount = 160;
constexpr int32_t kSparkSprite = 1811;
constexpr int32_t kSparkAlpha = 230;
constexpr float kSpin = 600.0f;
constexpr float kDelayPerDegree = 0.25f;
// Just under 1, so removal does not depend on the phase reaching exactly 1.0f.
constexpr float kEndPhase = 0.999f;
constexpr int32_t kFirstNode = 5;
constexpr int32_t kLastNode = 14;
constexpr float kNodeChance = 0.8f;

constexpr EmitterAccelPreset kFall = {
    { 0.0f, 0.0f, 0.0f }, { 0.0f, 0.0f, 0.0f }, { 0.0f, -200.0f, 0.0f }, { 0.0f, -200.0f, 0.0f }
};
constexpr EmitterScalePreset kSize = {
    { 0.1f, 0.3f }, { EMITTER_END_SCALE_UNCHANGED, 0.0f }, { 0.0f, 0.01f }, { 1.4f, 1.5f }, 0.05f, 0.9f
};

// The delay before sparking is the kind float; the emitter is the actor's first.
ParticleEmitter* sparks_of(const ActorRecord* actor) {
    return static_cast<ParticleEmitter*>(actor->emitters[0]);
}

// The kept emitter leaves with its actor.
void sparks_free(ActorRecord* actor) {
    particle_emitter_free(sparks_of(actor));
    actor->emitters[0] = nullptr;
}

// Returns null when no emitter could be made; the actor then plays its animation without sparks.
ParticleEmitter* sparks_new() {
    ParticleEmitter* emitter = particle_emitter_new(kSparkCount);
    if (emitter == nullptr) {
        return nullptr;
    }
    static constexpr int32_t kWhite[3] = { 255, 255, 255 };
    particle_emitter_set_sprite(emitter, kSparkSprite);
    particle_emitter_set_color(emitter, kWhite);
    particle_emitter_set_alpha(emitter, kSparkAlpha);
    particle_emitter_set_spin_range(emitter, -kSpin, -kSpin, -kSpin, kSpin, kSpin, kSpin);
    particle_emitter_apply_accel_preset(emitter, &kFall);
    particle_emitter_apply_scale_preset(emitter, &kSize);
    particle_emitter_set_draw_flags(emitter, PARTICLE_DRAW_PASS4);
    particle_emitter_keep(emitter);
    return emitter;
}

} // namespace

void spark_actor_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        if (actor->animator != nullptr) {
            anim_controller_blend_set(actor->animator, 0);
        }
        // Yaw serves as a timer setting: 40 degrees wait 10 units of frametime_delta. The switch
        // below runs in this same call, so a yaw of 0 starts the sparks on the first update.
        actor->kindFloat = actor->yaw * kDelayPerDegree;
        actor->emitters[0] = sparks_new();
        marker_free_callback_set(actor->marker, sparks_free);
    }
    // The actor has to arrive in kWaiting; a state other than these two does nothing.
    switch (actor_state_get(actor)) {
        case kWaiting:
            actor->kindFloat -= frametime_delta();
            if (actor->kindFloat <= 0.0f) {
                actor->kindFloat = 0.0f;
                actor_state_play_at(actor, kSparking, 0.0f, 1);
                actor_anim_mode_once(actor);
            }
            break;
        case kSparking:
            if (actor->animator != nullptr && anim_controller_phase_get(actor->animator) > kEndPhase) {
                actor_remove(actor->marker);
            }
            break;
        default:
            break;
    }
}

void spark_actor_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // The model is drawn first, so the seen flag and the node positions are read after this
    // frame's draw.
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    if (actor == nullptr || (marker->kindWord & MARKER_SEEN) == 0 || actor_state_get(actor) != kSparking) {
        return;
    }
    ParticleEmitter* emitter = sparks_of(actor);
    if (emitter == nullptr) {
        return;
    }
    // Ten nodes at a chance of 0.8 shed about 8 sparks per draw, so the 160 particles cover
    // roughly 20 draws.
    for (int32_t node = kFirstNode; node <= kLastNode; node++) {
        if (rand_unit() < kNodeChance) {
            // Starts as the actor's position, which stands if the node lookup writes nothing.
            Vec3f at = actor->position;
            marker_node_position(marker, node, &at);
            particle_emitter_set_position(emitter, &at);
            particle_emitter_spawn(emitter, 1);
        }
    }
}
