// The bee hive: the home of a swarm. It greets a near player in the normal form once
// per game file, buzzes, and breaks when hit, leaving two items; a swarm whose hive
// broke turns on the player.
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/ch/creaturekit.h"
#include "core2/ch/creatures.h"
#include "core2/ch/sharedkinds.h"
#include "core2/ch/spawnqueue.h"
#include "core2/state/flags_bitfield.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/actor/markers.h"
#include "core2/ch/shared_actors.h"
#include "core2/level/world_actors.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <initializer_list>

using namespace creature;

namespace {

// HiveGone in the bee swarm compares a hive's state with the literal 1, so renumbering kWhole
// would make intact hives look broken to their swarms.
enum HiveState : int32_t { kWhole = 1, kBreaking = 2 };

constexpr uint32_t kSilent = 0x80000000u;
constexpr uint32_t kShockBits = 0x30u;
constexpr int32_t kGreeting = 3478;
constexpr int32_t kSwarmGreeting = 3494;
constexpr int32_t kGreetedFlag = 13;
constexpr int32_t kStagedEventMap = 39;

// Installed as the hive's third collision callback. Entering kBreaking is what the swarm notices
// through HiveGone; clearing the collision keeps the dying hive from being struck again while its
// animation plays out.
void Break(ActorMarker* marker, ActorMarker*, int32_t) {
    ActorRecord* actor = marker_get_actor(marker);
    sfx_play_at(17, 1.0f, 28000, &actor->position, 300.0f, 3000.0f);
    sfx_play_at(13, 1.0f, 28000, &actor->position, 300.0f, 3000.0f);
    actor_state_play_from_start(actor, kBreaking);
    actor_anim_mode_once(actor);
    marker_collidable_clear(actor);
    actor->flagWord |= kShockBits;
    // Both spawns go through the spawn queue instead of being made inside this collision callback.
    // The queue carries plain words, so each coordinate is packed as a float word.
    for (uintptr_t item : { 76u, 74u }) {
        spawnqueue_add4(spawn_actor_at_float, item, spawnqueue_float_word(actor->position.x),
                        spawnqueue_float_word(actor->position.y), spawnqueue_float_word(actor->position.z));
    }
    if (marker->prop != nullptr) {
        marker->prop->flags &= static_cast<uint16_t>(~PROP_FLAG_MESH_COLLISION);
    }
    // Either greeting may be open when the hive is hit, the hive's own or the swarm's 3494, so
    // both are closed.
    dialog_close_if(kGreeting);
    dialog_close_if(kSwarmGreeting);
}

// The hive's buzz slot goes with it.
void HiveFreed(ActorRecord* actor) {
    SlotRelease(actor);
}

} // namespace

void beehive_update(ActorRecord* actor) {
    // One-time setup. The first two collision callbacks are handed back unchanged, so only the
    // third is replaced by Break.
    if (!actor_once_flag_take(actor)) {
        marker_collision_callbacks_set(actor->marker, actor->marker->collision0, actor->marker->collision1, Break);
        if (actor->marker->prop != nullptr) {
            actor->marker->prop->flags |= PROP_FLAG_MESH_COLLISION;
        }
        SlotSet(actor, sfx_slot_alloc());
        marker_free_callback_set(actor->marker, HiveFreed);
        // Read once at setup: changing these global flags later neither mutes nor unmutes a hive
        // that is already running.
        if (flags_global_get(1) || flags_global_get(31)) {
            actor->animWord |= kSilent;
        }
    }
    // While the event runs the hive is neither drawn nor updated; the first update after it sets
    // ACTOR_DRAWN again.
    if (map_current_id() == kStagedEventMap && level_event_is_running()) {
        actor->drawWord &= ~ACTOR_DRAWN;
        return;
    }
    actor->drawWord |= ACTOR_DRAWN;
    switch (actor_state_get(actor)) {
        case kWhole: {
            const int32_t movement = player_movement_class();
            // dialog_start comes last, so the flag is set only when the greeting really opened and
            // a refused dialog is tried again on a later update.
            if (!flags_progress_get(kGreetedFlag) && actor_player_in_column(actor, 250.0f, 300.0f, 300.0f) &&
                (movement == 0 || movement == 8) && player_transform_get() == 1 &&
                dialog_start(kGreeting, 0, nullptr, nullptr, nullptr, nullptr)) {
                flags_progress_set(kGreetedFlag, 1);
            }
            const uint8_t slot = Slot(actor);
            // Three points of the animation trigger the buzz, so one pass can restart it at 0.45,
            // 0.55 and 0.6. Slot 0 means no slot was allocated.
            if (slot != 0 && !(actor->animWord & kSilent) &&
                (actor_anim_crossed(actor, 0.45f) || actor_anim_crossed(actor, 0.55f) ||
                 actor_anim_crossed(actor, 0.6f))) {
                sfx_slot_set_sound(slot, 103);
                sfx_slot_set_mode(slot, 3);
                sfx_slot_set_volume(slot, 12000);
                sfx_slot_set_pitch(slot, Phase(actor) + 0.5f);
                sfx_slot_play(slot);
            }
            break;
        }
        case kBreaking:
            if (AnimStopped(actor)) {
                actor_fade_out_start(actor);
            }
            break;
        default:
            break;
    }
}

namespace {

const ActorStateAnim kHiveAnims[] = { { 0, 0.0f }, { 357, 0.65f }, { 101, 0.5f }, { 101, 1000000.0f } };

} // namespace

const ActorDescriptor gSharedKind18 = { 80,         0x12, 868, 1,    kHiveAnims, beehive_update, actor_path_step,
                                        actor_draw, 0,    819, 0.0f, 0 };
