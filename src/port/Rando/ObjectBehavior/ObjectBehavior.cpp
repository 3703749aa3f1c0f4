/*
 * Puts custom objects in place of the game's own collectibles and keeps that replacement
 * consistent through spawning, saving, loading, touching and searching. A spawn is matched to a
 * check by its place or number, and the check's object is handed back as the event's result. When
 * the game saves such an object, its place is stored under its check id, and a later load at the
 * same place finds the check again and uses the entry up. Touches are sorted by marker kind and
 * end in a collection or in the wimbit sweep. Entering a map resets the objects and the learned
 * places, which are learned again on demand before a spawn is matched.
 */
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/bundle.h"
#include "core2/world/cube.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CheckTracker.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <algorithm>
#include <array>
#include <map>

namespace {

constexpr int32_t kCubeSpawnBehaviour = 41;
// These ids count as randomizer objects under any setting; Rando_IsRandoObjectId can add the junk
// list's ids to them.
constexpr int32_t kRandoObjectIds[] = { 45, 70, 71, 81, 94, 95, 96, 97, 98, 606, 605 };
constexpr int32_t kExcludedChecks[] = { 147, 352, 353, 354, 355, 356, 357 };
constexpr int32_t kTokenActor = 45;
constexpr int32_t kPlinketActor = 70;
constexpr int32_t kWimbitSweepKind = 613;
constexpr int32_t kSweepLift = 200;
constexpr int32_t kFirstSweptLevel = 1;
constexpr int32_t kLastSweptLevel = 9;

struct WimbitKindObject {
    int32_t markerKind;
    int32_t objectId;
};
// The two numberings do not run in parallel, so the pairs must be looked up: marker kind 91 is
// object 98, while 94 is object 94.
constexpr WimbitKindObject kWimbitKindObjects[] = { { 90, 96 }, { 91, 98 }, { 92, 95 }, { 93, 97 }, { 94, 94 } };

using Position = std::array<int32_t, 3>;

// Check id to the place its object stood when the game saved the actor's state.
std::map<int32_t, Position> sSavedPositions;

// False when the slot has no record, so each collection that depends on an option stays off then.
bool OptionIs(RandoOptionId option, int32_t value) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    return record != nullptr && RandoRecord_GetOption(*record, option).value == value;
}

int32_t CurrentMap(void) {
    return GameServices_Get()->currentMap();
}

// Relies on the wimbit items having consecutive ids from RI_WIMBIT_BLUE to RI_WIMBIT_YELLOW.
bool IsWimbitItem(const RandoCheckState& state) {
    return state.itemId >= RI_WIMBIT_BLUE && state.itemId <= RI_WIMBIT_YELLOW;
}

// Decides whether a spawn is answered with a custom object. The deferred spawns and the despawn
// queue are worked off first, for actors of every kind, because the id filter comes only
// afterwards. Each early return past that filter leaves the spawn to the game.
void OnActorSpawn(void* event) {
    auto* spawn = static_cast<ActorSpawnArgs*>(event);
    CustomObject_RunDeferredSpawns();
    Bundle_FlushDespawnQueue();
    const int32_t map = CurrentMap();
    // Once the check is obtained, the spawn counts as handled with a null result, so actor 280 is
    // answered without an actor.
    if (map == 18 && spawn->actorKind == 280) {
        const SaveBuffer* record = Rando_CurrentSlotRecord();
        spawn->handled = record != nullptr && RandoRecord_GetCheck(*record, RC_QV_PLINKET_PILFO).obtained;
        spawn->result = nullptr;
    }
    if (!Rando_IsRandoObjectId(spawn->actorKind)) {
        return;
    }
    const int32_t x = spawn->position[0];
    const int32_t y = spawn->position[1];
    const int32_t z = spawn->position[2];
    // On map 11 a token skips this test and can still be replaced at an excluded place; on map 67
    // the test covers tokens too.
    if (((map == 11 && spawn->actorKind != kTokenActor) || map == 67) && Rando_IsExcludedPosition(x, y, z)) {
        return;
    }
    // Must come before ObjectBehavior_CheckOfSpawn, which reads the learned places and the record
    // places. With both empty, an object from the map's records would be taken for one made at run
    // time.
    ObjectBehavior_LearnMapOnce();
    const int32_t check = ObjectBehavior_CheckOfSpawn(spawn->actorKind, x, y, z);
    if (check == RC_UNKNOWN || CustomObject_Entry(check, true) == nullptr) {
        return;
    }
    spawn->handled = true;
    spawn->result = CustomObject_SpawnForCheck(check, x, y, z, false, nullptr);
}

