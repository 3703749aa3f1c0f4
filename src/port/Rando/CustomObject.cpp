// Custom objects in the map: the pending and queued lists, spawning a check's object,
// and launching it out like a bundle member.
#include "port/Rando/CustomObject.h"

#include "core2/actor/actor_record.h"
#include "core2/ch/bundle.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/sharedkinds.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObjectGame.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoLoadout.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

// The actor and spawn flags that show an object id.
struct ActorInfo {
    // Points at a global descriptor, which is not owned here.
    const ActorDescriptor* descriptor;
    uint32_t spawnFlags;
};

// Keyed by object id. An id without a row cannot be spawned through CustomObject_SpawnObject.
const std::map<int32_t, ActorInfo> kActorInfo = {
    { 45, { &gSharedKind45, 0x40 } },        { 70, { &gSharedKind70, 0x2000C0 } },
    { 71, { &gSharedKind71, 0x200040 } },    { 80, { &gSharedKind80, 0x200040 } },
    { 81, { &gSharedKind81, 0x200000 } },    { 82, { &gSharedKind82, 0x200000 } },
    { 94, { &gSharedKind94, 0x140 } },       { 95, { &gSharedKind95, 0x140 } },
    { 96, { &gSharedKind96, 0x140 } },       { 97, { &gSharedKind97, 0x140 } },
    { 98, { &gSharedKind98, 0x140 } },       { 297, { &gSharedKind297, 0x200000 } },
    { 605, { &gSharedKind605, 0x8600 } },    { 606, { &gSharedKind606, 0x8600 } },
    { 880, { &gSharedKind880, 0x200000 } },
};

// A launch: base velocity, the random part added per axis, the fixed yaw and the
// launch flags (bit 0 a random flip, 0x20 the fixed yaw, 0x200 the start height kept).
struct LaunchParams {
    float base[3];
    float range[3];
    float yaw;
    uint32_t flags;
};

// Keyed by check id. Each axis gets its base plus a random part from 0 to its range, so 676 rises
// with 275 to 1075. Rows 0 and 783 must stay, since CustomObject_Launch fetches them with at(),
// which throws on a missing key.
const std::map<int32_t, LaunchParams> kLaunchParams = {
    { 0, { { 0, 0, 0 }, { 0, 0, 0 }, 0, 0 } },          { 11, { { 0, 100, 300 }, { 0, 0, 0 }, 0, 1 } },
    { 533, { { 0, 100, 2800 }, { 0, 0, 0 }, 0, 1 } },    { 675, { { 0, 800, 0 }, { 0, 10, 0 }, 0, 1 } },
    { 676, { { 350, 275, 0 }, { 0, 800, 0 }, 0, 1 } },  { 680, { { 0, 300, 0 }, { 0, 10, 0 }, 0, 1 } },
    { 783, { { 125, 725, 125 }, { 0, 0, 0 }, 0, 1 } },
};
constexpr LaunchParams kPlainLaunch = { { 0, 300, 0 }, { 0, 10, 0 }, 0, 1 };
// Checks that launch with the row of 783.
constexpr int32_t kSharedLaunchChecks[] = { 678, 686, 783, 784, 785, 786, 787 };

// An item with this object id spawns nothing.
constexpr int32_t kNothing = 1;
constexpr int32_t kNoteActor = 81;
constexpr uint32_t kNoteAlphaBit = 1u << 25;
constexpr int32_t kFileSelectMap = 145;
// On these maps a reset without a change of map lets the queued spawns run again.
constexpr int32_t kRearmedMaps[] = { 7, 27 };
constexpr float kKeyLift = 50.0f;
constexpr float kCheckLift = 50.0f;
// Keeps the low 23 bits of a word. The nine above them take a number of up to 511.
constexpr uint32_t kParameterMask = (1u << 23) - 1;

// A finished entry stays in the queue with done set instead of being erased, so that
// CustomObject_ResetForMap can arm it again.
struct DeferredSpawn {
    int32_t x, y, z;
    int32_t checkId;
    bool done;
};

// Ids of the checks whose object was spawned on this map and not removed since.
// CustomObject_SpawnActor adds them.
std::vector<int32_t> sPending;
std::vector<DeferredSpawn> sDeferred;
// Starts at a value meant to match no map, so the first reset counts as a change.
int32_t sLastMap = -1;
float sLaunchSpin = 400.0f;
// Keys of problems already logged. A map change does not clear it.
std::set<std::string> sMisses;

