// The timed effect of the cutscene maps: it waits a quarter second per degree of its
// spawn yaw, then plays its animation once, sparking at a node of the shared node
// table while it plays, and leaves at the animation's end.
#include "core2/cutscenes/scene_actors.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_record.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/fx/timedplay.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"

namespace {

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

ParticleEmitter* EmitterNew() {
    ParticleEmitter* emitter = particle_emitter_new(kCapacity);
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
    timed_play_update(actor, EmitterNew);
}

void fight_timed_effect_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ParticleEmitter* emitter = timed_play_sparking_emitter(marker);
    if (emitter == nullptr || rand_unit() >= kSparkChance) {
        return;
    }
    Vec3f at = marker_get_actor(marker)->position;
    model_node_position_get(actor_shared_node_table_get(), kSparkNode, &at);
    particle_emitter_set_position(emitter, &at);
    particle_emitter_spawn(emitter, 1);
}
