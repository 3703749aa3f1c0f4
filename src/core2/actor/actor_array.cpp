// The actor array: every live actor of the map in one block of records with no holes,
// created from its kind's descriptor, updated once per frame from the last slot to
// the first, and removed at once (the last record moves into the freed slot) or, while
// deferred removal is on, flagged and removed by the flush at the end of the frame.
#include "core2/actor/actor_array.h"

#include "core1/heap.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_draw.h"
#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_patch.h"
#include "core2/anim/animctrl.h"
#include "core2/actor/actors.h"
#include "core2/model/assetfetch.h"
#include "core2/ch/spawnqueue.h"
#include "core2/world/cubeprop.h"
#include "core2/world/cubezone.h"
#include "core2/world/envobj.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/frametime.h"
#include "core2/fx/effects.h"
#include "core2/fx/fx_actors.h"
#include "core2/fx/refract_bubble.h"
#include "core2/actor/markers.h"
#include "core2/model/modelrender.h"
#include "core2/ch/shared_actors.h"
#include "core2/anim/skelanim.h"
#include "core2/zv/player.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/Retention/NoteRetention.h"
#include "port/Network/Kelsto.h"
#include "port/Romhack/HackShared.h"

#include <spdlog/spdlog.h>

#include <cstring>

namespace {

constexpr const char* kSource = "actor_array";
// These numbers are repeated in the location texts of the events, such as 598 in
// "actor_array:598", so both have to change together.
constexpr int32_t kTickLine = 598;
constexpr int32_t kDestroyLine = 1163;
constexpr int32_t kFindLine = 721;
constexpr int32_t kFindClosestLine = 686;
constexpr int32_t kFindPieceLine = 2248;
constexpr int32_t kPieceMarkerKind = 82;
constexpr int32_t kItemMarkerKindA = 83;
constexpr int32_t kItemMarkerKindB = 57;
constexpr int32_t kUpdateGateBehaviour = 25;
constexpr int32_t kFlagRemoveKinds = 101;
constexpr int32_t kFlagActorsFrozen = 191;
// Removing an actor of this id leaves its partner alive, and the closest-actor search passes over
// it.
constexpr int32_t kPartnerKeepingId = 0x108;
constexpr int32_t kClosestSkippedId = 0x17;
constexpr int32_t kSpriteAssetKind = 1;
constexpr float kNoDistance = 1e10f;
constexpr int32_t kFadeStep = 7;
constexpr uint32_t kAlphaOpaque = 255;
// The main track's fade when an actor holding a music channel goes.
constexpr int32_t kMusicReleaseVolume = -1;
constexpr int32_t kMusicReleaseStep = 8000;

// Live records fill slots 0 to count - 1. Growing may move the whole block and a removal moves the
// last record, so a record pointer is good only until the next spawn or removal. Code that must
// outlast either holds the marker, whose slot number is kept up to date, and asks marker_get_actor
// again.
struct ActorArray {
    int32_t count;
    int32_t capacity;
    ActorRecord* records;
};

ActorArray* sArray;
// The record that actor_new began last. It stays set after a successful spawn and is cleared by a
// failed marker allocation and by the map's start and end.
ActorRecord* sBuilding;
bool sSpawningFromMap;
bool sDeferred;
// Set when a deferred removal flags an actor, so that the flush can skip its scan when nothing was
// flagged.
bool sPending;
ActorRecord* sKind70List[ACTOR_KIND70_LIST_ROOM];
ModelNodeTable* sSharedNodes;
RefractBubbleSet* sTrailSet;
int32_t sLastHitDamage;

// Listeners run inside this call and may spawn or remove actors, so callers fetch their record
// again afterwards.
void RaiseActorEvent(EventID id, ActorRecord* actor, int32_t line, const char* location) {
    ActorEventArgs args = { false, actor };
    EventSystemCallEvent(id, &args, kSource, line, location);
}

// Room for one more record; false when the heap has none.
bool MakeRoom() {
    if (sArray == nullptr) {
        sArray = static_cast<ActorArray*>(heap_calloc(sizeof(ActorArray)));
        if (sArray == nullptr) {
            return false;
        }
    }
    // A new array has count and capacity 0, so it falls through to the first allocation.
    if (sArray->count < sArray->capacity) {
        return true;
    }
    const int32_t capacity = sArray->records == nullptr ? ACTOR_ARRAY_FIRST_CAPACITY : sArray->count + ACTOR_ARRAY_GROW_BY;
    // The result goes to a local first: if the heap is full, the old block and its capacity stay
    // in use.
    auto* records = static_cast<ActorRecord*>(heap_realloc(sArray->records, sizeof(ActorRecord) * capacity));
    if (records == nullptr) {
        return false;
    }
    sArray->records = records;
    sArray->capacity = capacity;
    return true;
}

void FillDefaults(ActorRecord* actor, const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor,
                  uint32_t flags) {
    // The slot may still hold the bytes of a removed actor, because a removal lowers the count
    // without wiping anything.
    std::memset(actor, 0, sizeof(*actor));
    actor->descriptor = descriptor;
    actor->stateAnims = descriptor->stateAnims;
    actor->position = { static_cast<float>(position->x), static_cast<float>(position->y),
                        static_cast<float>(position->z) };
    actor->yaw = static_cast<float>(yaw);
    actor->targetYaw = static_cast<float>(yaw);
    actor->stateWord = (static_cast<uint32_t>(descriptor->initialState) & ACTOR_STATE_MASK) |
                       (3u << ACTOR_TURN_CLASS_SHIFT) | ACTOR_PERSISTENT;
    // The path index starts with all its bits set. The from-map bit copies the flag that
    // actor_spawning_flag_set last stored.
    actor->idWord = ((static_cast<uint32_t>(descriptor->actorId) & ACTOR_ID_MASK) << ACTOR_ID_SHIFT) |
                    (ACTOR_PATH_MASK << ACTOR_PATH_SHIFT) | (sSpawningFromMap ? ACTOR_FROM_MAP : 0);
    actor->pathSpeed = 100.0f;
    actor->drawWord = ACTOR_DISTANCE_FADE | ACTOR_DRAWN;
    actor->animRangeEndSaved = 1.0f;
    actor->fadeWord = (kAlphaOpaque << ACTOR_ALPHA_SHIFT) | (1u << ACTOR_DRAW_MODE_SHIFT) | ACTOR_CARRY_FOLLOW |
                      ACTOR_FADE_CREATED;
    actor->scale = 1.0f;
    actor->flagWord = ACTOR_FLAG_CREATED | ACTOR_FLAG_NEW_THIS_FRAME;
    actor->moveCollisionMask = 0x5E0000;
    actor->partHealth[0] = actor->partHealth[1] = actor->partHealth[2] = 99;
    actor->fallSpeed = -10.0f;
    actor->spawnFlags = flags;
}

// The volume indexes (+1) of the first-registry zone and circle holding the spawn point.
void FindVolume(ActorRecord* actor) {
    const int32_t entry = cubezone_a_find(&actor->position);
    if (entry < 0) {
        return;
    }
    // The index is stored plus one so that 0 can mean no volume: entry 0 is stored as 1. The
    // circle below follows the same rule.
    actor->stateWord |= (static_cast<uint32_t>(entry + 1) & ACTOR_VOLUME_MASK) << ACTOR_VOLUME_SHIFT;
    const int32_t circle = cubezone_a_contains(&actor->position, entry, 0);
    if (circle >= 0) {
        actor->stateWord |= (static_cast<uint32_t>(circle + 1) & ACTOR_VOLUME2_MASK) << ACTOR_VOLUME2_SHIFT;
    }
}

// The marker's mesh instance over its model and the vertex-effect list on it; none
// while the model cannot be had.
void MakeMeshEffects(ActorMarker* marker) {
    marker_model_mesh_init(marker);
    if (marker->meshInstance != nullptr) {
        actorfx_build(&marker->vertexEffects, static_cast<ModelMeshInstance*>(marker->meshInstance));
    }
}

// Needs actor->marker to be set and the defaults filled in. Most flags add a bit or a resource,
// but the not-persistent and no-distance-fade flags take away bits that FillDefaults has set.
void ApplySpawnFlags(ActorRecord* actor, uint32_t flags) {
    ActorMarker* marker = actor->marker;
    if (flags & ACTOR_SPAWN_FIND_VOLUME) {
        FindVolume(actor);
    }
    if (flags & ACTOR_SPAWN_SHARED_NODES) {
        // A marker value rather than a table of its own, so the release code has to tell it apart
        // before freeing. When both node flags are given, the shared one wins.
        marker->nodeTable = MARKER_SHARED_NODE_TABLE;
    } else if (flags & ACTOR_SPAWN_OWN_NODES) {
        marker->nodeTable = model_nodes_new();
    }
    if (flags & ACTOR_SPAWN_SKELETAL) {
        actor->skeletal = skel_anim_new();
    }
    if (flags & ACTOR_SPAWN_MESH_EFFECTS) {
        MakeMeshEffects(marker);
    }
    if (flags & ACTOR_SPAWN_TOUCH_CACHE) {
        marker->touchCache = touch_sphere_new();
    }
    if (flags & ACTOR_SPAWN_NOT_PERSISTENT) {
        actor->stateWord &= ~ACTOR_PERSISTENT;
    }
    if (flags & ACTOR_SPAWN_TWO_COPIES) {
        actor->optionWord |= ACTOR_OPTION_TWO_COPIES;
    }
    if (flags & ACTOR_SPAWN_LINK_PENDING) {
        actor->fadeWord |= ACTOR_FADE_LINK_MASK;
    }
    if (flags & ACTOR_SPAWN_NO_RESTORE) {
        actor->optionWord |= ACTOR_OPTION_NO_RESTORE;
    }
    if (flags & ACTOR_SPAWN_BLINK) {
        actor->drawHook = actor_blink_frame_update;
    }
    if (flags & ACTOR_SPAWN_FAR_DRAW) {
        marker->drawOptions |= MARKER_FAR_DRAW;
    }
    if (flags & ACTOR_SPAWN_MAP_LIGHTS) {
        actor->flagWord |= ACTOR_FLAG_MAP_LIGHTS;
    }
    if (flags & ACTOR_SPAWN_OPTION_800) {
        marker->drawOptions |= MARKER_OPTION_800;
    }
    if (flags & ACTOR_SPAWN_PART_ALWAYS) {
        actor->flagWord |= ACTOR_FLAG_PART_ALWAYS;
    }
    if (flags & ACTOR_SPAWN_DEFERRED_B) {
        marker->drawOptions |= MARKER_DEFERRED_B;
    }
    if (flags & ACTOR_SPAWN_FLAG_BIT23) {
        actor->flagWord |= ACTOR_FLAG_BIT23;
    }
    if (flags & ACTOR_SPAWN_KEPT_ON_RESTORE) {
        actor->drawWord |= ACTOR_KEPT_ON_RESTORE;
    }
    if (flags & ACTOR_SPAWN_NO_DISTANCE_FADE) {
        actor->drawWord &= ~ACTOR_DISTANCE_FADE;
    }
    if (flags & ACTOR_SPAWN_ALT_HIT) {
        actor->flagWord |= ACTOR_FLAG_ALT_HIT;
    }
    if (flags & ACTOR_SPAWN_DEFERRED_A) {
        marker->drawOptions |= MARKER_DEFERRED_A;
    }
    if (flags & ACTOR_SPAWN_HIT_NEAR_PROP) {
        actor->miscWord |= ACTOR_MISC_HIT_NEAR_PROP;
    }
    if (flags & ACTOR_SPAWN_HIT_PART1) {
        actor->miscWord |= ACTOR_MISC_HIT_PART1;
    }
    if (flags & ACTOR_SPAWN_HIT_PART2) {
        actor->miscWord |= ACTOR_MISC_HIT_PART2;
    }
    if (flags & ACTOR_SPAWN_SHARE_BLOCK) {
        actor->shareWord |= 1u;
    }
}

void StartInitialAnimation(ActorRecord* actor) {
    if (actor->stateAnims == nullptr) {
        return;
    }
    // The table is indexed by the state number, so it needs an entry for the initial state.
    // Animation id 0 leaves the actor without a controller, which is why later code tests animator
    // for null.
    const ActorStateAnim& anim = actor->stateAnims[actor->stateWord & ACTOR_STATE_MASK];
    if (anim.animId == 0) {
        return;
    }
    actor->animator = anim_controller_new();
    if (actor->animator != nullptr) {
        anim_controller_reset(actor->animator);
        anim_controller_anim_id_set(actor->animator, anim.animId);
        anim_controller_duration_set(actor->animator, anim.duration);
        anim_controller_start(actor->animator);
    }
}

// What the record owns, released in order; the record itself stays.
void ReleaseResources(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    // The kind reads 0 from here on, so a search for a non-zero marker kind made from the free
    // callback does not find this actor.
    marker->kindWord &= ~(MARKER_KIND_MASK << MARKER_KIND_SHIFT);
    if (actor->animator != nullptr) {
        anim_controller_free(actor->animator);
        actor->animator = nullptr;
    }
    // Slot 0 means that the actor holds no sound slot.
    if (const uint8_t slot = actor->idWord & ACTOR_SOUND_SLOT_MASK; slot != 0) {
        sfx_slot_release(slot);
        actor->idWord &= ~ACTOR_SOUND_SLOT_MASK;
    }
    // The music handle sits in a bit field of the flag word, where 0 means none. It is copied out
    // because the fade call takes an address, and the field is then cleared.
    if (actor->flagWord & (ACTOR_FLAG_MUSIC_MASK << ACTOR_FLAG_MUSIC_SHIFT)) {
        auto handle = static_cast<uint8_t>((actor->flagWord >> ACTOR_FLAG_MUSIC_SHIFT) & ACTOR_FLAG_MUSIC_MASK);
        music_main_fade_handle(kMusicReleaseVolume, kMusicReleaseStep, &handle);
        actor->flagWord &= ~(ACTOR_FLAG_MUSIC_MASK << ACTOR_FLAG_MUSIC_SHIFT);
    }
    if (marker->freeCallback != nullptr) {
        MarkerFreeFn callback = marker->freeCallback;
        // Cleared before the call so that the callback cannot run twice. When it runs, the
        // animator and sound slot are already gone, while node table, vertex effects and skeletal
        // player are still there.
        marker->freeCallback = nullptr;
        callback(actor);
    }
    // Projectiles owned by the marker go before its node table. The shared table belongs to the
    // map, so here only the reference to it is dropped.
    if (marker->nodeTable != nullptr && marker->nodeTable != MARKER_SHARED_NODE_TABLE) {
        fx_projectiles_free_owned(marker);
        model_nodes_free(static_cast<ModelNodeTable*>(marker->nodeTable));
    }
    marker->nodeTable = nullptr;
    if (marker->vertexEffects != nullptr) {
        actorfx_free_all(&marker->vertexEffects);
    }
    marker_model_mesh_free(marker);
    if (actor->skeletal != nullptr) {
        skel_anim_free(static_cast<SkeletalAnimPlayer*>(actor->skeletal));
        actor->skeletal = nullptr;
    }
    heap_free(marker->touchCache);
    marker->touchCache = nullptr;
    actor_vertex_copies_free(actor);
}

// For tearing down the whole array: the slot is not refilled and the count does not change.
void FreeRecord(ActorRecord* actor) {
    ReleaseResources(actor);
    marker_free(actor->marker);
}

int32_t FadeMode(const ActorRecord* actor) {
    return static_cast<int32_t>((actor->fadeWord >> ACTOR_FADE_MODE_SHIFT) & ACTOR_FADE_MODE_MASK);
}

// Alpha and mode share one word with other fade bits, so both fields are cleared and rewritten
// together while the rest is kept.
void FadeSet(ActorRecord* actor, uint32_t alpha, int32_t mode) {
    actor->fadeWord &= ~((ACTOR_ALPHA_MASK << ACTOR_ALPHA_SHIFT) | (ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT));
    actor->fadeWord |= ((alpha & ACTOR_ALPHA_MASK) << ACTOR_ALPHA_SHIFT) |
                       ((static_cast<uint32_t>(mode) & ACTOR_FADE_MODE_MASK) << ACTOR_FADE_MODE_SHIFT);
}

// The default answer of the update-radius gate.
bool GateDefault(ActorRecord* actor) {
    // An actor's first update is let through whatever the player's distance; UpdateOne sets this
    // bit afterwards, and from then on the radius counts.
    if (!(actor->fadeWord & ACTOR_UPDATED_ONCE)) {
        return true;
    }
    return player_movement_free() && !flags_global_get(kFlagActorsFrozen) &&
           actor_player_within(actor, actor->descriptor->updateRadius);
}

// The update or path step of one actor; false when the gate kept it from running.
bool RunStep(ActorRecord* actor) {
    ActorMarker* marker = actor->marker;
    // An actor on a path skips the radius gate and its normal update, and counts as stepped even
    // without a path function.
    if (marker->slotWord & MARKER_ON_PATH) {
        if (marker->pathUpdate != nullptr) {
            marker->pathUpdate(actor);
        }
        return true;
    }
    // A radius of 0 means no gate. Otherwise GateDefault's answer is only a proposal, and the
    // returned value decides.
    if (actor->descriptor->updateRadius != 0 &&
        !PortEnhancements_VanillaBehavior(kUpdateGateBehaviour, GateDefault(actor), actor)) {
        return false;
    }
    if (marker->update != nullptr) {
        marker->update(actor);
    }
    return true;
}

// A partner link may be one-way (a holder naming an actor that does not name it back):
// the freed marker goes back to the pool, and a later removal through the holder
// would take whichever actor gets that marker next.
void ForgetPartnerLinksTo(const ActorMarker* marker) {
    // Runs after the count has dropped, so it covers exactly the records that remain.
    for (int32_t slot = 0; slot < sArray->count; slot++) {
        if (sArray->records[slot].partnerMarker == marker) {
            sArray->records[slot].partnerMarker = nullptr;
        }
    }
}

// The marker is held throughout because the record may move during any callback. A serial of 0
// afterwards means that the marker was freed and nothing of the actor may be touched.
void UpdateOne(int32_t slot, bool removeKinds) {
    ActorRecord* actor = &sArray->records[slot];
    ActorMarker* marker = actor->marker;
    // An actor whose prop is not visible gets no update at all: no step, tick event, animation or
    // fade, and no removal by its flag.
    if (!(marker->prop->flags & PROP_FLAG_VISIBLE)) {
        return;
    }
    const uint16_t removeFlag = actor->descriptor->removeFlag;
    if (removeKinds && removeFlag != 0 && flags_global_get(removeFlag)) {
        actor_remove(marker);
        // Removed at once: the slot now holds the last actor, already updated.
        if (marker->serial == 0) {
            return;
        }
    }
    // With deferred removal the record stays in the array until the flush, but it takes no further
    // steps.
    if (actor_removal_pending(actor)) {
        return;
    }
    const bool stepped = RunStep(actor);
    // Removed at once by its own step (deferred removal off).
    if (marker->serial == 0) {
        return;
    }
    if (stepped) {
        // The step may have spawned actors and moved the array.
        actor = marker_get_actor(marker);
        if (actor->animator != nullptr) {
            // Taken before anim_controller_update moves the animation on, so it holds the phase
            // that the step saw. It is not refreshed when the gate held the step back.
            actor->prevAnimPhase = anim_controller_phase_get(actor->animator);
        }
    }
    actor = marker_get_actor(marker);
    RaiseActorEvent(PortEventIds::OnActorTick, actor, kTickLine, "actor_array:598");
    actor = marker_get_actor(marker);
    // Set even when the gate held the step back. The new-this-frame bit goes only after the step
    // and the tick event, so both can still see it.
    actor->fadeWord |= ACTOR_UPDATED_ONCE;
    actor->flagWord &= ~ACTOR_FLAG_NEW_THIS_FRAME;
    if (actor->animator != nullptr) {
        anim_controller_update(actor->animator);
    }
    if (marker->vertexEffects != nullptr) {
        // The mesh is bound to the actor's vertex block of the moment before the effects work on
        // it.
        marker_model_mesh_rebind(marker, actor_vertex_block_get(actor));
        actorfx_update_all(marker->vertexEffects);
    }
    // Comes after the step and the event, so the marker receives the position they left behind.
    actor_marker_pose_sync(actor);
    if (FadeMode(actor) != 0) {
        actor_fade_update(actor);
        // A finished fade-out may have removed the actor at once.
        if (marker->serial == 0) {
            return;
        }
        actor = marker_get_actor(marker);
    }
    if (auto* skeletal = static_cast<SkeletalAnimPlayer*>(actor->skeletal); skeletal != nullptr) {
        // Pending actors were turned away earlier, so this one was flagged during the present
        // update; its skeletal animation is switched to 0 instead of being moved on.
        if (actor_removal_pending(actor)) {
            skel_anim_switch(skeletal, 0, 0.0f, 0.0f);
        } else {
            skel_anim_update(skeletal, frametime_delta(), (marker->kindWord & MARKER_SEEN) ? 1 : 0);
        }
    }
    // A carryFollow of 0 turns the shadow off for the kind; otherwise it is updated only while the
    // marker has been seen.
    if (actor->descriptor->carryFollow != 0.0f && (actor->fadeWord & ACTOR_CARRY_FOLLOW) &&
        (marker->kindWord & MARKER_SEEN)) {
        actor_shadow_update(actor, actor->descriptor->carryFollow);
        actor = marker_get_actor(marker);
    }
    if (actor->stateWord & ACTOR_BUNDLE_FLIGHT) {
        bundle_member_update(actor);
    }
}

} // namespace

