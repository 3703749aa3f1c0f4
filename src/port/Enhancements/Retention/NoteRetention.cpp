// Note retention: stable note ids per map, the bitmap of collected notes, the spawn of
// every note while retention applies and the refresh of the level's note counter.
#include "port/Enhancements/Retention/NoteRetention.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Enhancements/Retention/Retention.h"
#include "port/HookRegistry.h"
#include "port/InitRegistry.h"
#include "port/Rando/CustomObject.h"
#include "port/Romhack/GameConfig.h"

#include "core2/actor/actor_array.h"
#include "core2/ch/bundle.h"
#include "core2/ch/shared_actors.h"
#include "core2/ch/sharedkinds.h"
#include "core2/gc/section.h"
#include "core2/hud/hudcounters.h"
#include "core2/state/gamestate.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <bit>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.NoteRetention";
constexpr const char* kSource = "NoteRetention";
// The event label ends in the same number; change both together.
constexpr int32_t kCollectedLine = 198;
constexpr int32_t kNoteKind = 3;
constexpr int32_t kNoteActor = 81;
constexpr int32_t kNoteMarkerKind = 0x5F;
constexpr int32_t kNoteProp = 1750;
constexpr int32_t kPropBehaviour = 40;
constexpr int32_t kBundleBehaviour = 42;
constexpr int32_t kDialogBehaviour = 52;
constexpr int32_t kNotesItem = 12;
constexpr uint32_t kNoteSpawnFlags = 0x200000u;
// Cleared on notes made from props only; bundle notes keep the fade word they were created with.
constexpr uint32_t kDeferredAlphaBit = 1u << 25;
constexpr uint32_t kSnapshotBundleBit = 1u << 31;
constexpr int32_t kNoCounterFlags[] = { 31, 193 };
constexpr int32_t kRomhackVetoedText = 3956;
constexpr int32_t kRetentionVetoedTexts[] = { 3484, 3958 };

// The identity of a note made from a prop, kept in the hook registry under its marker. A bundle
// note carries the same pair in its actor's tag data instead.
struct NoteRetentionData {
    int32_t map;
    int32_t note;
};

// A prop note waiting to be made. Its id is taken when the prop is met, not when the actor is
// created, so the wait can't change the numbering.
struct DeferredNote {
    int32_t x, y, z;
    int32_t map;
    int32_t note;
};

// Counts the notes met since the last reset. The same note gets the same id only if a map's notes
// are met in the same order each time, and the collected bits depend on that.
uint32_t sNextId = 0;
// Notes now in the world, by map and id. Entries leave on collection, on destruction and on a
// level load, so that no marker of a vanished note is kept.
std::unordered_map<uint64_t, ActorMarker*> sLive;
// Notes collected this visit, with the setting on or off. It keeps them from coming back when
// retention itself isn't holding them away.
std::unordered_set<uint64_t> sVisit;
std::vector<DeferredNote> sDeferred;
// The level whose note counter still has to be refreshed; negative means none, so level 0 counts
// as a request.
int32_t sPendingLevel = -1;
bool sForced = false;

int32_t DataId() {
    // The id is drawn once, on the first call, and the same one serves for every set, find and
    // erase.
    static const int32_t id = static_cast<int32_t>(HookRegistry::Get().NextId());
    return id;
}

uint64_t KeyOf(int32_t map, int32_t note) {
    // Both halves pass through 32-bit unsigned values, so a negative note id couldn't spill into
    // the map half. Map 3, note 21 gives 0x0000000300000015.
    return (static_cast<uint64_t>(static_cast<uint32_t>(map)) << 32) | static_cast<uint32_t>(note);
}

bool InRange(int32_t map, int32_t note) {
    return map >= 0 && map < RETENTION_NOTE_MAPS && note >= 0 && note < RETENTION_NOTES_PER_MAP;
}

// The next note of the current map: false when it is out of range (the game keeps it).
bool TakeId(int32_t* map, int32_t* note) {
    *note = static_cast<int32_t>(sNextId++);
    *map = GameServices_Get()->currentMap();
    return InRange(*map, *note);
}

// A note that must not spawn: live already, retained, or collected this visit.
bool KeptAway(int32_t map, int32_t note) {
    const uint64_t key = KeyOf(map, note);
    // The three reasons are independent: the live test prevents a second copy, the bitmap counts
    // only while retention is on, and the visit set counts regardless.
    return sLive.contains(key) || (NoteRetention_IsOn() && NoteRetention_IsCollected(map, note)) ||
           sVisit.contains(key);
}

