// Collecting a check: its run entry and stored state marked obtained, the randomizer
// flags it stands for, and the item effects the game's pick-up code does not give.
#include "port/Rando/CustomObject.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/section.h"
#include "core2/world/cube.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObjectGame.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/Logic/RandoFill.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/Save/SaveRecordLayout.h"
#include "port/Save/SaveSlotTables.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

#include <algorithm>

namespace {

// Item counters: the level's notes and its wimbit mask.
constexpr int32_t kNotesItem = 12;
constexpr int32_t kWimbitMaskItem = 18;
constexpr int32_t kWimbitsPerLevel = 5;
constexpr int32_t kSecretItems = 7;
constexpr int32_t kNoteTrack = 9;
constexpr int32_t kNoteVolume = 16000;
constexpr int32_t kAppearTrack = 43;
constexpr int32_t kAppearVolume = 28000;
// The top bit of the note-score word holds no note count, so StoreNoteScores carries it over when
// it rebuilds the rest.
constexpr uint64_t kNoteScoreKeptBit = 1ull << 63;

struct WimbitKind {
    int32_t markerKind;
    int32_t objectId;
};
// The kinds run in sequence but the object ids do not, so the pairing has to be looked up.
// GiveWimbit derives its mask bits from the kinds.
constexpr WimbitKind kWimbitKinds[] = { { 90, 96 }, { 91, 98 }, { 92, 95 }, { 93, 97 }, { 94, 94 } };

int32_t LevelOfCheck(int32_t checkId) {
    return Rando_GetCheck(checkId).level;
}

int32_t CurrentLevel(void) {
    return map_level_of(GameServices_Get()->currentMap());
}

bool IsWimbit(int32_t item) {
    // Needs the wimbit items to be numbered in one unbroken run from blue to yellow.
    return item >= RI_WIMBIT_BLUE && item <= RI_WIMBIT_YELLOW;
}

bool IsSecretItem(int32_t item) {
    return item == RI_STOP_N_JUBB_EGG || item == RI_STOP_N_JUBB_KEY;
}

// Marks entry and the slot's stored state of checkId obtained.
void MarkObtained(RandoCheckState* entry, int32_t checkId) {
    entry->obtained = true;
    // The stored state is read whole, changed in one field and written back, so its item and
    // source stay as they were. Without a current slot only the run entry is marked.
    if (SaveBuffer* record = Rando_CurrentSlotRecord()) {
        RandoCheckState stored = RandoRecord_GetCheck(*record, checkId);
        stored.obtained = true;
        RandoRecord_SetCheck(*record, checkId, stored);
    }
    CustomObject_RemovePending(checkId);
    Rando_PublishRunState();
}

// Runs after MarkObtained: the toast counts secret items from the run and
// WorldState_OnCheckCollected reads the stored state, so both must already include this check.
void AnnounceLocal(int32_t checkId) {
    Rando_NotifyCheckCollected(checkId);
    WorldState_OnCheckCollected(checkId);
    Rando_RefreshReachability();
    RandoCheckObtainedArgs args = {};
    args.checkId = checkId;
    args.map = GameServices_Get()->currentMap();
    if (PortEventIds::OnRandoCheckObtained != EVENT_ID_NONE) {
        EventSystemCallEvent(PortEventIds::OnRandoCheckObtained, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
    }
}

// The per-level note counts packed into the slot's note-score word.
void StoreNoteScores(const uint8_t* notes) {
    SaveBuffer* record = Rando_CurrentSlotRecord();
    if (record == nullptr) {
        return;
    }
    // Drops the old counts first, because the loop only ORs bits in and an old count would
    // otherwise mix with the new one.
    uint64_t packed = SaveRecord::Get<uint64_t>(*record, SaveRecord::kNoteScores) & kNoteScoreKeptBit;
    for (int32_t j = 0; j < static_cast<int32_t>(kSaveNoteScoreLevels.size()); j++) {
        // j is the place in the packed word, and the table gives the id of the level kept there.
        // Each count has seven bits, 0 to 127, so 100 (0x64) is stored unchanged.
        packed |= static_cast<uint64_t>(notes[kSaveNoteScoreLevels[j]] & 0x7F) << SaveRecord::NoteScoreShift(j);
    }
    SaveRecord::Put<uint64_t>(*record, SaveRecord::kNoteScores, packed);
}

// The spawn queue passes its arguments as uintptr_t. A coordinate of -5 is widened on the way in
// and narrowed back to int32_t here, which gives -5 again.
void SpawnRewardTrampoline(uintptr_t checkId, uintptr_t x, uintptr_t y, uintptr_t z) {
    CustomObject_SpawnRewardDeferred(static_cast<int32_t>(checkId), static_cast<int32_t>(x), static_cast<int32_t>(y),
                                     static_cast<int32_t>(z));
}

// A wimbit item counts in its level's colour mask while the player is in that level; the
// fifth gives the level's reward at once, unless the reward marker's sweep of the level
// hands it out there.
void GiveWimbit(const RandoCheckState& entry, const Vec3f& player) {
    // The level the wimbit belongs to by its source check, which may differ from the level where
    // it was found.
    const int32_t level = LevelOfCheck(entry.sourceCheckId);
    const GameServices* game = GameServices_Get();
    if (level == CurrentLevel()) {
        const int32_t kind = Rando_GetWimbitMarkerKind(Rando_GetItem(entry.itemId).objectId);
        // Turns kinds 90 to 94 into bits 0 to 4: 90 + 6 = 96 and 96 % 32 = 0, while 94 gives 100 %
        // 32 = 4. The OR below keeps the colours already in the mask.
        const int32_t bit = (kind + 6) % 32;
        game->itemSet(kWimbitMaskItem, game->itemGet(kWimbitMaskItem) | (1 << bit));
        if (ObjectBehavior_SweepHandsOutReward(level)) {
            return;
        }
    }
    const auto& run = Rando_RunState();
    // The collecting functions mark the run entry before they give the effect, so the wimbit being
    // handled is part of this count.
    const auto count = std::count_if(run.begin(), run.end(), [level](const RandoCheckState& state) {
        return state.obtained && IsWimbit(state.itemId) && LevelOfCheck(state.sourceCheckId) == level;
    });
    const int32_t reward = Rando_GetWimbitPieceCheck(static_cast<int16_t>(level));
    // The reward is queued at a count of exactly five, and a level without a reward check is
    // skipped.
    if (count == kWimbitsPerLevel && reward != RC_UNKNOWN) {
        // Each coordinate goes through int32_t first, since converting a negative float straight
        // to an unsigned type is undefined in C++.
        CustomObjectGame_Get()->queueSpawn(SpawnRewardTrampoline, static_cast<uintptr_t>(reward),
                                           static_cast<uintptr_t>(static_cast<int32_t>(player.x)),
                                           static_cast<uintptr_t>(static_cast<int32_t>(player.y)),
                                           static_cast<uintptr_t>(static_cast<int32_t>(player.z)));
    }
}

void GiveNote(const RandoCheckState& entry, const Vec3f& player) {
    const CustomObjectGame* effects = CustomObjectGame_Get();
    uint8_t* notes = effects->levelNotes();
    const int32_t level = LevelOfCheck(entry.sourceCheckId);
    // The level indexes the note counts directly, so an id outside 0 to 13 must not get past this
    // point.
    if (notes == nullptr || level < 0 || level > 13) {
        return;
    }
    // Raised first, because the item counter and the stored scores below both take the new count.
    // The counter changes only when the note belongs to the level the player is in.
    notes[level]++;
    if (level == CurrentLevel()) {
        GameServices_Get()->itemSet(kNotesItem, notes[level]);
    }
    StoreNoteScores(notes);
    effects->collectSparkle(&player);
    effects->playTrack(kNoteTrack, kNoteVolume);
}

} // namespace

int32_t Rando_GetWimbitMarkerKind(int32_t objectId) {
    for (const WimbitKind& kind : kWimbitKinds) {
        if (kind.objectId == objectId) {
            return kind.markerKind;
        }
    }
    return 0;
}

void CustomObject_Collect(int32_t checkId, bool remote) {
    RandoCheckState* entry = nullptr;
    for (RandoCheckState& state : Rando_RunState()) {
        // Only an entry not yet obtained is taken, so once a check is collected a further call
        // returns without effect, toast or event.
        if (state.checkId == checkId && !state.obtained) {
            entry = &state;
            break;
        }
    }
    if (entry == nullptr) {
        return;
    }
    MarkObtained(entry, checkId);
    if (remote) {
        // Comes after MarkObtained, as the wimbit and secret-item counts behind the effect must
        // include this check.
        CustomObject_GiveItemEffect(checkId);
        WorldState_OnCheckCollected(checkId);
        Rando_RefreshReachability();
        return;
    }
    // The local path gives no item effect here; CustomObject_CollectByProp, which handles touched
    // objects, gives it itself.
    AnnounceLocal(checkId);
}

void CustomObject_CollectByProp(Prop* prop) {
    ActorMarker* marker = prop != nullptr ? prop->ref.marker : nullptr;
    if (marker == nullptr || marker->checkId == RC_UNKNOWN) {
        return;
    }
    const int32_t checkId = marker->checkId;
    RandoCheckState* entry = nullptr;
    for (RandoCheckState& state : Rando_RunState()) {
        if (state.checkId == checkId && !state.obtained) {
            entry = &state;
            break;
        }
    }
    // Reached when the check has no run entry or was collected before, so touching an object again
    // gives nothing twice.
    if (entry == nullptr) {
        return;
    }
    MarkObtained(entry, checkId);
    AnnounceLocal(checkId);
    CustomObject_GiveItemEffect(checkId);
    // Only a shuffled music note has its actor removed here, as the last step; the actors of other
    // items are left alone by this function.
    const RandoCheckState* shuffled = CustomObject_Entry(checkId, true);
    if (shuffled != nullptr && shuffled->itemId == RI_MUSIC_NOTE) {
        CustomObjectGame_Get()->removeActor(marker);
    }
}

void CustomObject_GiveItemEffect(int32_t checkId) {
    // Unshuffled checks are not found by this look-up and so get no extra effect.
    const RandoCheckState* found = CustomObject_Entry(checkId, true);
    if (found == nullptr) {
        return;
    }
    // A copy, so the item and source stay fixed whatever the calls below do to the run.
    const RandoCheckState entry = *found;
    Vec3f player {};
    GameServices_Get()->playerPosition(&player);
    if (entry.itemId == RI_PLINKET) {
        if (CVarGetInteger("gEnhancements.Cutscenes.SkipPlinketDance", 0) != 0) {
            CustomObjectGame_Get()->collectSparkle(&player);
        }
    } else if (IsWimbit(entry.itemId)) {
        GiveWimbit(entry, player);
    } else if (entry.itemId == RI_MUSIC_NOTE) {
        GiveNote(entry, player);
    } else if (IsSecretItem(entry.itemId)) {
        const auto& run = Rando_RunState();
        const auto count = std::count_if(run.begin(), run.end(), [](const RandoCheckState& state) {
            return state.obtained && IsSecretItem(state.itemId);
        });
        // Both kinds of secret item count together, and the one just collected is already marked,
        // so the seventh starts the parade.
        if (count >= kSecretItems) {
            CustomObjectGame_Get()->startCreditsParade();
        }
    }
}

void CustomObject_SpawnRewardDeferred(int32_t checkId, int32_t x, int32_t y, int32_t z) {
    // Spawns at once instead of deferring again, since this already runs from the spawn queue. A
    // null result, for instance when the reward is already pending, means no launch and no jingle.
    ActorRecord* actor = CustomObject_SpawnForCheck(checkId, x, y, z, false, nullptr);
    if (actor != nullptr) {
        CustomObject_Launch(checkId, actor, true);
        CustomObject_PlayAppearJingle(checkId);
    }
}

void CustomObject_PlayAppearJingle(int32_t checkId) {
    const RandoCheckState* entry = CustomObject_Entry(checkId, true);
    // An obtained check can still show an object, but that object appears without a jingle.
    if (entry == nullptr || entry->obtained) {
        return;
    }
    if (entry->itemId == RI_PLINKET) {
        CustomObjectGame_Get()->playPieceJingle();
    } else {
        CustomObjectGame_Get()->playTrack(kAppearTrack, kAppearVolume);
    }
}

void WorldState_OnCheckCollected(int32_t checkId) {
    int32_t flag = RANDO_INF_UNKNOWN;
    switch (checkId) {
    case RC_JV_PLINKET_JORRUM_RAISED:
        flag = RANDO_INF_JORRUM_RAISED;
        break;
    case RC_JV_PLINKET_RINGS:
        flag = RANDO_INF_MINIGAME_RINGS_COMPLETED;
        break;
    case RC_QV_PLINKET_WATER_PYRAMID:
    case RC_QV_ZORBLE_TOKEN_INSIDE_WATER_PYRAMID: {
        const SaveBuffer* record = Rando_CurrentSlotRecord();
        // Both checks must be stored as obtained, so whichever is collected second sets the flag.
        // After the first one the flag stays unknown and no event is raised.
        if (record != nullptr && RandoRecord_GetCheck(*record, RC_QV_PLINKET_WATER_PYRAMID).obtained &&
            RandoRecord_GetCheck(*record, RC_QV_ZORBLE_TOKEN_INSIDE_WATER_PYRAMID).obtained) {
            flag = RANDO_INF_WATER_PYRAMID_DRAINED;
        }
        break;
    }
    case RC_XQB_PLINKET_DOBBETH:
        flag = RANDO_INF_ANCHOR_RAISED;
        break;
    default:
        break;
    }
    // Checks not listed above stand for no flag and end here, as does every check while the event
    // has no id.
    if (flag == RANDO_INF_UNKNOWN || PortEventIds::SetRandoInfFlag == EVENT_ID_NONE) {
        return;
    }
    RandoInfFlagArgs args = {};
    args.flag = flag;
    args.value = 1;
    EventSystemCallEvent(PortEventIds::SetRandoInfFlag, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
}
