// The timed sparkle of the cutscene maps (effect actor 488): it waits a quarter second
// per degree of its spawn yaw, plays its animation once while its model's points
// 5 to 14 throw sparks, and leaves at the animation's end.
#include "core2/hud/timedsparkle.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"
#include "core2/fx/particle.h"
#include "core2/model/modelrender.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"

namespace {

enum SparkleState {
    kWaiting = 1,
    kPlaying = 2,
};

constexpr float kDelayPerDegree = 0.25f;
// Just short of 1, so that the end is recognised without an exact float comparison.
constexpr float kEndPhase = 0.999f;
constexpr uint32_t kCapacity = 160;
constexpr int32_t kSparkModel = 1811;
constexpr int32_t kSparkAlpha = 230;
constexpr float kSpin = 600.0f;
constexpr int32_t kFirstSparkNode = 5;
constexpr int32_t kLastSparkNode = 14;
constexpr float kSparkChance = 0.8f;

// The emitter is the actor's first; the wait is its kind float.
ParticleEmitter* EmitterOf(const ActorRecord* actor) {
    return static_cast<ParticleEmitter*>(actor->emitters[0]);
}

// Runs as the marker's free callback, so the emitter goes when the marker does; clearing the slot
// leaves no stale pointer behind.
void EmitterFree(ActorRecord* actor) {
    particle_emitter_free(EmitterOf(actor));
    actor->emitters[0] = nullptr;
}

ParticleEmitter* EmitterNew() {
    ParticleEmitter* emitter = particle_emitter_new(kCapacity);
    if (emitter == nullptr) {
        return nullptr;
    }
    particle_emitter_set_model(emitter, kSparkModel);
    particle_emitter_set_alpha(emitter, kSparkAlpha);
    particle_emitter_set_spin_range(emitter, -kSpin, -kSpin, -kSpin, kSpin, kSpin, kSpin);
    particle_emitter_set_draw_flags(emitter, PARTICLE_DRAW_PASS4);
    particle_emitter_keep(emitter);
    return emitter;
}

} // namespace

void timed_sparkle_update(ActorRecord* actor) {
    if (!actor_once_flag_take(actor)) {
        if (actor->animator != nullptr) {
            anim_controller_blend_set(actor->animator, 0);
        }
        // The spawn yaw serves as the delay: a yaw of 8 waits 2 seconds, and a yaw of 0 starts the
        // animation on the first update in kWaiting.
        actor->kindFloat = actor->yaw * kDelayPerDegree;
        // May be null when no emitter could be made; timed_sparkle_draw then throws no sparks and
        // the animation still plays.
        actor->emitters[0] = EmitterNew();
        marker_free_callback_set(actor->marker, EmitterFree);
    }
    switch (actor_state_get(actor)) {
        case kWaiting:
            actor->kindFloat -= frametime_delta();
            if (actor->kindFloat <= 0.0f) {
                actor->kindFloat = 0.0f;
                actor_state_play_from_start(actor, kPlaying);
                // Played once, the animation reaches its end instead of wrapping, which the phase
                // test in kPlaying relies on.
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

void timed_sparkle_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    // Comes first because the spark positions below are read from the shared node table, which has
    // to hold this model's nodes.
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    // Sparks are thrown per drawn frame, not per second, and only while the marker is seen and the
    // animation plays.
    if (actor == nullptr || (marker->kindWord & MARKER_SEEN) == 0 || actor_state_get(actor) != kPlaying) {
        return;
    }
    ParticleEmitter* emitter = EmitterOf(actor);
    if (emitter == nullptr) {
        return;
    }
    for (int32_t node = kFirstSparkNode; node <= kLastSparkNode; node++) {
        Vec3f at;
        // Each of the ten nodes draws its own chance, so a frame throws about 8 sparks and at most
        // 10. The position is read only after the lookup has answered true.
        if (rand_unit() < kSparkChance && model_node_position_get(actor_shared_node_table_get(), node, &at)) {
            particle_emitter_set_position(emitter, &at);
            particle_emitter_spawn(emitter, 1);
        }
    }
}