const ActorInfo* FindActorInfo(int32_t objectId, int32_t checkId) {
    const auto found = kActorInfo.find(objectId);
    if (found != kActorInfo.end()) {
        return &found->second;
    }
    // The key holds only the object id, so a second check with the same unknown object is not
    // logged again.
    if (CustomObject_FirstMiss("actor " + std::to_string(objectId))) {
        SPDLOG_ERROR("[Rando] Object {} of check {} has no actor: nothing is spawned", objectId, checkId);
    }
    return nullptr;
}


// The shared end of both launch routes. The velocity comes in unrotated and is turned about the
// vertical axis by angle. The actor must not be null.
void StartFlight(ActorRecord* actor, int32_t bundleType, const Vec3f& velocity, float angle, uint32_t flags,
                 float fixedYaw) {
    const CustomObjectGame* game = CustomObjectGame_Get();
    actor->stateWord |= ACTOR_BUNDLE_FLIGHT;
    BundleMember* member = bundle_member_get(actor);
    *member = {};
    member->bundle = bundleType;
    // The member keeps only the low 16 bits, while the tests further down use the full flags.
    member->flags = static_cast<uint16_t>(flags);
    member->pushCounter = 1;
    member->phase = BUNDLE_PHASE_FLYING;
    member->position = actor->position;
    vec3f_rotate_y_deg(&member->velocity, &velocity, angle);
    // The sign flips with each launch, so objects spin in alternating directions: the first gets
    // -400, the next 400.
    sLaunchSpin = -sLaunchSpin;
    member->spin = sLaunchSpin;
    member->yaw = (flags & BUNDLE_FIXED_YAW) ? fixedYaw : game->randomRange(0.0f, 360.0f);
    actor->yaw = member->yaw;
    member->pushPending = 1;
    // The random number is drawn only when the flag is set, and then gives 1 about half the time.
    member->coin = (flags & BUNDLE_COIN_FLAG) && game->randomRange(0.0f, 1.0f) > 0.5f ? 1 : 0;
}

} // namespace

// An object without an actor returns null before anything is marked pending, so the check can
// still be tried again.
ActorRecord* CustomObject_SpawnObject(int32_t checkId, int32_t objectId, int32_t x, int32_t y, int32_t z) {
    const ActorInfo* info = FindActorInfo(objectId, checkId);
    return info != nullptr ? CustomObject_SpawnActor(checkId, x, y, z, info->descriptor, info->spawnFlags) : nullptr;
}

// The quiet lookup: it logs nothing and writes the two outputs only when it returns true.
bool CustomObject_ActorForObject(int32_t objectId, const ActorDescriptor** descriptor, uint32_t* spawnFlags) {
    const auto found = kActorInfo.find(objectId);
    if (found == kActorInfo.end()) {
        return false;
    }
    *descriptor = found->second.descriptor;
    *spawnFlags = found->second.spawnFlags;
    return true;
}

// The first entry with this id decides. If shuffledOnly is set and that entry is not shuffled, the
// result is null. The pointer leads to the run's own entry, so writing through it changes the run.
RandoCheckState* CustomObject_Entry(int32_t checkId, bool shuffledOnly) {
    for (RandoCheckState& state : Rando_RunState()) {
        if (state.checkId == checkId) {
            return !shuffledOnly || state.shuffled ? &state : nullptr;
        }
    }
    return nullptr;
}

// insert reports whether the key was new, so this is true exactly once per key.
bool CustomObject_FirstMiss(const std::string& key) {
    return sMisses.insert(key).second;
}

bool CustomObject_IsPending(int32_t checkId) {
    return std::find(sPending.begin(), sPending.end(), checkId) != sPending.end();
}

void CustomObject_RemovePending(int32_t checkId) {
    const auto found = std::find(sPending.begin(), sPending.end(), checkId);
    if (found != sPending.end()) {
        sPending.erase(found);
    }
}

// Takes duplicates without a check. CustomObject_RunDeferredSpawns drops the second one, because
// the first has made the check pending by then.
void CustomObject_QueueSpawn(int32_t x, int32_t y, int32_t z, int32_t checkId) {
    sDeferred.push_back({ x, y, z, checkId, false });
}