// Builds an actor in the slot after the last one and answers its record, or null when slots,
// memory or markers run out. The pointer holds until the array next changes, so callers should
// keep the marker instead.
ActorRecord* actor_new(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags) {
    // Patch and flag override come first, since everything below reads the resulting descriptor
    // and flags.
    descriptor = actor_patch_apply(descriptor);
    HackShared_ApplyActorFlagOverride(descriptor, &flags);
    // The marker stores its slot in a bit field, so the mask is the highest slot that can be named
    // and the array is full at mask + 1 records.
    if (actor_array_count() > static_cast<int32_t>(MARKER_SLOT_MASK)) {
        SPDLOG_ERROR("[subaddie] actor {} not spawned: all {} actor slots are in use", descriptor->actorId,
                     MARKER_SLOT_MASK + 1);
        return nullptr;
    }
    if (!MakeRoom()) {
        SPDLOG_ERROR("[subaddie] no memory for actor {}; not spawned", descriptor->actorId);
        return nullptr;
    }
    const int32_t slot = sArray->count++;
    ActorRecord* actor = &sArray->records[slot];
    sBuilding = actor;
    FillDefaults(actor, position, yaw, descriptor, flags);

    const bool model = asset_kind_get(descriptor->modelId) != kSpriteAssetKind;
    ActorMarker* marker =
        marker_new(position, descriptor->draw, model, descriptor->markerKind, (flags & ACTOR_SPAWN_GLOBAL_CUBE) != 0);
    if (marker == nullptr) {
        SPDLOG_ERROR("[subaddie] no free marker for actor {}; not spawned", descriptor->actorId);
        // The new record is the last one, so lowering the count is enough to drop it; it owns
        // nothing yet.
        sArray->count--;
        sBuilding = nullptr;
        return nullptr;
    }
    actor->marker = marker;
    marker->modelFlags |= MARKER_IS_ACTOR;
    // This number is the only way back from the marker to the record, so every move of a record
    // has to rewrite it.
    marker_actor_slot_set(marker, slot);
    marker_model_id_set(marker, descriptor->modelId);
    marker->update = descriptor->update;
    marker->pathUpdate = descriptor->pathUpdate;

    StartInitialAnimation(actor);
    ApplySpawnFlags(actor, flags);
    // Set last, so a caller that wants its own handler replaces it after actor_new returns.
    marker->handler = actor_collision_default;
    return actor;
}

