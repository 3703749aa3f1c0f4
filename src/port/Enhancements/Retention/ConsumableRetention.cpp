// Consumable retention: keys of collected pick-ups, the hooks that keep them away and
// the spawn of the bundle members of the retained kinds.
#include "port/Enhancements/Retention/ConsumableRetention.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Enhancements/Retention/Retention.h"
#include "port/InitRegistry.h"
#include "port/Rando/CustomObject.h"

#include "core2/actor/actor_ops.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/bundle.h"
#include "core2/ch/shared_actors.h"
#include "core2/world/cube.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.ConsumableRetention";
constexpr const char* kSource = "ConsumableRetention";
constexpr int32_t kPropBehaviour = 40;
constexpr int32_t kBundleBehaviour = 42;
constexpr int32_t kRetainedActors[] = { 73, 82, 297, 880 };
// Props and actors are numbered separately: these ids are compared only in the prop handler, the
// actor ids in the spawn and bundle handlers.
constexpr int32_t kRetainedProps[] = { 1408, 1745, 1751 };
// Members of these bundles are remembered; other bundles of the kinds always come back.
constexpr int32_t kTaggedBundles[] = { 1, 6 };

// Nothing resets this, so loading another save doesn't bring the warning back.
bool sFullWarned = false;
// True while this module spawns an actor itself, so its own spawn hook lets it through.
bool sSpawnGuard = false;

template <size_t N> bool Among(const int32_t (&values)[N], int32_t value) {
    return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

bool IsOn() {
    return CVarGetInteger(kCVar, 0) != 0;
}

// The key as the entry's eight bytes, least significant first.
void KeyBytes(uint64_t key, uint8_t out[RETENTION_CONSUMABLE_ENTRY_SIZE]) {
    // Shifting instead of copying memory gives the same bytes on every host: key 0x0205 is written
    // as 05 02 followed by six zeros.
    for (int32_t i = 0; i < RETENTION_CONSUMABLE_ENTRY_SIZE; i++) {
        out[i] = static_cast<uint8_t>(key >> (8 * i));
    }
}

uint32_t CountOf(const uint8_t* record) {
    uint32_t count;
    std::memcpy(&count, record + RETENTION_CONSUMABLE_COUNT, sizeof count);
    // The count comes out of save data, so it is capped; a larger stored value would lead the
    // search past the last entry.
    return std::min<uint32_t>(count, RETENTION_CONSUMABLE_CAPACITY);
}

// The tag data holds 32-bit words, so the low half goes to word 0 and the high half to word 1.
// StoredKey joins them in the same order.
void StoreKey(ActorRecord* actor, uint64_t key) {
    actor->portTagData[0] = static_cast<uint32_t>(key);
    actor->portTagData[1] = static_cast<uint32_t>(key >> 32);
}

uint64_t StoredKey(const ActorRecord* actor) {
    return static_cast<uint64_t>(actor->portTagData[0]) | (static_cast<uint64_t>(actor->portTagData[1]) << 32);
}

void OnConsumableCollected(void* event) {
    // The setting isn't asked here, only whether retention applies: pick-ups made with the setting
    // off are recorded too and stay away once it is turned on.
    if (!Retention_Applies()) {
        return;
    }
    const auto* args = static_cast<const ConsumableCollectedArgs*>(event);
    ActorRecord* actor = args->collectible;
    // A bundle member has been launched from its spawn point, so its present position would give a
    // different key. The key stored at the spawn is used, and a member without the tag is not
    // recorded.
    if (actor != nullptr && (actor->stateWord & ACTOR_BUNDLE_FLIGHT) != 0) {
        // A bundle member carries its key when this module spawned it as a remembered one.
        if (actor->portTag == ACTOR_PORT_TAG_CONSUMABLE) {
            ConsumableRetention_SetCollected(StoredKey(actor));
            // With the tag gone, a second event for the same actor records nothing.
            actor->portTag = 0;
        }
        return;
    }
    // The prop's own integer position is preferred. An actor's position is cut toward zero, so
    // 12.9 gives 12 and -12.9 gives -12; the spawn check must arrive at the same integers to find
    // the key.
    if (args->prop != nullptr) {
        ConsumableRetention_SetCollected(
            ConsumableRetention_MakeKey(args->prop->x, args->prop->y, args->prop->z, 0));
    } else if (actor != nullptr) {
        ConsumableRetention_SetCollected(ConsumableRetention_MakeKey(static_cast<int32_t>(actor->position.x),
                                                                     static_cast<int32_t>(actor->position.y),
                                                                     static_cast<int32_t>(actor->position.z), 0));
    }
}

void OnPropBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kPropBehaviour || !Retention_Applies() ||
        !Among(kRetainedProps, PortEnhancements_ExtraInt(args, 1))) {
        return;
    }
    const auto* at = static_cast<const Vec3i*>(PortEnhancements_ExtraPointer(args, 0));
    if (at != nullptr && ConsumableRetention_IsCollected(ConsumableRetention_MakeKey(at->x, at->y, at->z, 0))) {
        *args->result = true;
    }
}

