// The drifting sand puffs (actor 892): an invisible emitter that releases a pale puff at
// a random point around itself about one frame in five while it is on screen. Only
// instances spawned with number 6 emit; the one placed at yaw 1 stops for good once
// puzzle piece 66 is collected.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/viewport.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/hud/plinketscore.h"
#include "core2/util/rand.h"

namespace {

constexpr int32_t kEmittingNumber = 6;
constexpr int32_t kStoppingPiece = 66;
constexpr float kStoppingYaw = 1.0f;
constexpr float kVisibleRadius = 50.0f;
constexpr float kChance = 0.2f;

const EmitterBurstPreset kPuff = {
    { { 2.5f, 2.8f }, { 4.0f, 5.0f }, { 0.0f, 0.01f }, { 2.0f, 2.5f }, 0.1f, 0.4f },
    4,
    1,
};

void Puff(ActorRecord* actor) {
    ParticleEmitter* emitter = particle_emitter_new(1);
    if (emitter == nullptr) {
        return;
    }
    const int32_t pale[3] = { 255, 255, 155 };
    particle_emitter_set_model(emitter, 1805);
    particle_emitter_set_frame_range(emitter, 1, 6);
    particle_emitter_set_color(emitter, pale);
    particle_emitter_set_alpha(emitter, 100);
    particle_emitter_set_position(emitter, &actor->position);
    particle_emitter_set_spawn_offset_range(emitter, -700.0f, 0.0f, -700.0f, 700.0f, 0.0f, 700.0f);
    particle_emitter_set_velocity_range(emitter, 0.0f, 40.0f, 0.0f, 0.0f, 90.0f, 0.0f);
    particle_emitter_burst_preset(emitter, &kPuff);
}

} // namespace

void overlay4_sand_puffs_update(ActorRecord* actor) {
    if (desert::SpawnNumber(actor) != kEmittingNumber) {
        return;
    }
    if (desert::FirstOfVisit(actor) && puzzlepiece_is_collected(kStoppingPiece) && actor->yaw == kStoppingYaw) {
        desert::CounterSet(actor, 1);
    }
    if (!viewport_sphere_visible(&actor->position, kVisibleRadius) || desert::Counter(actor) != 0) {
        return;
    }
    if (rand_unit() < kChance) {
        Puff(actor);
    }
}