ActorRecord* NewNote(const Vec3i& at) {
    return actor_new(&at, 0, &gSharedKind81, kNoteSpawnFlags);
}

// Map and note id of a note this module spawned, taken off the note; false for others.
bool TakeIdentity(ActorMarker* marker, int32_t* map, int32_t* note) {
    if (std::any* value = HookRegistry::Get().Find(marker, DataId())) {
        const auto data = std::any_cast<NoteRetentionData>(*value);
        // The data was copied out in the line before, because erasing destroys the value that the
        // pointer refers to.
        HookRegistry::Get().Erase(marker, DataId());
        *map = data.map;
        *note = data.note;
        return true;
    }
    // Nothing in the registry means the note is either one from a bundle, known by its tag, or not
    // one of this module's.
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && actor->portTag == ACTOR_PORT_TAG_NOTE) {
        *map = static_cast<int32_t>(actor->portTagData[0]);
        *note = static_cast<int32_t>(actor->portTagData[1]);
        // The identity can be taken once only, so a second report of the same marker ends without
        // marking anything.
        actor->portTag = 0;
        return true;
    }
    return false;
}

void OnBundleBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBundleBehaviour) {
        return;
    }
    const auto* row = static_cast<const BundleRow*>(PortEnhancements_ExtraPointer(args, 1));
    const auto* point = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 3));
    auto** out = static_cast<ActorRecord**>(PortEnhancements_ExtraPointer(args, 4));
    // A note passed over here takes no id, so the filter is part of the numbering and must not
    // change between visits.
    if (row == nullptr || point == nullptr || row->actorId != kNoteActor || !Retention_Applies()) {
        return;
    }
    int32_t map;
    int32_t note;
    // The id is used up even when it is out of range, and the result stays untouched so that the
    // game handles the note.
    if (!TakeId(&map, &note)) {
        return;
    }
    *args->result = true;
    // This test follows TakeId on purpose: notes that stay away must still be counted, or all
    // later ones on the map would get different ids.
    if (KeptAway(map, note)) {
        return;
    }
    const Vec3i at = { static_cast<int32_t>(point->x), static_cast<int32_t>(point->y),
                       static_cast<int32_t>(point->z) };
    ActorRecord* actor = NewNote(at);
    if (actor == nullptr) {
        return;
    }
    // The tag and its data are set before the launch, and the note is entered as live under the
    // same pair, so that its destruction finds the entry again.
    actor->portTag = ACTOR_PORT_TAG_NOTE;
    actor->portTagData[0] = static_cast<uint32_t>(map);
    actor->portTagData[1] = static_cast<uint32_t>(note);
    CustomObject_LaunchActor(actor, PortEnhancements_ExtraInt(args, 0), row, bundle_angle_get());
    sLive[KeyOf(map, note)] = actor->marker;
    if (out != nullptr) {
        *out = actor;
    }
}

void OnPropBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // The behaviour id is checked before the extras are read, since other behaviours give them
    // other meanings.
    if (args->behaviourId != kPropBehaviour || PortEnhancements_ExtraInt(args, 1) != kNoteProp ||
        !Retention_Applies()) {
        return;
    }
    const auto* at = static_cast<const Vec3i*>(PortEnhancements_ExtraPointer(args, 0));
    int32_t map;
    int32_t note;
    if (at == nullptr || !TakeId(&map, &note)) {
        return;
    }
    *args->result = true;
    // The prop's own note is vetoed in either case; the actor that replaces it waits in the list
    // until the next spawn event.
    if (!KeptAway(map, note)) {
        sDeferred.push_back({ at->x, at->y, at->z, map, note });
    }
}

void OnActorSpawn(void*) {
    // Any actor's spawn serves as the moment to make the waiting notes; the event's own arguments
    // aren't looked at.
    if (sDeferred.empty() || !Retention_Applies()) {
        return;
    }
    // The list is emptied before any note is made. Should a creation raise this event again, the
    // nested call finds nothing waiting and makes no second copy. A moved-from vector has no
    // guaranteed content, hence the clear().
    const std::vector<DeferredNote> notes = std::move(sDeferred);
    sDeferred.clear();
    for (const DeferredNote& entry : notes) {
        ActorRecord* actor = NewNote({ entry.x, entry.y, entry.z });
        if (actor == nullptr) {
            continue;
        }
        actor->fadeWord &= ~kDeferredAlphaBit;
        // The registry entry lets TakeIdentity find map and id at pick-up; the live entry lets a
        // teammate's report find the marker.
        HookRegistry::Get().Set(actor->marker, DataId(), NoteRetentionData { entry.map, entry.note });
        sLive[KeyOf(entry.map, entry.note)] = actor->marker;
    }
}

