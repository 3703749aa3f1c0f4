// The peak's particle sources: actor 851 puffs smoke and throws sparks while in view or
// near the player and sounds when touched; actors 853 to 856 flash one-particle bursts
// at their model's reference points while drawn, except when the player stands dead
// still.
#include "core2/zp/race_internal.h"

#include "core1/init.h"
#include "core1/viewport.h"
#include "core2/actor/actor.h"
#include "core2/actor/markers.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_presets.h"
#include "core2/util/rand.h"
#include "core2/zv/playerquery.h"

using namespace race;

namespace {

// Both updates work as a chain of early returns: first whether the source matters to the player,
// then a frame-count mask, then a random roll, and only then a burst. The smoke source builds a
// new one-particle emitter for each puff or spark, with OneParticle making the settings the two
// have in common. The glint source looks up its row by marker kind and bursts that row's model at
// a randomly picked node. Neither keeps a timer, so the rates follow the frame count.
constexpr float kViewRadius = 150.0f;
constexpr float kNearPlayer = 1200.0f;

const EmitterBurstPreset kSmokeBurst = {
    { { 1.7f, 2.0f }, { 2.4f, 2.7f }, { 0.0f, 0.01f }, { 4.0f, 7.0f }, 0.3f, 0.7f },
    PARTICLE_DRAW_PASS4,
    1,
};

const EmitterBurstPreset kSparkBurst = {
    { { 0.05f, 0.1f }, { 0.1f, 0.2f }, { 0.0f, 0.01f }, { 0.9f, 1.3f }, 0.3f, 0.7f },
    PARTICLE_DRAW_PASS4,
    1,
};

// Gives null when no emitter is to be had, and the callers then skip that particle. Ranges and the
// burst itself are left to them, since smoke and sparks differ there.
ParticleEmitter* OneParticle(const ActorRecord* actor, int32_t sprite, int32_t alpha) {
    ParticleEmitter* e = particle_emitter_new(1);
    if (e == nullptr) {
        return nullptr;
    }
    static const int32_t kWhite[3] = { 255, 255, 255 };
    particle_emitter_set_sprite(e, sprite);
    particle_emitter_set_frame_range(e, 1, 6);
    particle_emitter_set_color(e, kWhite);
    particle_emitter_set_alpha(e, alpha);
    particle_emitter_set_position(e, &actor->position);
    return e;
}

void Smoke(const ActorRecord* actor) {
    if (ParticleEmitter* e = OneParticle(actor, 1805, 65)) {
        // Puffs start exactly 110 above the source, up to 40 to either side, and rise straight up.
        particle_emitter_set_spawn_offset_range(e, -40, 110, -40, 40, 110, 40);
        particle_emitter_set_velocity_range(e, 0, 40, 0, 0, 90, 0);
        particle_emitter_burst_preset(e, &kSmokeBurst);
    }
}

void Spark(const ActorRecord* actor) {
    if (ParticleEmitter* e = OneParticle(actor, 1811, 255)) {
        particle_emitter_set_spawn_offset_range(e, -40, 50, -40, 40, 70, 40);
        particle_emitter_set_velocity_range(e, -40, 120, -40, 40, 180, 40);
        // The downward pull slows the sparks' climb: a speed of 120 against a pull of 100 is used
        // up after 1.2, one of 180 against 60 after 3.
        particle_emitter_set_acceleration_range(e, 0, -60, 0, 0, -100, 0);
        particle_emitter_burst_preset(e, &kSparkBurst);
    }
}

struct GlintKind {
    int32_t markerKind;
    int32_t points;
    int32_t model;
};

constexpr GlintKind kGlints[] = { { 583, 8, 1808 }, { 585, 8, 1810 }, { 586, 6, 1809 } };
constexpr GlintKind kOtherGlint = { 584, 8, 1809 };

const GlintKind& GlintOf(const ActorMarker* marker) {
    const int32_t kind = marker_kind_get(marker);
    for (const GlintKind& glint : kGlints) {
        if (glint.markerKind == kind) {
            return glint;
        }
    }
    // A kind without a row in the table lands here as well as 584, so a new kind needs its own row
    // to get another model or node count.
    return kOtherGlint;
}

// The glints pause while the player stands dead still, his velocity exactly (0, -1, 0).
bool PlayerAtRest() {
    Vec3f velocity;
    player_velocity_get_fwd(&velocity);
    // The comparison is exact: (0, -1, 0.01) counts as moving, and so does (0, 0, 0).
    return velocity.x == 0.0f && velocity.y == -1.0f && velocity.z == 0.0f;
}

} // namespace

void smoke_source_touch(ActorMarker* marker, ActorMarker*, int32_t) {
    creature::PlayPackedAt(marker_get_actor(marker), 150, 32000 / 32, 1023, 1000, 2000);
}

void smoke_source_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        marker_collidable_set(actor);
        marker_collision_callbacks_set(actor->marker, smoke_source_touch, nullptr, nullptr);
    }
    // Either test is enough to keep the source going, so one behind the player still works within
    // 1200.
    if (!viewport_sphere_visible(&actor->position, kViewRadius) && !actor_player_within_active(actor, kNearPlayer)) {
        return;
    }
    // One frame in four gets through. The two rolls below are separate, so a frame may give both,
    // one or neither: on average a puff every 20 frames and a spark about every 6.
    if ((game_frame_count() & 3) != 0) {
        return;
    }
    if (rand_unit() < 0.2f) {
        Smoke(actor);
    }
    if (rand_unit() < 0.7f) {
        Spark(actor);
    }
}

void glint_source_update(ActorRecord* actor) {
    if (FirstFrame(actor)) {
        marker_collidable_clear(actor);
        DrawDeferred(actor, true);
    }
    // The node positions used below come from a table filled when the model is drawn, so a source
    // not seen must stop here.
    if ((actor->marker->kindWord & MARKER_SEEN) == 0 || PlayerAtRest()) {
        return;
    }
    // One frame in eight, then an even chance: about one glint in 16 frames for each source.
    if ((game_frame_count() & 7) != 0 || rand_unit() >= 0.5f) {
        return;
    }
    const GlintKind& glint = GlintOf(actor->marker);
    Vec3f point;
    marker_node_position(actor->marker, 5 + rand_int_range(0, glint.points), &point);
    fx_model_burst(&point, glint.model);
}