// A randomized file numbers each token as its own check.
void OnTokenNumberResolve(void* event) {
    auto* args = static_cast<ZorbleTokenIdResolveArgs*>(event);
    if (args->tokenId != nullptr && args->position != nullptr) {
        *args->tokenId = ObjectBehavior_TokenNumberInFile(args->map, args->position, *args->tokenId);
    }
}

// Answers hook 41 with false for an actor whose marker carries a check. An actor without one keeps
// the result already set.
void OnCubeSpawnParams(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kCubeSpawnBehaviour) {
        return;
    }
    const auto* actor = static_cast<const ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
    if (actor != nullptr && actor->marker != nullptr && actor->marker->checkId != 0) {
        *args->result = false;
    }
}

void OnSaveActorSaveState(void* event) {
    const ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    // A vanilla object (no check) is the game's own to restore; were its place kept, a
    // custom object later saved at the same place would be found under it and lost.
    if (actor == nullptr || actor->marker == nullptr || actor->marker->checkId == RC_UNKNOWN ||
        !Rando_IsRandoObjectId(actor_id_of(actor))) {
        return;
    }
    const Prop* prop = actor->marker->prop;
    // An object without a prop is stored at the origin. Saving the same check again replaces its
    // earlier place.
    const Position at = prop != nullptr ? Position { prop->x, prop->y, prop->z } : Position { 0, 0, 0 };
    sSavedPositions[actor->marker->checkId] = at;
}

// Finds the check by exact place, since the saved actor is matched on its position alone. If two
// checks were saved at one place, the lower id is found first, because the map is ordered by check
// id.
void OnLoadActorSaveState(void* event) {
    auto* load = static_cast<ActorSaveStateLoadArgs*>(event);
    if (load->saved == nullptr || !Rando_IsRandoObjectId(actor_id_of(load->saved)) || sSavedPositions.empty()) {
        return;
    }
    const Position at = { load->position[0], load->position[1], load->position[2] };
    const auto found = std::find_if(sSavedPositions.begin(), sSavedPositions.end(),
                                    [&](const auto& entry) { return entry.second == at; });
    if (found == sSavedPositions.end() || found->first == RC_UNKNOWN) {
        return;
    }
    const int32_t check = found->first;
    // An object that is already pending is not spawned twice, but the load is still marked handled
    // below so that the game does not restore its own.
    if (!CustomObject_IsPending(check)) {
        CustomObject_SpawnForCheck(check, at[0], at[1], at[2], false, load->saved);
    }
    // Each saved place serves one load. The check id was copied out above because erasing
    // invalidates the iterator.
    sSavedPositions.erase(check);
    load->handled = true;
}

} // namespace

bool ObjectBehavior_SweepHandsOutReward(int32_t level) {
    return level >= kFirstSweptLevel && level <= kLastSweptLevel;
}

// Goes through all swept levels on each touch, so one touch can queue the rewards of several
// levels at the same spot. Coordinates are truncated before the lift is added: a y of 120.7 gives
// 120 + 200 = 320.
void ObjectBehavior_WimbitSweep(const Vec3f* at) {
    for (int32_t level = kFirstSweptLevel; level <= kLastSweptLevel; level++) {
        int32_t count = 0;
        for (const RandoCheckState& state : Rando_RunState()) {
            // A wimbit counts for the level of its source check, not for the level being played.
            if (state.obtained && IsWimbitItem(state) && Rando_GetCheck(state.sourceCheckId).level == level) {
                count++;
            }
        }
        if (count != 5) {
            continue;
        }
        const int32_t check = Rando_GetWimbitPieceCheck(static_cast<int16_t>(level));
        if (!CustomObject_IsPending(check)) {
            CustomObject_QueueSpawn(static_cast<int32_t>(at->x), static_cast<int32_t>(at->y) + kSweepLift,
                                    static_cast<int32_t>(at->z), check);
        }
    }
}