// Only bundle notes come back from the game's snapshot; prop notes come back deferred.
void OnLoadActorSaveState(void* event) {
    auto* args = static_cast<ActorSaveStateLoadArgs*>(event);
    const ActorRecord* saved = args->saved;
    if (saved == nullptr || actor_id_of(saved) != kNoteActor || !Retention_Applies()) {
        return;
    }
    // Both conditions must hold for a saved note to be restored: the bundle bit and this module's
    // tag. Otherwise handled is set, as restoring a prop note as well would put two at one spot.
    if ((saved->stateWord & kSnapshotBundleBit) == 0 || saved->portTag != ACTOR_PORT_TAG_NOTE) {
        args->handled = true;
    }
}

void OnActorDestroy(void* event) {
    ActorRecord* actor = static_cast<ActorEventArgs*>(event)->actor;
    if (actor == nullptr) {
        return;
    }
    // Both places an identity may be kept in are cleared, so a later actor that gets the same
    // marker doesn't inherit an old note's id. The live key is built from the data before that is
    // erased.
    if (std::any* value = HookRegistry::Get().Find(actor->marker, DataId())) {
        const auto data = std::any_cast<NoteRetentionData>(*value);
        sLive.erase(KeyOf(data.map, data.note));
        HookRegistry::Get().Erase(actor->marker, DataId());
    }
    // A note already collected has lost its tag in TakeIdentity, so it is skipped here.
    if (actor->portTag == ACTOR_PORT_TAG_NOTE) {
        sLive.erase(KeyOf(static_cast<int32_t>(actor->portTagData[0]), static_cast<int32_t>(actor->portTagData[1])));
        actor->portTag = 0;
    }
}

void ClearVisit(void*) {
    sVisit.clear();
}

void OnLevelEntered(void* event) {
    // The refresh is only noted at this point; OnFrame carries it out once the game mode allows
    // it.
    if (Retention_Applies()) {
        sPendingLevel = static_cast<const SetPlinketListArgs*>(event)->level;
    }
}

void OnFrame(void*) {
    if (sPendingLevel < 0 || !Retention_Applies()) {
        return;
    }
    const int32_t mode = GameServices_Get()->gameMode();
    // Modes 5 to 10 drop the request altogether. Any other mode except 3 leaves it pending, so the
    // next frame tries again.
    if (mode >= 5 && mode <= 10) {
        sPendingLevel = -1;
        return;
    }
    if (mode != 3) {
        return;
    }
    const int32_t level = sPendingLevel;
    // The request is cleared before the remaining tests, so a set flag or retention being off ends
    // it instead of repeating it each frame.
    sPendingLevel = -1;
    for (const int32_t flag : kNoCounterFlags) {
        if (GameServices_Get()->flagGet(GAME_FLAG_GLOBAL, flag) != 0) {
            return;
        }
    }
    if (!NoteRetention_IsOn()) {
        return;
    }
    const int32_t count = NoteRetention_CountForLevel(level);
    // The item call adds, so it gets the difference: 40 collected with 12 held adds 28. The
    // displayed counter is separate and takes the full count.
    gamestate_item_add_quiet(kNotesItem, count - GameServices_Get()->itemGet(kNotesItem));
    hud_counter_displayed_set(kNotesItem, count);
}

void OnDialogBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kDialogBehaviour || !Retention_Applies()) {
        return;
    }
    const int32_t text = PortEnhancements_ExtraInt(args, 0);
    // The first text depends on a romhack alone and is vetoed with retention off too, which is why
    // this listener is always registered. The other two need retention on.
    if ((text == kRomhackVetoedText && GameConfig_IsRomhackActive()) ||
        (NoteRetention_IsOn() && (text == kRetentionVetoedTexts[0] || text == kRetentionVetoedTexts[1]))) {
        *args->result = true;
    }
}