// Has to run before the new map's spawns are queued, since a change of map empties the queue.
void CustomObject_ResetForMap(void) {
    const int32_t map = GameServices_Get()->currentMap();
    const bool rearmed = std::find(std::begin(kRearmedMaps), std::end(kRearmedMaps), map) != std::end(kRearmedMaps);
    // The queue is kept and armed again. The pending ids have to go as well, or each armed spawn
    // would be passed over as already present.
    if (rearmed && map == sLastMap) {
        for (DeferredSpawn& spawn : sDeferred) {
            spawn.done = false;
        }
        sPending.clear();
    }
    // Still the same map: apart from the arming above, both lists stay as they are.
    if (map == sLastMap) {
        return;
    }
    sLastMap = map;
    sDeferred.clear();
    sPending.clear();
}

void CustomObject_RunDeferredSpawns(void) {
    if (GameServices_Get()->currentMap() == kFileSelectMap) {
        return;
    }
    // Goes by index and works on a copy, so that the loop stays valid if a spawn adds to the queue
    // and its storage moves.
    for (size_t i = 0; i < sDeferred.size(); i++) {
        if (sDeferred[i].done) {
            continue;
        }
        const DeferredSpawn spawn = sDeferred[i];
        // Set before the tests below, so an entry that is skipped or fails is not tried again on
        // every run.
        sDeferred[i].done = true;
        if (CustomObject_IsPending(spawn.checkId)) {
            continue;
        }
        const RandoCheckState* entry = CustomObject_Entry(spawn.checkId, true);
        if (entry == nullptr) {
            continue;
        }
        const bool obtained = entry->obtained;
        // A check that was already obtained gives a junk item's object in place of its own.
        const int32_t objectId = obtained ? Rando_PickJunkItem() : Rando_GetItem(entry->itemId).objectId;
        if (objectId == kNothing) {
            continue;
        }
        ActorRecord* actor = CustomObject_SpawnObject(spawn.checkId, objectId, spawn.x, spawn.y, spawn.z);
        const SaveBuffer* record = Rando_CurrentSlotRecord();
        // Only the junk of an obtained check is marked seen and set to full scale, and only when a
        // slot record exists with the option at 1.
        if (actor != nullptr && obtained && record != nullptr &&
            RandoRecord_GetOption(*record, RO_SPAWN_JUNK).value == 1) {
            actor->marker->kindWord |= MARKER_SEEN;
            actor->scale = 1.0f;
        }
    }
}

// Null does not have to mean failure: a deferred spawn is queued and returns null as well. Checks
// that are unknown, pending or not shuffled are turned away before that.
ActorRecord* CustomObject_SpawnForCheck(int32_t checkId, int32_t x, int32_t y, int32_t z, bool deferred,
                                        ActorRecord* vanillaActor) {
    if (checkId == RC_UNKNOWN || CustomObject_IsPending(checkId)) {
        return nullptr;
    }
    const RandoCheckState* entry = CustomObject_Entry(checkId, true);
    if (entry == nullptr) {
        return nullptr;
    }
    if (deferred) {
        CustomObject_QueueSpawn(x, y, z, checkId);
        return nullptr;
    }
    int32_t objectId = Rando_GetItem(entry->itemId).objectId;
    if (entry->obtained) {
        // An obtained check shows the object of the actor handed in, or junk when there is none.
        // For a check not yet obtained vanillaActor is ignored.
        objectId = vanillaActor != nullptr ? actor_id_of(vanillaActor) : Rando_PickJunkItem();
    }
    return objectId != kNothing ? CustomObject_SpawnObject(checkId, objectId, x, y, z) : nullptr;
}

// Every spawn in these functions ends here. It does not test whether the check is pending already,
// so callers do that first. On failure the check is not marked.
ActorRecord* CustomObject_SpawnActor(int32_t checkId, int32_t x, int32_t y, int32_t z,
                                     const ActorDescriptor* descriptor, uint32_t spawnFlags) {
    if (checkId == RC_UNKNOWN || descriptor == nullptr) {
        return nullptr;
    }
    const Vec3i position = { x, y, z };
    ActorRecord* actor = CustomObjectGame_Get()->createActor(&position, 0, descriptor, spawnFlags);
    if (actor == nullptr) {
        return nullptr;
    }
    if (descriptor->actorId == kNoteActor) {
        actor->fadeWord &= ~kNoteAlphaBit;
    }
    // Ties the actor to its check. Rando_FindActorForCheck searches by this id.
    actor->marker->checkId = checkId;
    // A check without a shuffled entry still gets its actor, only without the number set below.
    if (const RandoCheckState* entry = CustomObject_Entry(checkId, true)) {
        const auto number = static_cast<uint32_t>(entry->sourceSubId);
        switch (entry->itemId) {
        // The item decides which field of the actor receives the check's number.
        case RI_EMPTY_HONEYCOMB:
        case RI_ZORBLE_TOKEN:
            actor->local[0] = number;
            break;
        case RI_PLINKET:
            actor->local[1] = number;
            break;
        case RI_STOP_N_JUBB_EGG:
        case RI_STOP_N_JUBB_KEY:
            // Replaces the top nine bits and keeps the rest: number 3 adds 3 << 23, which is
            // 0x1800000.
            actor->optionWord = (actor->optionWord & kParameterMask) | (number << 23);
            actor->scale = 0.5f;
            if (entry->itemId == RI_STOP_N_JUBB_KEY) {
                actor->position.y += kKeyLift;
            }
            break;
        default:
            break;
        }
    }
    sPending.push_back(checkId);
    return actor;
}