ActorRecord* actor_building_get(void) {
    return sBuilding;
}

void actor_spawning_flag_set(bool fromMap) {
    sSpawningFromMap = fromMap;
}

// The marker must belong to a live actor: the slot number is used as it stands, without a check
// against the count.
ActorRecord* marker_get_actor(ActorMarker* marker) {
    if (sArray == nullptr || marker == nullptr) {
        return nullptr;
    }
    return &sArray->records[marker->slotWord & MARKER_SLOT_MASK];
}

int32_t actor_array_count(void) {
    return sArray != nullptr ? sArray->count : 0;
}

int32_t actor_array_capacity(void) {
    return sArray != nullptr ? sArray->capacity : 0;
}

// Unlike marker_get_actor it checks the range. Actors that are waiting for removal are answered
// too.
ActorRecord* actor_array_at(int32_t slot) {
    if (sArray == nullptr || slot < 0 || slot >= sArray->count) {
        return nullptr;
    }
    return &sArray->records[slot];
}

void actor_remove(ActorMarker* marker) {
    ActorRecord* actor = marker_get_actor(marker);
    RaiseActorEvent(PortEventIds::OnActorDestroy, actor, kDestroyLine, "actor_array:1163");
    // Fetched again because a listener may have changed the array.
    actor = marker_get_actor(marker);
    const bool keepsPartner = actor_id_of(actor) == kPartnerKeepingId;
    if (sDeferred) {
        // Only flags are set here, so records keep their slots while actors update. The partner is
        // flagged as well and both links are cut; no destroy event is raised for the partner.
        actor->idWord |= ACTOR_REMOVAL_PENDING;
        sPending = true;
        if (actor->partnerMarker != nullptr && !keepsPartner) {
            ActorRecord* partner = marker_get_actor(actor->partnerMarker);
            partner->idWord |= ACTOR_REMOVAL_PENDING;
            partner->partnerMarker = nullptr;
            actor->partnerMarker = nullptr;
        }
        return;
    }
    if (ActorMarker* partnerMarker = actor->partnerMarker; partnerMarker != nullptr) {
        ActorRecord* partner = marker_get_actor(partnerMarker);
        // Both links are cut before anything is freed, so neither record still names the other.
        partner->partnerMarker = nullptr;
        actor->partnerMarker = nullptr;
        if (!keepsPartner) {
            actor_array_remove_now(partnerMarker, partner);
        }
    }
    // Removing the partner may have moved this actor. With five actors, this one in slot 4 and the
    // partner in slot 1, it now sits in slot 1, so the record is looked up again.
    actor_array_remove_now(marker, marker_get_actor(marker));
}

