// Creature retention: each level's collected creature colours in the save record, the
// hooks that keep collected creatures away and the level entry that restores item 18.
#include "port/Enhancements/Retention/CreatureRetention.h"

#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/Enhancements/Retention/Retention.h"
#include "port/InitRegistry.h"

#include "core2/actor/actor.h"
#include "core2/ch/bundle.h"
#include "core2/gc/section.h"
#include "core2/hud/plinketscore.h"
#include "core2/state/gamestate.h"

#include "libquillon/bridge/consolevariablebridge.h"
#include "libquillon/bridge/eventbridge.h"

namespace {

constexpr const char* kCVar = "gEnhancements.Gameplay.WimbitRetention";
constexpr const char* kSource = "WimbitRetention";
// The label passed with the event ends in the same number, so the two have to be changed together.
constexpr int32_t kCollectedLine = 174;
constexpr int32_t kBundleBehaviour = 42;
constexpr int32_t kColoursItem = 18;
constexpr int32_t kCreatureKind = 4;
// The sum of the five colour bits: 1 + 2 + 4 + 8 + 16.
constexpr uint8_t kAllFive = 31;
constexpr int32_t kFirstMarkerKind = 90;
constexpr int32_t kLastMarkerKind = 94;
constexpr int32_t kFirstActor = 94;
constexpr int32_t kLastActor = 98;
// Levels index the block directly, so the last valid level is one less than its size, and byte 0
// belongs to no level.
constexpr int32_t kLastLevel = RETENTION_CREATURE_MASKS_SIZE - 1;

struct ColourActor {
    uint8_t bit;
    int32_t actorId;
};
// The bits don't follow the order of the actor ids, so an actor's colour has to be looked up.
// Marker kinds do follow it and are turned into a bit by a shift.
constexpr ColourActor kColourActors[] = { { 1, 96 }, { 2, 98 }, { 4, 95 }, { 8, 97 }, { 16, 94 } };

bool sForced = false;

bool IsOn() {
    return sForced || CVarGetInteger(kCVar, 0) != 0;
}

bool InLevels(int32_t level) {
    return level >= 1 && level <= kLastLevel;
}

// The pointer leads into the active save record, so writing through it changes the save data. It
// is fetched anew for each use, and callers must expect null.
uint8_t* MaskOf(int32_t level) {
    uint8_t* record = Retention_Record();
    return record != nullptr && InLevels(level) ? record + RETENTION_CREATURE_MASKS + level : nullptr;
}

// Gives 1 for level 1, 11 for level 2 and 301 for level 31.
int32_t RewardPiece(int32_t level) {
    return level * 10 - 9;
}

// Item 18 takes the mask without the pick-up display.
void SetColoursQuietly(uint8_t mask) {
    // The call adds to the item, so it is given the difference: mask 5 over a counter of 1 adds 4,
    // mask 1 over a counter of 5 adds -4.
    gamestate_item_add_quiet(kColoursItem, mask - GameServices_Get()->itemGet(kColoursItem));
}

// True when the creature's colour is kept away on the current level.
bool Retained(int32_t actorId) {
    const int32_t level = Retention_CurrentLevel();
    // The bit alone isn't enough: with all five collected and the reward piece still outstanding,
    // IsActive() is false and the creatures may spawn.
    return (CreatureRetention_GetMask(level) & CreatureRetention_ColorBit(actorId)) != 0 &&
           CreatureRetention_IsActive(level);
}

void OnLevelEntered(void* event) {
    const int32_t level = static_cast<const SetPlinketListArgs*>(event)->level;
    uint8_t* mask = MaskOf(level);
    if (!Retention_Applies() || !IsOn() || mask == nullptr) {
        return;
    }
    const int32_t piece = RewardPiece(level);
    // The mask is put in order before the counter is set from it. A collected piece proves all
    // five were taken, so a mask of 7 becomes 31.
    if (puzzlepiece_is_collected(piece)) {
        *mask = kAllFive;
    } else if (*mask == kAllFive && !puzzlepiece_is_known(piece)) {
        // All five were taken but the piece never came: they come back to earn it.
        *mask = 0;
    }
    // An empty mask leaves the counter as it is.
    if (CreatureRetention_IsActive(level) && *mask != 0) {
        SetColoursQuietly(*mask);
    }
}

void OnActorSpawn(void* event) {
    auto* args = static_cast<ActorSpawnArgs*>(event);
    if (args->actorKind < kFirstActor || args->actorKind > kLastActor || !Retention_Applies()) {
        return;
    }
    if (Retained(args->actorKind)) {
        args->result = nullptr;
        args->handled = true;
    }
}

void OnBundleBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kBundleBehaviour) {
        return;
    }
    const auto* row = static_cast<const BundleRow*>(PortEnhancements_ExtraPointer(args, 1));
    // The range covers the five creature actors only, and the null test must precede it because it
    // reads the row.
    if (row == nullptr || row->actorId < kFirstActor || row->actorId > kLastActor || !Retention_Applies()) {
        return;
    }
    // This handler only suppresses: a colour that isn't retained leaves the result alone, and the
    // game spawns the member.
    if (Retained(row->actorId)) {
        *args->result = true;
    }
}