// Not a pure search: for a check that is not pending it spawns the object at the check's own
// place, raised by 50.
ActorRecord* Rando_FindActorForCheck(int32_t checkId) {
    const GameServices* game = GameServices_Get();
    if (CustomObject_IsPending(checkId)) {
        for (int32_t slot = 0; slot < game->actorCount(); slot++) {
            ActorRecord* actor = game->actorAt(slot);
            // A slot may be empty or hold an actor without a marker, so both are tested before the
            // id is read.
            if (actor != nullptr && actor->marker != nullptr && actor->marker->checkId == checkId) {
                return actor;
            }
        }
        // Pending but not found gives null and no second object.
        return nullptr;
    }
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    if (record == nullptr) {
        return nullptr;
    }
    const RandoCheck& check = Rando_GetCheck(checkId);
    // The item comes from the slot's save record here, not from the run state the other spawns
    // use.
    const int32_t objectId = Rando_GetItem(RandoRecord_GetCheck(*record, checkId).itemId).objectId;
    return CustomObject_SpawnObject(checkId, objectId, check.x, check.y + static_cast<int32_t>(kCheckLift), check.z);
}

void CustomObject_LaunchActor(ActorRecord* actor, int32_t bundleType, const BundleRow* def, float angle) {
    if (actor == nullptr || def == nullptr) {
        return;
    }
    const CustomObjectGame* game = CustomObjectGame_Get();
    // Taken only after the null tests, and once per launch.
    const float spread = game->takeBundleSpread();
    Vec3f velocity;
    // A spread other than exactly 1 scales the sideways speeds and leaves out their random part:
    // with spread 2, a speedX of 100 becomes 200. The upward speed keeps its random part either
    // way.
    if (spread != 1.0f) {
        velocity = { spread * def->speedX, def->speedY + game->randomRange(0.0f, def->speedYRange),
                     spread * def->speedZ };
    } else {
        velocity = { def->speedX + game->randomRange(0.0f, def->speedXRange),
                     def->speedY + game->randomRange(0.0f, def->speedYRange),
                     def->speedZ + game->randomRange(0.0f, def->speedZRange) };
    }
    StartFlight(actor, bundleType, velocity, angle, def->flags, def->fixedYaw);
    if (def->flags & BUNDLE_LAUNCH_HEIGHT) {
        const float height = actor->position.y;
        // Stores the bits of the float in the word, not a converted number, so a reader must copy
        // them back the same way.
        std::memcpy(&actor->kindWordA, &height, sizeof height);
    }
}

// The shared list wins over plain, so 783 uses its row even for a plain launch. Otherwise plain
// takes the fixed launch, and the rest take their own row or row 0, which gives no speed at all.
void CustomObject_Launch(int32_t checkId, ActorRecord* actor, bool plain) {
    if (actor == nullptr) {
        return;
    }
    const bool shared = std::find(std::begin(kSharedLaunchChecks), std::end(kSharedLaunchChecks), checkId) !=
                        std::end(kSharedLaunchChecks);
    const LaunchParams* params = &kPlainLaunch;
    if (shared) {
        params = &kLaunchParams.at(783);
    } else if (!plain) {
        const auto found = kLaunchParams.find(checkId);
        params = found != kLaunchParams.end() ? &found->second : &kLaunchParams.at(0);
    }
    const CustomObjectGame* game = CustomObjectGame_Get();
    // Braces evaluate from left to right, so the random numbers are drawn in the order x, y, z,
    // also for a range of 0.
    const Vec3f velocity = { params->base[0] + game->randomRange(0.0f, params->range[0]),
                             params->base[1] + game->randomRange(0.0f, params->range[1]),
                             params->base[2] + game->randomRange(0.0f, params->range[2]) };
    StartFlight(actor, 0, velocity, game->bundleAngle(), params->flags, params->yaw);
}