// Closes the gap with the last record instead of shifting the rest. Of five records, removing slot
// 1 copies slot 4 into it, rewrites that actor's marker to slot 1 and leaves a count of 4. The
// order of the slots is therefore not the order of spawning.
void actor_array_remove_now(ActorMarker* marker, ActorRecord* actor) {
    // Has to come before the copy, which overwrites the only pointers to these resources.
    ReleaseResources(actor);
    ActorRecord* last = &sArray->records[sArray->count - 1];
    if (actor != last) {
        *actor = *last;
        marker_actor_slot_set(actor->marker, static_cast<int32_t>(actor - sArray->records));
    }
    sArray->count--;
    ForgetPartnerLinksTo(marker);
    // Freed last, once no remaining record names it as a partner.
    marker_free(marker);
}

void actor_removals_enable(void) {
    sDeferred = true;
}

void actor_removals_disable(void) {
    sDeferred = false;
}

void actor_removals_flush(void) {
    if (sDeferred && sPending && sArray != nullptr) {
        // Runs from the last slot down, so a record moved into a freed slot comes from a higher
        // one that has already been checked and no flagged actor is missed.
        for (int32_t slot = sArray->count - 1; slot >= 0; slot--) {
            ActorRecord* actor = &sArray->records[slot];
            if (actor_removal_pending(actor)) {
                actor_array_remove_now(actor->marker, actor);
            }
        }
    }
    // Deferral ends here even when nothing was flagged; it has to be enabled again for the next
    // use.
    sDeferred = false;
    sPending = false;
}