ListenerID sBundles = LISTENER_ID_NONE;
ListenerID sLevelEntry = LISTENER_ID_NONE;
ListenerID sFrame = LISTENER_ID_NONE;
ListenerID sDialogs = LISTENER_ID_NONE;
void RegisterNoteRetention_Init() {
    // The setting governs only the counter refresh. Bundle notes go through this module either
    // way, so they are numbered and recorded with the setting off.
    const bool on = NoteRetention_IsOn();
    PortFeature_Switch(&sBundles, PortEventIds::VanillaBehavior, OnBundleBehaviour, EVENT_PRIORITY_NORMAL, true,
                       kSource, 319);
    PortFeature_Switch(&sLevelEntry, PortEventIds::OnSetPlinketList, OnLevelEntered, EVENT_PRIORITY_NORMAL, on,
                       kSource, 325);
    PortFeature_Switch(&sFrame, PortEventIds::GameFrameUpdate, OnFrame, EVENT_PRIORITY_NORMAL, on, kSource, 346);
    PortFeature_Switch(&sDialogs, PortEventIds::VanillaBehavior, OnDialogBehaviour, EVENT_PRIORITY_NORMAL, true,
                       kSource, 368);
}
RegisterInitFunc sInit(RegisterNoteRetention_Init, { kCVar });

ListenerID sSaveLoad = LISTENER_ID_NONE;
ListenerID sLevelReset = LISTENER_ID_NONE;
ListenerID sSnapshot = LISTENER_ID_NONE;
ListenerID sProps = LISTENER_ID_NONE;
ListenerID sSpawns = LISTENER_ID_NONE;
ListenerID sDestroys = LISTENER_ID_NONE;
void RegisterNoteRetentionBase_Init() {
    // Draws the registry id at start-up, before any of the hooks below can need it.
    DataId();
    // Loading a save and resetting the level both end a visit, so both empty the same set.
    PortFeature_Switch(&sSaveLoad, PortEventIds::OnSaveLoad, ClearVisit, EVENT_PRIORITY_NORMAL, true, kSource, 376);
    PortFeature_Switch(&sLevelReset, PortEventIds::OnLevelReset, ClearVisit, EVENT_PRIORITY_NORMAL, true, kSource,
                       379);
    PortFeature_Switch(&sSnapshot, PortEventIds::OnLoadActorSaveState, OnLoadActorSaveState, EVENT_PRIORITY_NORMAL,
                       true, kSource, 395);
    PortFeature_Switch(&sProps, PortEventIds::VanillaBehavior, OnPropBehaviour, EVENT_PRIORITY_NORMAL, true, kSource,
                       434);
    PortFeature_Switch(&sSpawns, PortEventIds::OnActorSpawn, OnActorSpawn, EVENT_PRIORITY_NORMAL, true, kSource, 459);
    PortFeature_Switch(&sDestroys, PortEventIds::OnActorDestroy, OnActorDestroy, EVENT_PRIORITY_NORMAL, true, kSource,
                       477);
}
RegisterInitFunc sBaseInit(RegisterNoteRetentionBase_Init, {});

} // namespace

bool NoteRetention_IsOn(void) {
    return sForced || CVarGetInteger(kCVar, 0) != 0;
}

bool NoteRetention_IsCollected(int32_t map, int32_t note) {
    const uint8_t* record = Retention_Record();
    if (record == nullptr || !InRange(map, note)) {
        return false;
    }
    // Each map has 16 bytes with the lowest bit first: map 3, note 21 is byte 3 * 16 + 2 = 50 of
    // the bitmap, bit 5. MarkBit has to use the same arithmetic.
    return ((record[RETENTION_NOTE_BITMAP + map * 16 + note / 8] >> (note & 7)) & 1) != 0;
}

void NoteRetention_MarkBit(int32_t map, int32_t note) {
    uint8_t* record = Retention_Record();
    // An impossible pair or a missing record is dropped silently; callers that need to know
    // whether the bit was set have to read it back.
    if (record != nullptr && InRange(map, note)) {
        record[RETENTION_NOTE_BITMAP + map * 16 + note / 8] |= static_cast<uint8_t>(1u << (note & 7));
    }
}