ListenerID sLevelEntry = LISTENER_ID_NONE;
ListenerID sSpawns = LISTENER_ID_NONE;
ListenerID sBundles = LISTENER_ID_NONE;
void RegisterWimbitRetention_Init() {
    // IsOn() counts the forced state as well, so these hooks can be on while the console variable
    // is 0.
    const bool on = IsOn();
    PortFeature_Switch(&sLevelEntry, PortEventIds::OnSetPlinketList, OnLevelEntered, EVENT_PRIORITY_NORMAL, on,
                       kSource, 227);
    PortFeature_Switch(&sSpawns, PortEventIds::OnActorSpawn, OnActorSpawn, EVENT_PRIORITY_NORMAL, on, kSource, 245);
    PortFeature_Switch(&sBundles, PortEventIds::VanillaBehavior, OnBundleBehaviour, EVENT_PRIORITY_NORMAL, on,
                       kSource, 266);
}
RegisterInitFunc sInit(RegisterWimbitRetention_Init, { kCVar });

} // namespace

bool CreatureRetention_IsActive(int32_t level) {
    if (!IsOn() || !InLevels(level)) {
        return false;
    }
    // An incomplete mask needs no look at the piece; only a full one can hold creatures back whose
    // piece was never earned.
    if (CreatureRetention_GetMask(level) != kAllFive) {
        return true;
    }
    const int32_t piece = RewardPiece(level);
    return puzzlepiece_is_collected(piece) || puzzlepiece_is_known(piece);
}

uint8_t CreatureRetention_GetMask(int32_t level) {
    const uint8_t* mask = MaskOf(level);
    return mask != nullptr ? *mask : 0;
}

uint8_t CreatureRetention_ColorBit(int32_t actorId) {
    for (const ColourActor& colour : kColourActors) {
        if (colour.actorId == actorId) {
            return colour.bit;
        }
    }
    return 0;
}

void CreatureRetention_OnSpawnCheck(int32_t markerKind) {
    if (markerKind < kFirstMarkerKind || markerKind > kLastMarkerKind || !Retention_Applies()) {
        return;
    }
    // Marker kind 93 gives 1 << 3 = 8, the colour of actor 97 in the table above.
    const auto bit = static_cast<uint8_t>(1u << (markerKind - kFirstMarkerKind));
    uint8_t* mask = MaskOf(Retention_CurrentLevel());
    // A colour already in the mask ends the call without an event. Where there is no mask to
    // consult, the event is still raised.
    if (mask != nullptr) {
        if ((*mask & bit) != 0) {
            return;
        }
        *mask |= bit;
    }
    CollectibleCollectedArgs args {};
    args.kind = kCreatureKind;
    args.id = bit;
    EventSystemCallEvent(PortEventIds::OnCollectibleCollected, &args, kSource, kCollectedLine, "WimbitRetention:174");
}

void CreatureRetention_SetCollected(int32_t map, uint8_t bits, bool onThisMap) {
    // Masks are kept per level while the report names a map, so several maps of one level share a
    // mask.
    const int32_t level = map_level_of(map);
    if (uint8_t* mask = MaskOf(level)) {
        *mask |= bits;
        // The counter shows the current level only; a change to another level stays in the record
        // until that level is entered.
        if (level == Retention_CurrentLevel()) {
            GameServices_Get()->itemSet(kColoursItem, *mask);
        }
    }
    if (!onThisMap) {
        return;
    }
    // One actor is looked up for each reported colour, and a colour with no live creature is
    // passed over.
    for (const ColourActor& colour : kColourActors) {
        if ((bits & colour.bit) == 0) {
            continue;
        }
        if (ActorRecord* actor = actor_find_by_id(colour.actorId)) {
            actor_remove(actor_marker_get(actor));
        }
    }
}

void CreatureRetention_OnLevelEnter(void) {
    const int32_t level = Retention_CurrentLevel();
    // When IsActive() is false the counter stays as it is, so a full mask whose piece is
    // outstanding isn't shown.
    if (Retention_Applies() && IsOn() && CreatureRetention_IsActive(level)) {
        SetColoursQuietly(CreatureRetention_GetMask(level));
    }
}

void CreatureRetention_GetBlock(int32_t* size, uint8_t** block) {
    uint8_t* record = Retention_Record();
    *size = record != nullptr ? RETENTION_CREATURE_MASKS_SIZE : 0;
    *block = record != nullptr ? record + RETENTION_CREATURE_MASKS : nullptr;
}

void CreatureRetention_SetEnabled(bool forced) {
    if (forced == sForced) {
        return;
    }
    // The new state has to be in place before the run, because the init function filed under this
    // variable reads it through IsOn().
    sForced = forced;
    PortFeature_RunCommitted(kCVar);
}