bool actor_removals_deferred(void) {
    return sDeferred;
}

void actor_array_init(void) {
    // A map start without the last map's end keeps no tables of it.
    model_nodes_free(sSharedNodes);
    refract_bubbles_free(sTrailSet);
    sSharedNodes = model_nodes_new();
    sTrailSet = refract_bubbles_new();
    sLastHitDamage = 0;
    sArray = nullptr;
    sBuilding = nullptr;
    sDeferred = false;
    sPending = false;
}

// Ends the map's actors. The hooks run first, while the records still exist. The two shared tables
// are released even if no actor was ever spawned.
void actor_array_free_all(void) {
    NoteRetention_OnLevelLoad();
    levelcollectible_reset();
    Kelsto_ClearPuppets();
    if (sArray != nullptr) {
        // Slots stay put here because FreeRecord moves nothing, so counting upwards skips no
        // record.
        for (int32_t slot = 0; slot < sArray->count; slot++) {
            FreeRecord(&sArray->records[slot]);
        }
        heap_free(sArray->records);
        heap_free(sArray);
    }
    sArray = nullptr;
    sBuilding = nullptr;
    model_nodes_free(sSharedNodes);
    sSharedNodes = nullptr;
    refract_bubbles_free(sTrailSet);
    sTrailSet = nullptr;
}

