// Worm sync: the team's set of taken carried objects, the spawn data attached to each
// object's marker, and the events raised on a local pick-up.
#include "port/Enhancements/Retention/WormSync.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/HookRegistry.h"
#include "port/InitRegistry.h"
#include "port/Network/KelstoGame.h"

#include "core2/actor/actor.h"
#include "core2/gc/section.h"

#include "libquillon/bridge/eventbridge.h"

#include <spdlog/spdlog.h>

#include <set>
#include <tuple>

namespace {

// Keeps one sorted set of (slot, map, hash) entries that local pick-ups, teammates' messages and
// loaded team state all feed. An object's first update must go through WormSync_GetSpawnData,
// which hangs its map and spawn hash on the marker; the later check and the pick-up find the
// object only through that data. A pick-up is stored first and then announced by an event, while
// entries from teammates are stored without one. Loading a save empties the set, and destroying an
// actor drops its marker's data.
constexpr const char* kSource = "WormSync";
constexpr int32_t kPickUpLine = 121;
constexpr int32_t kResetLine = 129;
// The most entries teammates can fill the set with; a level holds a few dozen objects.
constexpr size_t kMaxEntries = 4096;

struct CarriedSpawnData {
    int32_t map;
    int32_t hash;
};

using Entry = std::tuple<int32_t, int32_t, int32_t>; // slot, map, hash
// The tuple order matters: with the slot first, all entries of one kind are neighbours, which
// WormSync_CountForKind relies on.
std::set<Entry> sTaken;
bool sCapWarned = false;

// The id is drawn once and then reused for every Set, Find and Erase; a second id would not find
// data stored under the first. WormSync_Init calls this early so that the id exists before any
// object spawns.
int32_t SpawnDataId() {
    static const int32_t id = static_cast<int32_t>(HookRegistry::Get().NextId());
    return id;
}

constexpr int32_t kLastSlot = 6;

// Maps kinds 5 to 11 to slots 0 to 6, so kind 7 is slot 2; -1 tells callers to ignore the kind.
// kLastSlot must follow if this range changes.
int32_t SlotOf(int32_t kind) {
    return kind >= 5 && kind <= 11 ? kind - 5 : -1;
}

bool Syncing() {
    return Kelsto_IsSyncingItemsAndFlags();
}

bool InSpecialMode() {
    const int32_t mode = GameServices_Get()->gameMode();
    return mode >= 5 && mode <= 10;
}

// Kinds 7 to 9 belong to level 5 and kind 10 to level 2; the others to every level.
bool KindCountsOnMap(int32_t kind, int32_t map) {
    if (kind >= 7 && kind <= 9) {
        return map_level_of(map) == 5;
    }
    if (kind == 10) {
        return map_level_of(map) == 2;
    }
    return true;
}

// Null when nothing was attached to the marker; the pointer form of any_cast also gives null, not
// an exception, for a value of another type.
const CarriedSpawnData* SpawnDataOf(const ActorMarker* marker) {
    std::any* value = HookRegistry::Get().Find(marker, SpawnDataId());
    return value != nullptr ? std::any_cast<CarriedSpawnData>(value) : nullptr;
}

// A teammate's entry: dropped once the set is full.
void AddFromPeer(const Entry& entry) {
    // An entry already in the set passes even at the cap, since inserting it again adds nothing.
    // Local pick-ups insert directly and are not held to this limit.
    if (sTaken.size() >= kMaxEntries && !sTaken.contains(entry)) {
        if (!sCapWarned) {
            sCapWarned = true;
            spdlog::warn("[WormSync] the team's carried objects exceed {} entries; further ones are dropped",
                         kMaxEntries);
        }
        return;
    }
    sTaken.insert(entry);
}

void RaiseCollected(int32_t kind, int32_t id, int32_t line, const char* location) {
    CollectibleCollectedArgs args {};
    args.kind = kind;
    args.id = id;
    EventSystemCallEvent(PortEventIds::OnCollectibleCollected, &args, kSource, line, location);
}

void OnSaveLoad(void*) {
    sTaken.clear();
}

// The data is keyed by the marker's address, so it is erased with the actor; otherwise a later
// object at the same address could be taken for the old one.
void OnActorDestroy(void* event) {
    ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    if (actor != nullptr) {
        HookRegistry::Get().Erase(actor_marker_get(actor), SpawnDataId());
    }
}

ListenerID sSaveLoad = LISTENER_ID_NONE;
ListenerID sActorDestroy = LISTENER_ID_NONE;
void WormSync_Init() {
    SpawnDataId();
    PortFeature_Switch(&sSaveLoad, PortEventIds::OnSaveLoad, OnSaveLoad, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
    PortFeature_Switch(&sActorDestroy, PortEventIds::OnActorDestroy, OnActorDestroy, EVENT_PRIORITY_NORMAL, true,
                       __FILE__, __LINE__);
}
RegisterInitFunc sInit(WormSync_Init, {});

} // namespace

// Unsigned arithmetic lets products wrap and negative coordinates convert without undefined
// behaviour, and the mask clears the sign bit. For example (1, 0, 0) gives 73856093 and (-1, 0, 0)
// gives 2073627555. The result is part of the shared team state, so every player must compute it
// identically.
int32_t WormSync_PositionHash(int32_t x, int32_t y, int32_t z) {
    const uint32_t hash = (static_cast<uint32_t>(z) * 83492791u) ^ (static_cast<uint32_t>(x) * 73856093u) ^
                          (static_cast<uint32_t>(y) * 19349663u);
    return static_cast<int32_t>(hash & 0x7FFFFFFFu);
}

bool WormSync_GetSpawnData(int32_t kind, ActorMarker* marker, int32_t x, int32_t y, int32_t z) {
    const int32_t slot = SlotOf(kind);
    if (slot < 0 || marker == nullptr) {
        return false;
    }
    const int32_t map = GameServices_Get()->currentMap();
    const int32_t hash = WormSync_PositionHash(x, y, z);
    // Attached before the sync test, so an object spawned before syncing began can still be
    // matched by WormSync_IsDone and reported when picked up.
    HookRegistry::Get().Set(marker, SpawnDataId(), CarriedSpawnData { map, hash });
    return Syncing() && !InSpecialMode() && KindCountsOnMap(kind, map) && sTaken.contains(Entry { slot, map, hash });
}

bool WormSync_IsDone(int32_t kind, ActorMarker* marker) {
    const int32_t slot = SlotOf(kind);
    if (slot < 0 || marker == nullptr || !Syncing()) {
        return false;
    }
    const CarriedSpawnData* data = SpawnDataOf(marker);
    return data != nullptr && sTaken.contains(Entry { slot, data->map, data->hash });
}

void WormSync_OnWormEvent(int32_t kind, ActorMarker* marker) {
    const int32_t slot = SlotOf(kind);
    if (slot < 0 || marker == nullptr || InSpecialMode() || !Syncing()) {
        return;
    }
    const CarriedSpawnData* data = SpawnDataOf(marker);
    if (data == nullptr) {
        return;
    }
    const int32_t hash = data->hash;
    // Stored before the event is raised, so a listener that asks for the count already sees this
    // object.
    sTaken.insert(Entry { slot, data->map, hash });
    RaiseCollected(kind, hash, kPickUpLine, "WormSync:121");
}

void WormSync_OnReset(int32_t kind) {
    if (SlotOf(kind) < 0 || InSpecialMode() || !Syncing()) {
        return;
    }
    // Real hashes are never negative, so -1 cannot be mistaken for an object. The set itself stays
    // unchanged.
    RaiseCollected(kind, -1, kResetLine, "WormSync:129");
}

int32_t WormSync_CountForKind(int32_t kind) {
    const int32_t slot = SlotOf(kind);
    if (slot < 0 || !Syncing()) {
        return 0;
    }
    int32_t count = 0;
    // Starts at the smallest possible entry of the slot and stops at the first one of the next
    // slot, so other kinds are not walked.
    for (auto it = sTaken.lower_bound(Entry { slot, INT32_MIN, INT32_MIN }); it != sTaken.end(); ++it) {
        const auto [entrySlot, map, hash] = *it;
        if (entrySlot != slot) {
            break;
        }
        if (KindCountsOnMap(kind, map)) {
            count++;
        }
    }
    return count;
}

void WormSync_OnCollected(int32_t kind, int32_t map, int32_t hash, bool) {
    const int32_t slot = SlotOf(kind);
    if (slot < 0 || hash < 0) {
        return;
    }
    AddFromPeer(Entry { slot, map, hash });
}

void WormSync_ClearLevel(int32_t level) {
    std::erase_if(sTaken, [level](const Entry& entry) { return map_level_of(std::get<1>(entry)) == level; });
}

void WormSync_LoadFromTeamState(const std::vector<int32_t>& values) {
    // The loaded state replaces the set instead of being merged into it. With 7 values the loop
    // reads the triples at 0 and 3 and leaves the seventh, since 6 + 3 exceeds 7.
    sTaken.clear();
    for (size_t i = 0; i + 3 <= values.size(); i += 3) {
        // An entry no kind of this game could have made is skipped.
        if (values[i] >= 0 && values[i] <= kLastSlot && values[i + 2] >= 0) {
            AddFromPeer(Entry { values[i], values[i + 1], values[i + 2] });
        }
    }
}

std::vector<int32_t> WormSync_ToVector() {
    std::vector<int32_t> values;
    values.reserve(sTaken.size() * 3);
    for (const auto& [slot, map, hash] : sTaken) {
        values.insert(values.end(), { slot, map, hash });
    }
    return values;
}