namespace {

// Turns a touch into a collection according to the marker's kind. Most kinds need their shuffle
// option at exactly 1, and a kind not listed is left to the game.
void OnActorCollision(void* event) {
    auto* args = static_cast<ActorCollisionArgs*>(event);
    ActorMarker* marker = args->marker;
    Prop* prop = marker != nullptr ? marker->prop : nullptr;
    if (prop == nullptr || (prop->flags & PROP_FLAG_MARKER) == 0) {
        return;
    }
    ActorRecord* actor = marker_get_actor(marker);
    // A bundle member still in flight cannot be collected: the touch is marked handled and
    // dropped. It can count once the phase has changed.
    if (actor != nullptr && (actor->stateWord & ACTOR_BUNDLE_FLIGHT) != 0 &&
        bundle_member_get(actor)->phase == BUNDLE_PHASE_FLYING) {
        args->handled = true;
        return;
    }
    const int32_t kind = marker_kind_get(marker);
    bool collect = false;
    if (kind >= 90 && kind <= 94) {
        if (OptionIs(RO_SHUFFLE_WIMBITS, 1)) {
            for (const WimbitKindObject& row : kWimbitKindObjects) {
                // The row must match the touched kind and its object must also stand for a known
                // item.
                collect = collect || (row.markerKind == kind && Rando_GetItemForObject(row.objectId) != RI_UNKNOWN);
            }
        }
    } else if (kind == 57) {
        collect = OptionIs(RO_SHUFFLE_ZORBLE_TOKENS, 1);
    } else if (kind == 82) {
        collect = OptionIs(RO_SHUFFLE_PLINKETS, 1);
    } else if (kind == 83) {
        collect = OptionIs(RO_SHUFFLE_EMPTY_HONEYCOMBS, 1);
    } else if (kind == 95) {
        collect = OptionIs(RO_SHUFFLE_MUSIC_NOTES, 1);
        // Only this kind marks the event handled along with the collection. An earlier listener's
        // true is kept.
        args->handled = args->handled || collect;
    } else if (kind == 360 || kind == 361) {
        // These two kinds are collected whatever the options say.
        collect = true;
    } else if (kind == kWimbitSweepKind && actor != nullptr) {
        // The reward marker itself is not collected; touching it only starts the sweep at the
        // actor's position.
        ObjectBehavior_WimbitSweep(&actor->position);
    }
    if (collect) {
        CustomObject_CollectByProp(prop);
    }
}

// Runs on map entry and drops what belonged to the previous map. The saved places are not cleared
// here, since objects must be found again when their map is loaded later.
void OnSetPlinketList(void*) {
    CustomObject_ResetForMap();
    // The event has no id until it is registered, and it must not be called without one.
    if (PortEventIds::ClearBundleDespawnQueue != EVENT_ID_NONE) {
        PortEventArgs args = {};
        EventSystemCallEvent(PortEventIds::ClearBundleDespawnQueue, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
    }
    // The map's spawn records are read later, before its first actor spawns.
    ObjectBehavior_ForgetCheckPositions();
    Rando_RefreshReachability();
}

// Answers a look-up with checkId's object; true when there is one.
bool AnswerWith(ActorFindArgs* find, int32_t checkId) {
    find->result = Rando_FindActorForCheck(checkId);
    // A miss does not clear a handled flag that was already set.
    find->handled = find->handled || find->result != nullptr;
    return find->result != nullptr;
}

// The result is cleared first, so a search that matches no case below leaves handled as it was and
// carries no stale actor.
void OnFindActorFromActorId(void* event) {
    auto* find = static_cast<ActorFindArgs*>(event);
    const int32_t map = CurrentMap();
    find->result = nullptr;
    if (find->actorId == kPlinketActor && map == 38) {
        AnswerWith(find, RC_ZWM_PLINKET_MANSION_TABLE);
    } else if (find->actorId == kPlinketActor && (map == 90 || map == 91)) {
        AnswerWith(find, RC_ZZW_PLINKET_DRONIELS);
    } else if (map == 13) {
        // The walkway plinket goes first. While it is pending the maze plinket is not tried, even
        // if the walkway's object cannot be found.
        if (CustomObject_IsPending(RC_VQS_PLINKET_ELEVATED_WALKWAY)) {
            AnswerWith(find, RC_VQS_PLINKET_ELEVATED_WALKWAY);
        } else if (CustomObject_IsPending(RC_VQS_PLINKET_MAZE)) {
            AnswerWith(find, RC_VQS_PLINKET_MAZE);
        }
    }
}

void OnFindClosestActorFromActorId(void* event) {
    auto* find = static_cast<ActorFindArgs*>(event);
    find->result = nullptr;
    if (find->actorId == kPlinketActor && CurrentMap() == 36) {
        AnswerWith(find, RC_ZWM_PLINKET_ROLLIKS_PUZZLE);
    }
}

// Unlike AnswerWith, this marks the search handled even when no actor is found, so a pending check
// is then answered with a null marker.
void OnFindActorMarkerFromPlinketId(void* event) {
    auto* find = static_cast<ActorMarkerFindArgs*>(event);
    if (find->pieceId != 62 || !CustomObject_IsPending(RC_QV_PLINKET_PILFO)) {
        return;
    }
    ActorRecord* actor = Rando_FindActorForCheck(RC_QV_PLINKET_PILFO);
    find->handled = true;
    find->result = actor != nullptr ? actor->marker : nullptr;
}

// A queued object (the wimbit reward's) comes at the end of its frame, not only when
// the game next spawns an actor.
void OnGameFrame(void*) {
    CustomObject_RunDeferredSpawns();
}

// Sends special actors to their handlers by id. The ids repeat those in the handlers' own tables,
// so a row added there has no effect without a case here.
void OnActorTick(void* event) {
    ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    if (actor == nullptr) {
        return;
    }
    switch (actor_id_of(actor)) {
        case 334:
        case 507:
            Prop_OnTick(actor);
            break;
        case 401:
        case 579:
        case 595:
        case 604:
            SecretItem_OnTick(actor);
            break;
        case 493:
        case 495:
        case 497:
        case 826:
        case 827:
        case 828:
            LevelFlag_OnTick(actor);
            break;
        default:
            break;
    }
}

RandoListener sListeners[] = {
    { &PortEventIds::OnActorSpawn, OnActorSpawn, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, OnCubeSpawnParams, LISTENER_ID_NONE },
    { &PortEventIds::OnZorbleTokenIdResolve, OnTokenNumberResolve, LISTENER_ID_NONE },
    { &PortEventIds::OnSaveActorSaveState, OnSaveActorSaveState, LISTENER_ID_NONE },
    { &PortEventIds::OnLoadActorSaveState, OnLoadActorSaveState, LISTENER_ID_NONE },
    { &PortEventIds::OnActorCollision, OnActorCollision, LISTENER_ID_NONE },
    { &PortEventIds::OnSetPlinketList, OnSetPlinketList, LISTENER_ID_NONE },
    { &PortEventIds::OnFindActorFromActorId, OnFindActorFromActorId, LISTENER_ID_NONE },
    { &PortEventIds::OnFindActorMarkerFromPlinketId, OnFindActorMarkerFromPlinketId, LISTENER_ID_NONE },
    { &PortEventIds::OnFindClosestActorFromActorId, OnFindClosestActorFromActorId, LISTENER_ID_NONE },
    { &PortEventIds::OnActorTick, OnActorTick, LISTENER_ID_NONE },
    { &PortEventIds::GameFrameUpdate, OnGameFrame, LISTENER_ID_NONE },
};

} // namespace

void Rando_OnInitRandoEvents(void*) {
    ObjectBehavior_Register();
    Rando::CheckTracker::RequestRefresh();
}

// The groups register on any slot because some decide for themselves whether to stay in. The junk
// list is rebuilt before the listeners here go in, since OnActorSpawn reads it through
// Rando_IsRandoObjectId.
void ObjectBehavior_Register(void) {
    BundleBehavior_Register();
    PlinketBehavior_Register();
    WimbitBehavior_Register();
    MolehillBehavior_Register();
    NoteBehavior_Register();
    PropBehavior_Register();
    SecretItemBehavior_Register();
    Rando_RebuildJunkList();
    if (Rando_IsRandomizedSlot()) {
        RandoListeners_Register(sListeners);
    } else {
        RandoListeners_Unregister(sListeners);
    }
}

// Takes the listeners out whatever the slot is. Saved places stay until
// ObjectBehavior_ClearSavedPositions is called.
void ObjectBehavior_Unregister(void) {
    MiscBehavior_UnregisterAll();
    RandoListeners_Unregister(sListeners);
}

bool Rando_IsRandoObjectId(int32_t actorId) {
    if (std::find(std::begin(kRandoObjectIds), std::end(kRandoObjectIds), actorId) != std::end(kRandoObjectIds)) {
        return true;
    }
    // Only the value 1 turns junk on; an unset variable reads as 0.
    if (CVarGetInteger(Rando_GetOption(RO_SPAWN_JUNK).cvar, 0) != 1) {
        return false;
    }
    const std::vector<int32_t> junk = Rando_JunkList();
    return std::find(junk.begin(), junk.end(), actorId) != junk.end();
}

bool Rando_IsExcludedPosition(int32_t x, int32_t y, int32_t z) {
    const int32_t level = MiscBehavior_CurrentLevel();
    for (const int32_t id : kExcludedChecks) {
        const RandoCheck& check = Rando_GetCheck(id);
        int32_t learned[3];
        // All zeros in the check table mean that no place is given, so a spawn at the origin does
        // not match such a check.
        const bool fixed = check.x != 0 || check.y != 0 || check.z != 0;
        if (check.level == level &&
            ((ObjectBehavior_LearnedPosition(id, learned) && learned[0] == x && learned[1] == y && learned[2] == z) ||
             (fixed && check.x == x && check.y == y && check.z == z))) {
            return true;
        }
    }
    return false;
}

void ObjectBehavior_ClearSavedPositions(void) {
    sSavedPositions.clear();
}

int32_t ObjectBehavior_SavedPositionCount(void) {
    return static_cast<int32_t>(sSavedPositions.size());
}