ModelNodeTable* actor_shared_node_table_get(void) {
    return sSharedNodes;
}

RefractBubbleSet* actor_trail_set_get(void) {
    return sTrailSet;
}

int32_t actor_last_hit_damage_get(void) {
    return sLastHitDamage;
}

void actor_last_hit_damage_set(int32_t damageClass) {
    sLastHitDamage = damageClass;
}

void actor_array_update(void) {
    if (sArray == nullptr) {
        return;
    }
    // Read once, so a change of the flag during the pass counts from the next pass.
    const bool removeKinds = flags_global_get(kFlagRemoveKinds);
    // Spawns are appended above the slots still to come, so a new actor waits for the next pass
    // unless a removal moves it down.
    for (int32_t slot = sArray->count - 1; slot >= 0; slot--) {
        UpdateOne(slot, removeKinds);
    }
    refract_bubbles_update(sTrailSet);
}

void actor_marker_pose_sync(ActorRecord* actor) {
    // The casts cut towards zero: 10.9 becomes 10 and -10.9 becomes -10. The record keeps the
    // exact floats.
    const Vec3i position = { static_cast<int32_t>(actor->position.x), static_cast<int32_t>(actor->position.y),
                             static_cast<int32_t>(actor->position.z) };
    const Vec3i angles = { static_cast<int32_t>(actor->pitch), static_cast<int32_t>(actor->yaw),
                           static_cast<int32_t>(actor->roll) };
    marker_pose_set(&position, actor->marker, &angles);
}