void OnActorSpawn(void* event) {
    auto* args = static_cast<ActorSpawnArgs*>(event);
    // The guard is tested first, so a bundle member spawned by this module is never looked up
    // under the key of a lone pick-up.
    if (sSpawnGuard || !Among(kRetainedActors, args->actorKind) || !Retention_Applies()) {
        return;
    }
    if (ConsumableRetention_IsCollected(
            ConsumableRetention_MakeKey(args->position[0], args->position[1], args->position[2], 0))) {
        // A null result together with handled reports the spawn as dealt with, with no actor to
        // show for it.
        args->result = nullptr;
        args->handled = true;
    }
}

void OnBundleBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBundleBehaviour) {
        return;
    }
    const int32_t bundle = PortEnhancements_ExtraInt(args, 0);
    const auto* row = static_cast<const BundleRow*>(PortEnhancements_ExtraPointer(args, 1));
    const auto* point = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 3));
    auto** out = static_cast<ActorRecord**>(PortEnhancements_ExtraPointer(args, 4));
    // The pointers are tested before row->actorId is read. Leaving here keeps the result
    // untouched, so the bundle member stays the game's to spawn.
    if (row == nullptr || point == nullptr || !Among(kRetainedActors, row->actorId) || !Retention_Applies()) {
        return;
    }
    *args->result = true;
    const bool tagged = Among(kTaggedBundles, bundle);
    // The + 1 keeps a bundle's first member (1) apart from a lone pick-up (0) at the same point.
    const uint64_t key =
        ConsumableRetention_MakeKey(static_cast<int32_t>(point->x), static_cast<int32_t>(point->y),
                                    static_cast<int32_t>(point->z), PortEnhancements_ExtraInt(args, 2) + 1);
    // The result is already true, so returning here means that this member doesn't appear at all.
    // IsOn() is needed because this listener runs with the setting off as well.
    if (tagged && IsOn() && ConsumableRetention_IsCollected(key)) {
        return;
    }
    // If the spawn raises OnActorSpawn, the guard keeps the handler above from refusing the member
    // because a lone pick-up was once collected at this point. It covers just this one call, so
    // other spawns are still checked.
    sSpawnGuard = true;
    ActorRecord* actor = actor_spawn_at(row->actorId, point, 0);
    sSpawnGuard = false;
    if (actor == nullptr) {
        return;
    }
    CustomObject_LaunchActor(actor, bundle, row, bundle_angle_get());
    // The key is stored for untagged members too, but the collect handler reads it only under the
    // tag, so those are not remembered.
    actor->portTag = tagged ? ACTOR_PORT_TAG_CONSUMABLE : 0;
    StoreKey(actor, key);
    if (out != nullptr) {
        *out = actor;
    }
}

ListenerID sCollect = LISTENER_ID_NONE;
void RegisterConsumableCollectHook_Init() {
    // The source name is a constant with static lifetime, as the registration requires of its file
    // argument.
    PortFeature_Switch(&sCollect, PortEventIds::OnConsumableCollected, OnConsumableCollected, EVENT_PRIORITY_NORMAL,
                       true, kSource, 155);
}
RegisterInitFunc sCollectInit(RegisterConsumableCollectHook_Init, {});

