// The path dropper: walks (state 2) while its path step moves it and drops (state 4)
// while the path makes it wait.
#include "core2/ch/pathdropper.h"

#include "core1/sfxplayer.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/gc/dialog.h"
#include "core2/map/mapspecificflags.h"
#include "core2/model/modelrender.h"
#include "core2/util/rand.h"

namespace {

// Each update first runs the path step, then lets the path's wait time switch the actor between
// walking and dropping. The drop animation releases the object at a set phase, through the spawn
// queue. Update and draw are linked by the three fade floats: drawing stores the position of a
// model node there, and a later drop reads it as the release point.
constexpr uint32_t kFirstUpdateDone = 1u << 10;
constexpr uint16_t kPropFlag12 = 0x1000;
constexpr int32_t kWalking = 2;
constexpr int32_t kDropping = 4;
constexpr int32_t kDropNode = 5;
constexpr int32_t kDroppedActor = 231;
constexpr float kDropPhase = 0.6f;
constexpr float kDropReach = 1900.0f;
constexpr float kGreetReach = 350.0f;
constexpr int32_t kGreetText = 3380;
constexpr int32_t kGreetedFlag = 2;
constexpr int32_t kDropSound = 1005;

const ActorStateAnim kDropperAnims[] = {
    { 0, 0.0f }, { 202, 2.0f }, { 202, 1.0f }, { 202, 0.4f }, { 203, 1.5f },
};

bool Seen(const ActorRecord* actor) {
    return (actor->marker->kindWord & MARKER_SEEN) != 0;
}

// Where the drop leaves the model: node 5 as last drawn, kept in the fade floats.
Vec3f DropPoint(const ActorRecord* actor) {
    if (Seen(actor)) {
        return { actor->fadeDuration, actor->fadeElapsed, actor->fadeSpare };
    }
    return actor->position;
}

// The queue carries plain words, so the floats are decoded here. The yaw went in through int32_t
// and comes back the same way, which keeps a negative angle intact.
void DropSpawn(uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t yaw) {
    const Vec3f at = { spawnqueue_word_float(x), spawnqueue_word_float(y), spawnqueue_word_float(z) };
    actor_spawn_at(kDroppedActor, &at, static_cast<int32_t>(yaw));
}

void Drop(ActorRecord* actor) {
    const Vec3f at = DropPoint(actor);
    // The distance limits the spawn alone; the sound plays for every drop.
    if (actor_player_within(actor, kDropReach)) {
        // Position and yaw are copied into the queue, so the delayed spawn does not depend on the
        // actor's record.
        spawnqueue_add4(DropSpawn, spawnqueue_float_word(at.x), spawnqueue_float_word(at.y),
                        spawnqueue_float_word(at.z), static_cast<uintptr_t>(static_cast<int32_t>(actor->yaw)));
    }
    sfx_play_at_no_water(kDropSound, rand_range(0.6f, 1.1f), 32000, &actor->position, 100.0f, 3000.0f);
}

} // namespace

void dropper_update(ActorRecord* actor) {
    if (!(actor->optionWord & kFirstUpdateDone)) {
        actor->optionWord |= kFirstUpdateDone;
        marker_collidable_clear(actor);
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags |= kPropFlag12;
        }
    }
    // Must come before the switch, so that the states judge the wait time of this update and not
    // that of the last one.
    actor_path_follow_update(actor);
    switch (actor_state_get(actor)) {
    case kWalking:
        actor_anim_mode_loop(actor);
        if (actor->pathWait != 0.0f) {
            actor_state_set(actor, kDropping);
        }
        // The flag is set only once the dialog has really started, so a refused start is tried
        // again on a later update.
        if (!flags_map_get(kGreetedFlag) && actor_player_within_active(actor, kGreetReach) &&
            dialog_start(kGreetText, 0, nullptr, nullptr, nullptr, nullptr)) {
            flags_map_set(kGreetedFlag, 1);
        }
        break;
    case kDropping:
        actor_anim_mode_once(actor);
        if (actor->pathWait == 0.0f) {
            actor_state_set(actor, kWalking);
        }
        // Tested as a crossing, not as a phase beyond 0.6, so one pass of the animation gives one
        // drop and not one per update.
        if (actor_anim_crossed(actor, kDropPhase)) {
            Drop(actor);
        }
        break;
    default: break;
    }
}

void dropper_draw(ActorMarker* marker, Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    actor_draw(marker, gfx, mtx, vtx);
    ActorRecord* actor = marker_get_actor(marker);
    Vec3f node;
    // Read after the draw, so the node belongs to the pose just drawn. When the model is not seen
    // or the node is not found, the floats keep their earlier values.
    if (Seen(actor) && model_node_position_get(actor_shared_node_table_get(), kDropNode, &node)) {
        actor->fadeDuration = node.x;
        actor->fadeElapsed = node.y;
        actor->fadeSpare = node.z;
    }
}

const ActorDescriptor gSharedKind230 = {
    0x6A, 0xE6, 0x372, kWalking, kDropperAnims, dropper_update, dropper_update, dropper_draw, 1900, 0, 0.0f, 0
};