// Until the bit is set again, UpdateOne passes 0 to the skeletal player and leaves the shadow
// alone.
void actor_seen_flags_clear(void) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        sArray->records[slot].marker->kindWord &= ~MARKER_SEEN;
    }
}

// Frees the vertex copies only; the actors themselves live on.
void actor_array_release_buffers(void) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        actor_vertex_copies_free(&sArray->records[slot]);
    }
}

void actor_fade_update(ActorRecord* actor) {
    const int32_t mode = FadeMode(actor);
    const auto alpha = static_cast<int32_t>(actor_alpha_get(actor));
    // On a path the fade follows time. With a duration of 2 and 0.5 elapsed the share is 0.25,
    // giving alpha 63 for a fade-in and 191 for a fade-out.
    if (actor->marker->slotWord & MARKER_ON_PATH) {
        actor->fadeElapsed += frametime_delta();
        if (actor->fadeElapsed > actor->fadeDuration) {
            actor->fadeElapsed = actor->fadeDuration;
        }
        // A duration of 0 counts as finished and avoids the division.
        const float share = actor->fadeDuration != 0.0f ? actor->fadeElapsed / actor->fadeDuration : 1.0f;
        if (mode == ACTOR_FADE_IN) {
            const auto next = static_cast<uint32_t>(share * 255.0f);
            FadeSet(actor, next, next >= kAlphaOpaque ? ACTOR_FADE_NONE : mode);
        } else if (mode == ACTOR_FADE_OUT) {
            const auto next = static_cast<uint32_t>(255.0f - share * 255.0f);
            // A path actor that has faded out stays alive with alpha 0 and no fade running, unlike
            // one off the path, which is removed below.
            FadeSet(actor, next, next == 0 ? ACTOR_FADE_NONE : mode);
        }
        return;
    }
    if (mode == ACTOR_FADE_IN) {
        // Off a path the alpha changes by 7 per update whatever the frame time: from 0 it reaches
        // 252 after 36 updates and is held to 255 on the 37th. ACTOR_FADE_FIXED matches neither
        // branch, so its alpha stays.
        const int32_t next = alpha + kFadeStep >= 255 ? 255 : alpha + kFadeStep;
        FadeSet(actor, static_cast<uint32_t>(next), next == 255 ? ACTOR_FADE_NONE : mode);
    } else if (mode == ACTOR_FADE_OUT) {
        const int32_t next = alpha - kFadeStep <= 0 ? 0 : alpha - kFadeStep;
        FadeSet(actor, static_cast<uint32_t>(next), mode);
        if (next == 0) {
            // Without deferral this frees the actor at once, so the caller must not use the record
            // afterwards.
            actor_remove(actor->marker);
        }
    }
}

void actor_fade_in_start(ActorRecord* actor) {
    FadeSet(actor, 0, ACTOR_FADE_IN);
}

void actor_fade_out_start(ActorRecord* actor) {
    // Starts from the present alpha, so a half-faded actor does not jump: from 100 off a path it
    // takes 15 updates.
    FadeSet(actor, actor_alpha_get(actor), ACTOR_FADE_OUT);
}

void actor_alpha_set(ActorRecord* actor, uint32_t alpha) {
    FadeSet(actor, alpha, ACTOR_FADE_FIXED);
}