ListenerID sProps = LISTENER_ID_NONE;
ListenerID sSpawns = LISTENER_ID_NONE;
ListenerID sBundles = LISTENER_ID_NONE;
void RegisterConsumableRetention_Init() {
    // Only the two hooks that keep lone pick-ups away follow the setting. The bundle hook is
    // always on, so members get their tag and key even while nothing is being kept away.
    const bool on = IsOn();
    PortFeature_Switch(&sProps, PortEventIds::VanillaBehavior, OnPropBehaviour, EVENT_PRIORITY_NORMAL, on, kSource,
                       92);
    PortFeature_Switch(&sSpawns, PortEventIds::OnActorSpawn, OnActorSpawn, EVENT_PRIORITY_NORMAL, on, kSource, 102);
    PortFeature_Switch(&sBundles, PortEventIds::VanillaBehavior, OnBundleBehaviour, EVENT_PRIORITY_NORMAL, true,
                       kSource, 132);
}
RegisterInitFunc sInit(RegisterConsumableRetention_Init, { kCVar });

} // namespace

// Each coordinate keeps its low 16 bits, so negative values fit but positions 65536 apart share a
// key. Map 5, member 2 at (100, -1, 16) gives 0x0010FFFF00640205. The layout is stored in saves,
// so changing it would orphan the keys already held.
uint64_t ConsumableRetention_MakeKey(int32_t x, int32_t y, int32_t z, int32_t member) {
    const auto map = static_cast<uint64_t>(GameServices_Get()->currentMap()) & 0xFFu;
    return map | ((static_cast<uint64_t>(member) & 0xFFu) << 8) | ((static_cast<uint64_t>(x) & 0xFFFFu) << 16) |
           ((static_cast<uint64_t>(y) & 0xFFFFu) << 32) | ((static_cast<uint64_t>(z) & 0xFFFFu) << 48);
}

bool ConsumableRetention_IsCollected(uint64_t key) {
    const uint8_t* record = Retention_Record();
    if (record == nullptr) {
        return false;
    }
    uint8_t wanted[RETENTION_CONSUMABLE_ENTRY_SIZE];
    // The wanted key takes the stored byte form first and is then read back as a word, just as
    // each entry is, so the comparison holds whatever the host's byte order.
    KeyBytes(key, wanted);
    uint64_t wantedWord;
    std::memcpy(&wantedWord, wanted, sizeof wantedWord);
    const uint8_t* entries = record + RETENTION_CONSUMABLE_ENTRIES;
    const uint32_t count = CountOf(record);
    for (uint32_t i = 0; i < count; i++) {
        uint64_t entry;
        std::memcpy(&entry, entries + static_cast<size_t>(i) * RETENTION_CONSUMABLE_ENTRY_SIZE, sizeof entry);
        if (entry == wantedWord) {
            return true;
        }
    }
    return false;
}

void ConsumableRetention_SetCollected(uint64_t key) {
    uint8_t* record = Retention_Record();
    // The search for a duplicate comes before the capacity test, so collecting a known key again
    // with full entries gives no warning.
    if (record == nullptr || ConsumableRetention_IsCollected(key)) {
        return;
    }
    const uint32_t count = CountOf(record);
    if (count >= RETENTION_CONSUMABLE_CAPACITY) {
        if (!sFullWarned) {
            sFullWarned = true;
            SPDLOG_WARN("[ConsumableRetention] All {} slots are in use; further pickups won't be kept",
                        RETENTION_CONSUMABLE_CAPACITY);
        }
        return;
    }
    // The entry at index count is the first free one: with 3 keys held, it starts 24 bytes into
    // the entries. The key is written before the count is raised, so the count covers only filled
    // entries.
    KeyBytes(key, record + RETENTION_CONSUMABLE_ENTRIES + static_cast<size_t>(count) * RETENTION_CONSUMABLE_ENTRY_SIZE);
    const uint32_t raised = count + 1;
    std::memcpy(record + RETENTION_CONSUMABLE_COUNT, &raised, sizeof raised);
}
