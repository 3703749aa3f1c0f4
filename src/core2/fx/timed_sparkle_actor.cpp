// The timed sparkle of the cutscene maps (effect actor 488): it waits a quarter second
// per degree of its spawn yaw, plays its animation once while its model's points
// 5 to 14 throw sparks, and leaves at the animation's end.
#include "core2/fx/timed_sparkle_actor.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/particle.h"
#include "core2/fx/timedplay.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"

namespace {

constexpr uint32_t kCapacity = 160;
constexpr int32_t kSparkModel = 1811;
constexpr int32_t kSparkAlpha = 230;
constexpr float kSpin = 600.0f;
constexpr int32_t kFirstSparkNode = 5;
constexpr int32_t kLastSparkNode = 14;
constexpr float kSparkChance = 0.8f;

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
    timed_play_update(actor, EmitterNew);
}

void timed_sparkle_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ParticleEmitter* emitter = timed_play_sparking_emitter(marker);
    if (emitter == nullptr) {
        return;
    }
    for (int32_t node = kFirstSparkNode; node <= kLastSparkNode; node++) {
        Vec3f at;
        if (rand_unit() < kSparkChance && model_node_position_get(actor_shared_node_table_get(), node, &at)) {
            particle_emitter_set_position(emitter, &at);
            particle_emitter_spawn(emitter, 1);
        }
    }
}
