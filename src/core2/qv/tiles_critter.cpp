// The critter of the tile floor (shared kind 847): the shared critter behaviour with
// this kind's parameters; knocked down it answers as marker kind 665. On map 19 it
// drops a honeycomb bundle when the tile under it is turned or the game is won while
// the player is near; smashed it bursts into debris and leaves a drop behind.
#include "core2/qv/desert.h"
#include "core2/qv/desert_internal.h"

#include "core1/sfxplayer.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/sharedkinds.h"
#include "core2/actor/actor_draw.h"
#include "core2/ch/spawnqueue.h"
#include "core2/fx/critter.h"
#include "core2/fx/particle.h"
#include "core2/fx/small_effects.h"
#include "core2/map/gsworld.h"

namespace {

constexpr int32_t kTilesMap = 19;
constexpr int32_t kKnocked = 9;
constexpr int32_t kMarkerKind = 537;
constexpr int32_t kKnockedMarkerKind = 665;
constexpr int32_t kCombBundle = 28;
constexpr int32_t kDrop = 76;
constexpr float kDropReach = 250.0f;

const ActorStateAnim kCritterAnims[] = {
    { 0, 0.0f },   { 489, 4.0f }, { 489, 1.4f }, { 489, 0.8f }, { 489, 0.9f }, { 490, 0.7f },
    { 489, 1.5f }, { 489, 0.8f }, { 489, 1.5f }, { 490, 0.4f }, { 491, 0.3f },
};

void FillParams(ActorRecord* critter) {
    CritterParams* p = critter_params(critter);
    p->walkSpeed[0] = 2.0f;
    p->walkSpeed[1] = 4.0f;
    p->runSpeed[0] = 3;
    p->runSpeed[1] = 6;
    p->chaseSpeed = 8;
    p->waitTurnRate = 4;
    p->options = CRITTER_FOOTSTEPS;
    p->hop = { 268, 20000, 1.5f };
    p->knockDown = { 0.2f, 269, 20000, 1.9f };
    p->recover = { 0.35f, 197, 20000, 1.0f };
    p->collision1 = overlay4_critter_knocked;
    p->collision2 = overlay4_critter_smashed;
}

void MarkerKindSet(ActorMarker* marker, int32_t kind) {
    marker->kindWord = (marker->kindWord & ~(MARKER_KIND_MASK << MARKER_KIND_SHIFT)) |
                       (static_cast<uint32_t>(kind) << MARKER_KIND_SHIFT);
}

// The honeycomb bundle flies out of the critter along its facing, and the critter is
// knocked over. The bundle's member is a honeycomb of its own: spawned from the critter
// (bundle_spawn_from_actor) the critter itself would take the bundle's only place and
// fly off, and no honeycomb would come.
void Drop(ActorMarker* marker) {
    const Vec3f at = marker_get_actor(marker)->position;
    bundle_set_angle(marker_get_actor(marker)->yaw);
    bundle_spawn_at(kCombBundle, &at);
    // The spawn may have moved the actor array.
    fx_actor_knockback(marker);
    marker_collidable_set(marker_get_actor(marker));
}

void Debris(int32_t capacity, void (*shower)(ParticleEmitter*, const ActorRecord*, int32_t),
            const ActorRecord* critter, int32_t model) {
    if (ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(capacity))) {
        shower(emitter, critter, model);
    }
}

} // namespace

const ActorDescriptor gSharedKind847 = { kMarkerKind, 847, 1223, 1, kCritterAnims, overlay4_critter_update,
                                         nullptr,     actor_draw, 2500, 0, 1.0f, 0 };

void overlay4_critter_update(ActorRecord* critter) {
    if (!(critter->miscWord & ACTOR_MISC_ONCE)) {
        FillParams(critter);
    }
    critter_update(critter);
    MarkerKindSet(critter->marker, actor_state_get(critter) == kKnocked ? kKnockedMarkerKind : kMarkerKind);
}

void overlay4_critter_knocked(ActorMarker* marker, ActorMarker*, int32_t) {
    fx_actor_knockback(marker);
    marker_collidable_set(marker_get_actor(marker));
}

void overlay4_critter_smashed(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* critter = marker_get_actor(marker);
    Debris(2, fx_debris_big, critter, 1225);
    Debris(1, fx_debris_medium, critter, 1226);
    Debris(2, fx_debris_small, critter, 1224);
    if (ParticleEmitter* emitter = particle_emitter_new(1)) {
        fx_debris_preset_apply(emitter, &critter->position, critter->scale, 1227);
        particle_emitter_set_acceleration_range(emitter, 0.0f, -1800.0f, 0.0f, 0.0f, -1800.0f, 0.0f);
        particle_emitter_set_spin_range(emitter, -600.0f, -600.0f, -600.0f, 600.0f, 600.0f, 600.0f);
        particle_emitter_set_velocity_range(emitter, -50.0f, 750.0f, -50.0f, 120.0f, 900.0f, 120.0f);
        particle_emitter_spawn(emitter, 1);
    }
    creature::PlayPackedAt(critter, 281, 32000 / 32, 818, 1250, 2500);
    spawnqueue_add4(spawn_actor_at_float, static_cast<uintptr_t>(kDrop), spawnqueue_float_word(critter->position.x),
                    spawnqueue_float_word(critter->position.y), spawnqueue_float_word(critter->position.z));
    actor_remove(marker);
}

void overlay4_critter_drop_comb(ActorMarker* marker) {
    const ActorRecord* critter = marker_get_actor(marker);
    if (map_current_id() == kTilesMap && critter != nullptr && actor_player_within(critter, kDropReach)) {
        Drop(marker);
    }
}

void overlay4_critter_tile_flipped(ActorMarker* marker, int32_t tileId) {
    ActorRecord* critter = marker_get_actor(marker);
    if (map_current_id() != kTilesMap || critter == nullptr || actor_state_get(critter) == kKnocked) {
        return;
    }
    if (desert::TileUnder(critter->position) == tileId) {
        Drop(marker);
    }
}