int32_t NoteRetention_CountForLevel(int32_t level) {
    const uint8_t* record = Retention_Record();
    if (record == nullptr) {
        return 0;
    }
    int32_t count = 0;
    for (int32_t map = 0; map < RETENTION_NOTE_MAPS; map++) {
        // A level may span several maps, so all maps are walked and the bits of those that belong
        // to it are added up.
        if (map_level_of(map) != level) {
            continue;
        }
        for (int32_t i = 0; i < RETENTION_NOTES_PER_MAP / 8; i++) {
            // Counting whole bytes is enough, since MarkBit sets bits only for ids in range: bytes
            // 0x03 and 0x80 give 3 notes.
            count += std::popcount(record[RETENTION_NOTE_BITMAP + map * 16 + i]);
        }
    }
    return count;
}

void NoteRetention_ResetIds(void) {
    // Numbering starts over, so this has to come before a map's first note is met; otherwise its
    // ids would continue from the previous count. Waiting notes carry ids of the old count and go
    // with it.
    sNextId = 0;
    sDeferred.clear();
}

void NoteRetention_OnLevelLoad(void) {
    // The live map is the only list of markers with registry data, so that data is erased before
    // the map is cleared. The id counter isn't touched here.
    for (const auto& [key, marker] : sLive) {
        HookRegistry::Get().Erase(marker, DataId());
    }
    sLive.clear();
    sDeferred.clear();
}

void NoteRetention_OnNoteSpawn(ActorMarker* marker) {
    // The marker is tested for null before its kind is read, and the identity is taken only when
    // retention applies, so a refused call leaves it on the note.
    if (marker == nullptr || marker_kind_get(marker) != kNoteMarkerKind || !Retention_Applies()) {
        return;
    }
    int32_t map;
    int32_t note;
    if (!TakeIdentity(marker, &map, &note)) {
        return;
    }
    // This must be read before the bit is set, or every note would seem known and the event would
    // never be raised. A note collected again is marked as before, but silently.
    const bool known = NoteRetention_IsCollected(map, note);
    NoteRetention_MarkBit(map, note);
    sVisit.insert(KeyOf(map, note));
    sLive.erase(KeyOf(map, note));
    if (!known) {
        CollectibleCollectedArgs args {};
        args.kind = kNoteKind;
        args.id = note;
        EventSystemCallEvent(PortEventIds::OnCollectibleCollected, &args, kSource, kCollectedLine, "NoteRetention:198");
    }
}

void NoteRetention_SetCollected(int32_t map, int32_t note, bool onThisMap) {
    const bool known = NoteRetention_IsCollected(map, note);
    NoteRetention_MarkBit(map, note);
    // The bit is read back because MarkBit may have done nothing. The counters move only if the
    // note is new and really recorded, so a repeated report isn't counted twice.
    if (!known && NoteRetention_IsCollected(map, note)) {
        const int32_t level = map_level_of(map);
        // On the current level the running counter goes up by one; for another level the score is
        // recorded as the full count from the bitmap.
        if (level == Retention_CurrentLevel()) {
            gamestate_item_increment(kNotesItem);
        } else {
            gamestate_level_score_record(level, NoteRetention_CountForLevel(level));
        }
    }
    if (!onThisMap) {
        return;
    }
    const auto live = sLive.find(KeyOf(map, note));
    if (live != sLive.end()) {
        // The marker is copied out first, as erasing the entry invalidates the iterator. The entry
        // goes before the actor is removed, so the live map never names a note already gone.
        ActorMarker* marker = live->second;
        sLive.erase(live);
        actor_remove(marker);
    }
}

void NoteRetention_OnLevelEnter(void) {
    // OnFrame does the work, which is why nothing is set here directly: the counter follows once
    // the game is in mode 3.
    if (Retention_Applies() && NoteRetention_IsOn()) {
        sPendingLevel = Retention_CurrentLevel();
    }
}

void NoteRetention_GetBlock(int32_t* size, uint8_t** block) {
    uint8_t* record = Retention_Record();
    *size = record != nullptr ? RETENTION_NOTE_BITMAP_SIZE : 0;
    *block = record != nullptr ? record + RETENTION_NOTE_BITMAP : nullptr;
}

void NoteRetention_SetEnabled(bool forced) {
    if (forced == sForced) {
        return;
    }
    // Set before the run, since the init function reads it through NoteRetention_IsOn(). An
    // unchanged value returned above, so the hooks aren't registered anew for nothing.
    sForced = forced;
    PortFeature_RunCommitted(kCVar);
}
