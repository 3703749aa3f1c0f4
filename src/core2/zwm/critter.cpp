// The mansion's critter (shared kind 846): the shared critter behaviour with this
// world's parameters, knocked down by a touch and burst by a strike into debris that
// leaves a drop behind.
#include "core2/zwm/mansion.h"

#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/critter.h"
#include "core2/fx/particle.h"
#include "core2/fx/small_effects.h"

namespace {

// The descriptor sends each update to overlay3_critter_update, which fills in the parameters and
// hands over to the shared critter_update. Two of those parameters are callbacks that lead back
// here: Knocked only pushes the critter away, while overlay3_critter_burst ends it with debris, a
// sound and a queued drop.
constexpr int32_t kMarkerKind = 536;
constexpr int32_t kDrop = 76;
// Pitch field (pitch x 1023) of a packed sound at pitch 1.
constexpr uint32_t kPitchOne = 1023;

const ActorStateAnim kCritterAnims[] = {
    { 0, 0.0f },   { 484, 4.0f }, { 484, 0.7f }, { 486, 0.7f }, { 485, 0.9f }, { 487, 0.7f },
    { 484, 1.5f }, { 486, 0.5f }, { 484, 1.5f }, { 487, 1.5f }, { 488, 2.2f },
};

void Knocked(ActorMarker* marker, ActorMarker*, int32_t) {
    fx_actor_knockback(marker);
}

void FillParams(ActorRecord* critter) {
    CritterParams* p = critter_params(critter);
    p->walkSpeed[0] = 3.0f;
    p->walkSpeed[1] = 6.0f;
    p->runSpeed[0] = 4;
    p->runSpeed[1] = 8;
    p->chaseSpeed = 10;
    p->waitTurnRate = 7;
    // One hop; step sounds.
    p->options = 0x1u | CRITTER_FOOTSTEPS;
    p->hop = { 268, 20000, 1.7f };
    p->knockDown = { 0.2f, 279, 32000, 1.0f };
    p->recover = { 0.35f, 280, 32000, 1.0f };
    p->collision1 = Knocked;
    p->collision2 = overlay3_critter_burst;
}

void Debris(int32_t capacity, void (*shower)(ParticleEmitter*, const ActorRecord*, int32_t),
            const ActorRecord* critter, int32_t sprite) {
    // With no emitter to be had, this shower is skipped and the rest of the burst goes on.
    if (ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(capacity))) {
        shower(emitter, critter, sprite);
    }
}

} // namespace

// The values are matched to the fields by position, so they must stay in the order ActorDescriptor
// declares.
const ActorDescriptor gSharedKind846 = { kMarkerKind, 846, 1228, 1, kCritterAnims, overlay3_critter_update,
                                         actor_path_follow_update, actor_draw, 2500, 0, 1.0f, 0 };

void overlay3_critter_update(ActorRecord* critter) {
    // The bit is tested but not set here, so the parameters are written again on each call until
    // it is set. They must be in place before critter_update runs.
    if (!(critter->miscWord & ACTOR_MISC_ONCE)) {
        FillParams(critter);
    }
    critter_update(critter);
}

void overlay3_critter_burst(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* critter = marker_get_actor(marker);
    if (critter == nullptr) {
        return;
    }
    Debris(2, fx_debris_big, critter, 1230);
    Debris(1, fx_debris_medium, critter, 1231);
    Debris(2, fx_debris_small, critter, 1229);
    // The capacity matches the four particles spawned below; raise both together.
    if (ParticleEmitter* emitter = particle_emitter_new(4)) {
        fx_debris_preset_apply(emitter, &critter->position, critter->scale, 1232);
        // Minimum and maximum are equal, so all four pieces fall alike. Against 1800, the upward
        // speeds of 750 to 900 set below carry them about 156 to 225 units above their start.
        particle_emitter_set_acceleration_range(emitter, 0.0f, -1800.0f, 0.0f, 0.0f, -1800.0f, 0.0f);
        particle_emitter_set_spin_range(emitter, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
        particle_emitter_set_velocity_range(emitter, -50.0f, 750.0f, -50.0f, 120.0f, 900.0f, 120.0f);
        particle_emitter_spawn(emitter, 4);
    }
    creature::PlayPackedAt(critter, 281, 32000 / 32, kPitchOne, 1250, 2500);
    // The queue takes whole words, so each coordinate is converted first. The position is read
    // now, while the critter still exists.
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kDrop), spawnqueue_float_word(critter->position.x),
                    spawnqueue_float_word(critter->position.y), spawnqueue_float_word(critter->position.z));
    // Last, because the steps above still read the critter's position and scale.
    actor_remove(marker);
}
