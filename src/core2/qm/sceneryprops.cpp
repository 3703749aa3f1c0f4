// Scenery of the starting area: the three game-select props, which play their
// animation when their save slot is picked and publish a model point for the
// game-select camera, and the actor that shows only once the game is beaten.
#include "core2/actor/actor_ops.h"
#include "core2/actor/markers.h"
#include "core2/ch/creaturekit.h"
#include "core2/level/levelspecificflags.h"
#include "core2/qm/startarea.h"
#include "core2/state/flags_bitfield.h"

Vec3f gGameSelectPoints[3];

namespace {

constexpr int32_t kFirstPropKind = 225;
constexpr int32_t kFlagOffset = 172;
constexpr int32_t kCameraNode = 31;
constexpr int32_t kGameBeaten = 252;
constexpr uint16_t kPropCollisionActive = 0x1000u;
constexpr uint32_t kInitialised = 0x1u;

struct Beat {
    float phase;
    float pitch;
};
constexpr Beat kBeats[] = { { 0.2f, 1.0f },   { 0.27f, 1.05f }, { 0.5f, 0.95f },
                            { 0.65f, 1.05f }, { 0.9f, 1.0f },   { 0.95f, 0.95f } };

} // namespace

void overlay11_slot_prop_update(ActorRecord* actor) {
    const int32_t kind = marker_kind_get(actor->marker);
    const int32_t slot = kind - kFirstPropKind;
    if (slot < 0 || slot > 2) {
        return;
    }
    if ((actor->marker->kindWord & MARKER_SEEN) != 0) {
        marker_node_position(actor->marker, kCameraNode, &gGameSelectPoints[slot]);
    }
    marker_collidable_clear(actor);
    if (actor_state_get(actor) == 2 && flags_level_get(kind - kFlagOffset)) {
        actor_state_play_at(actor, 1, 0.0f, 1);
        actor_anim_mode_once(actor);
    }
}

void overlay11_actor970_update(ActorRecord* actor) {
    if ((actor->local[0] & kInitialised) == 0) {
        if (!flags_progress_get(kGameBeaten)) {
            actor_remove(actor->marker);
            return;
        }
        marker_collidable_clear(actor);
        actor->marker->prop->flags |= kPropCollisionActive;
        actor->local[0] |= kInitialised;
        actor_anim_mode_loop(actor);
    }
    for (const Beat& beat : kBeats) {
        if (actor_anim_crossed(actor, beat.phase)) {
            creature::PlayPackedAt(actor, 152, 32000 / 32, static_cast<uint32_t>(beat.pitch * 1023.0f), 2000, 4000);
        }
    }
}
