// The effect prop that throws particle bursts from its model's nodes: its draw keeps
// where nodes 5-9 were last drawn, and its update bursts at fixed phases of the
// animations of states 2 and 3, each of which ends back in state 1.
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/sharedkinds.h"
#include "core2/fx/effects.h"
#include "core2/ch/shared_actors.h"

#include <cstring>

namespace {

// Record use: kindWordA bit 0 is the drawn flag, local words 0-14 the node positions.
constexpr uint32_t kDrawnFlag = 0x1u;
constexpr int32_t kFirstNode = 5;
constexpr int32_t kNodeCount = 5;
constexpr int32_t kWordsPerPosition = 3;

constexpr int32_t kStateIdle = 1;
constexpr int32_t kStateSingle = 2;
constexpr int32_t kStateVolley = 3;
constexpr float kAnimEnd = 0.9999f;
constexpr float kAnimRestart = 0.0001f;
constexpr int32_t kForward = 1;

struct BurstCue {
    float phase;
    int32_t node;
    int32_t count;
};

constexpr BurstCue kSingleCues[] = { { 0.05f, 5, 6 } };
constexpr BurstCue kVolleyCues[] = { { 0.3f, 5, 6 }, { 0.4f, 6, 4 }, { 0.45f, 7, 4 }, { 0.5f, 8, 4 }, { 0.55f, 9, 4 } };

constexpr int32_t kBurstSprite = 836;
// The bursts keep their sprite's own colours.
constexpr int32_t kBurstColour[3] = { 255, 255, 255 };
constexpr float kBurstFall = -600.0f;
constexpr float kBurstSpeed = 600.0f;
constexpr float kBurstSize = 0.01f;
constexpr int32_t kBurstDrawFlags = 3;

bool IsDrawn(const ActorRecord* actor) {
    return (actor->kindWordA & kDrawnFlag) != 0;
}

uint32_t* NodeWords(ActorRecord* actor, int32_t node) {
    return &actor->local[(node - kFirstNode) * kWordsPerPosition];
}

void Burst(ActorRecord* actor, const BurstCue& cue) {
    ParticleEmitter* emitter = particle_emitter_new(static_cast<uint32_t>(cue.count));
    if (emitter == nullptr) {
        return;
    }
    Vec3f at;
    std::memcpy(&at, NodeWords(actor, cue.node), sizeof(at));
    particle_emitter_set_position(emitter, &at);
    particle_emitter_set_sprite(emitter, kBurstSprite);
    particle_emitter_set_acceleration_range(emitter, 0.0f, kBurstFall, 0.0f, 0.0f, kBurstFall, 0.0f);
    particle_emitter_set_velocity_range(emitter, -kBurstSpeed, -kBurstSpeed, -kBurstSpeed, kBurstSpeed, kBurstSpeed,
                                        kBurstSpeed);
    particle_emitter_set_spin_range(emitter, -150.0f, 150.0f, 150.0f, 150.0f, 360.0f, 150.0f);
    particle_emitter_set_color(emitter, kBurstColour);
    particle_emitter_set_scale_range(emitter, kBurstSize, kBurstSize);
    particle_emitter_set_draw_flags(emitter, kBurstDrawFlags);
    particle_emitter_spawn(emitter, cue.count);
}

// The bursts whose phase the animation passed (once the nodes are known), then the
// return to state 1 when it passes its end.
template <size_t N> void PlayCues(ActorRecord* actor, const BurstCue (&cues)[N]) {
    if (IsDrawn(actor)) {
        for (const BurstCue& cue : cues) {
            if (actor_anim_crossed(actor, cue.phase)) {
                Burst(actor, cue);
            }
        }
    }
    if (actor_anim_crossed(actor, kAnimEnd)) {
        actor_state_play_at(actor, kStateIdle, kAnimRestart, kForward);
    }
}

} // namespace

void node_burst_prop_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    ActorRecord* actor = marker_get_actor(marker);
    // Nothing until the first update has taken the one-shot flag.
    if ((actor->miscWord & ACTOR_MISC_ONCE) == 0) {
        return;
    }
    actor_draw(marker, gfx, mtx, vtx);
    for (int32_t node = kFirstNode; node < kFirstNode + kNodeCount; node++) {
        Vec3f at;
        actor_node_position(actor, node, &at);
        std::memcpy(NodeWords(actor, node), &at, sizeof(at));
    }
    actor->kindWordA |= kDrawnFlag;
}

void node_burst_prop_update(ActorRecord* actor) {
    actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
    marker_collidable_clear(actor);
    if (!actor_once_flag_take(actor)) {
        actor->kindWordA &= ~kDrawnFlag;
    }
    switch (actor_state_get(actor)) {
        case kStateSingle:
            PlayCues(actor, kSingleCues);
            break;
        case kStateVolley:
            PlayCues(actor, kVolleyCues);
            break;
        default:
            break;
    }
}

const ActorDescriptor gSharedKind300 = {
    184, 300, 904, 0, nullptr, node_burst_prop_update, actor_path_step, node_burst_prop_draw, 0, 0, 0.0f, 0
};