void actor_alpha_reset(ActorRecord* actor) {
    FadeSet(actor, kAlphaOpaque, ACTOR_FADE_NONE);
}

uint32_t actor_alpha_get(const ActorRecord* actor) {
    return (actor->fadeWord >> ACTOR_ALPHA_SHIFT) & ACTOR_ALPHA_MASK;
}

ActorRecord* actor_find_by_id(int32_t actorId) {
    ActorFindArgs args = { false, actorId, nullptr };
    EventSystemCallEvent(PortEventIds::OnFindActorFromActorId, &args, kSource, kFindLine, "actor_array:721");
    // A listener that sets handled decides the answer, even if that answer is null.
    if (args.handled) {
        return args.result;
    }
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = &sArray->records[slot];
        if (!actor_removal_pending(actor) && actor_id_of(actor) == actorId) {
            return actor;
        }
    }
    return nullptr;
}

ActorRecord* actor_find_closest_by_id(const Vec3f* point, int32_t actorId, int32_t excludedState, float* distance) {
    ActorFindArgs args = { false, actorId, nullptr };
    EventSystemCallEvent(PortEventIds::OnFindClosestActorFromActorId, &args, kSource, kFindClosestLine,
                         "actor_array:686");
    if (args.handled) {
        return args.result;
    }
    ActorRecord* best = nullptr;
    float bestDistance = kNoDistance;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = &sArray->records[slot];
        const int32_t id = actor_id_of(actor);
        // A negative actorId accepts every id except the two skipped ones. Those two are never
        // found by this scan, even when asked for by number.
        if (actor_removal_pending(actor) || (actorId >= 0 && id != actorId) || id == kClosestSkippedId ||
            id == kPartnerKeepingId || actor_state_get(actor) == excludedState) {
            continue;
        }
        const float d = vec3f_distance_safe(point, &actor->position);
        // The strict comparison keeps the lower slot on a tie. If nothing qualifies, bestDistance
        // is still 1e10 and that is what the caller receives.
        if (d < bestDistance) {
            bestDistance = d;
            best = actor;
        }
    }
    if (distance != nullptr) {
        *distance = bestDistance;
    }
    return best;
}

ActorRecord* actor_find_by_marker_kind(int32_t kind) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = &sArray->records[slot];
        if (!actor_removal_pending(actor) && marker_kind_get(actor->marker) == kind) {
            return actor;
        }
    }
    return nullptr;
}

int32_t actor_count_by_id(int32_t actorId) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = &sArray->records[slot];
        if (!actor_removal_pending(actor) && actor_id_of(actor) == actorId) {
            count++;
        }
    }
    return count;
}

ActorRecord** actor_list_kind70(void) {
    int32_t n = 0;
    // One place is kept for the closing null, so actors beyond the room are left out.
    for (int32_t slot = 0; slot < actor_array_count() && n < ACTOR_KIND70_LIST_ROOM - 1; slot++) {
        ActorRecord* actor = &sArray->records[slot];
        if (!actor_removal_pending(actor) && actor_id_of(actor) == ACTOR_KIND70_ID) {
            sKind70List[n++] = actor;
        }
    }
    sKind70List[n] = nullptr;
    // The list is one static array that the next call overwrites, and its record pointers hold
    // only until the array changes.
    return sKind70List;
}

namespace {

// The marker of the first actor of the marker kind whose item index is n, pending
// removal or not.
ActorMarker* FindMarkerByItemIndex(int32_t kind, int32_t n) {
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        if (marker_kind_get(actor->marker) == kind && item_get_id(actor) == n) {
            return actor->marker;
        }
    }
    return nullptr;
}

} // namespace

ActorMarker* actor_find_marker_kind83_by_index(int32_t n) {
    return FindMarkerByItemIndex(kItemMarkerKindA, n);
}

ActorMarker* actor_find_marker_kind57_by_index(int32_t n) {
    return FindMarkerByItemIndex(kItemMarkerKindB, n);
}

ActorMarker* actor_find_marker_by_piece_id(int32_t n) {
    ActorMarkerFindArgs args = { false, n, nullptr };
    EventSystemCallEvent(PortEventIds::OnFindActorMarkerFromPlinketId, &args, kSource, kFindPieceLine,
                         "actor_array:2248");
    if (args.handled) {
        return args.result;
    }
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        ActorRecord* actor = actor_array_at(slot);
        // The kind is tested before the piece index, so the index is read only from actors of kind
        // 82.
        if (!actor_removal_pending(actor) && marker_kind_get(actor->marker) == kPieceMarkerKind &&
            collectible_piece_index_get(actor) == n) {
            return actor->marker;
        }
    }
    return nullptr;
}

ActorRecord* actor_owner_get(const ActorRecord* actor) {
    // The owner is held by its marker because its record may move between calls.
    return actor->ownerMarker != nullptr ? marker_get_actor(actor->ownerMarker) : nullptr;
}
