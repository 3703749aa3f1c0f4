/*
 * Answers the game's progress questions from the current slot's save record. The event system
 * calls the listeners in the two tables near the end. Those in the world-state table first make
 * sure the slot is randomized, since the record helpers dereference the slot's record without a
 * null test. The score queries then test their shuffle option and look up the check behind the
 * piece or token asked about. A listener that returns early leaves the event as it came. The spawn
 * listener works the other way round and copies record state into map flags, cancelled spawns and
 * an animation.
 */
#include "port/Rando/RandoWorldState.h"

#include "core2/actor/actor_record.h"
#include "core2/gc/fileselect.h"
#include "core2/gc/section.h"
#include "core2/gc/zoombox.h"
#include "core2/gc/zoombox_internal.h"
#include "core2/hud/honeycombscore.h"
#include "core2/hud/plinketscore.h"
#include "core2/world/envobj.h"
#include "port/Enhancements/Events/PortEnhancements.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"
#include "port/Romhack/GameConfig.h"

#include "libquillon/bridge/eventbridge.h"

namespace {

// Behaviour ids of "VanillaBehavior".
constexpr int32_t kHookRemoveCollected = 49;
constexpr int32_t kHookPiece47 = 50;
constexpr int32_t kHookPlinketLevelCount = 77;
constexpr int32_t kHookHoneycombLevelCount = 78;
constexpr int32_t kHookHoneycomb18 = 112;

constexpr int32_t kPauseMenuMode = 4;
constexpr int32_t kRandomizedPortrait = 91;
constexpr int32_t kPlainPortrait = 12;

// Null while no file is in play, and the helpers below dereference it at once. Call them only
// after Rando_IsRandomizedSlot() has returned true, as the listeners do.
SaveBuffer* Record(void) {
    return Rando_CurrentSlotRecord();
}

bool OptionOn(RandoOptionId option) {
    return RandoRecord_GetOption(*Record(), option).value != 0;
}

// Returns a copy of the check's state, so changing it does not change the record.
RandoCheckState Stored(int32_t checkId) {
    return RandoRecord_GetCheck(*Record(), checkId);
}

bool Obtained(int32_t checkId) {
    return Stored(checkId).obtained;
}

int32_t CurrentLevel(void) {
    return map_level_of(GameServices_Get()->currentMap());
}

// A check that is pending but not yet stored as obtained counts too; the record is read only when
// the check is not pending.
bool PendingOrObtained(int32_t checkId) {
    return CustomObject_IsPending(checkId) || Obtained(checkId);
}

// Takes over the answer only for a piece whose check is known and shuffled; for others handled
// stays untouched.
void OnPlinketCollected(void* event) {
    auto* query = static_cast<PieceQueryEvent*>(event);
    if (!Rando_IsRandomizedSlot() || !OptionOn(RO_SHUFFLE_PLINKETS)) {
        return;
    }
    const int32_t check = Rando_GetCheckForPiece(query->piece);
    if (check == RC_UNKNOWN || !Stored(check).shuffled) {
        return;
    }
    query->handled = true;
    // Piece 66 belongs to level 7, whose pieces are 61 to 70. While the player is in that level
    // the answer follows the drained flag instead of the item; asked from another level, the same
    // piece answers with its obtained state.
    const bool drained = query->piece == 66 && CurrentLevel() == 7;
    query->result = drained ? Rando_GetInfFlag(RANDO_INF_WATER_PYRAMID_DRAINED) != 0 : Obtained(check);
}

// Differs from the collected query in that a pending check counts as spawned, and three checks
// have conditions of their own. RC_ZWM_PLINKET_CROMBLE is left unhandled even when it is shuffled.
void OnPlinketSpawned(void* event) {
    auto* query = static_cast<PieceQueryEvent*>(event);
    if (!Rando_IsRandomizedSlot() || !OptionOn(RO_SHUFFLE_PLINKETS)) {
        return;
    }
    const int32_t check = Rando_GetCheckForPiece(query->piece);
    if (check == RC_UNKNOWN || !Stored(check).shuffled || check == RC_ZWM_PLINKET_CROMBLE) {
        return;
    }
    query->handled = true;
    switch (check) {
    // Follows map flag 1 alone; neither the pending nor the obtained state is asked.
    case RC_ZWM_PLINKET_ROLLIKS_PUZZLE:
        query->result = GameServices_Get()->flagGet(GAME_FLAG_MAP, 1) != 0;
        break;
    // For this check and the rings below, the randomizer flag stands in for the obtained state, so
    // obtaining the check without the flag does not make the answer true.
    case RC_JV_PLINKET_JORRUM_RAISED:
        query->result = Rando_GetInfFlag(RANDO_INF_JORRUM_RAISED) != 0 || CustomObject_IsPending(check);
        break;
    case RC_JV_PLINKET_RINGS:
        query->result = Rando_GetInfFlag(RANDO_INF_MINIGAME_RINGS_COMPLETED) != 0 || CustomObject_IsPending(check);
        break;
    default:
        query->result = PendingOrObtained(check);
        break;
    }
}

void OnHoneycombCollected(void* event) {
    auto* query = static_cast<PieceQueryEvent*>(event);
    if (!Rando_IsRandomizedSlot() || !OptionOn(RO_SHUFFLE_EMPTY_HONEYCOMBS)) {
        return;
    }
    const int32_t check = Rando_GetCheckForHoneycomb(query->piece);
    if (check == RC_UNKNOWN || !Stored(check).shuffled) {
        return;
    }
    query->handled = true;
    // A shuffled piece 23 is reported as not collected, even after its check has been obtained.
    query->result = query->piece != 23 && Obtained(check);
}

// In pause-menu mode the query is left unanswered, like one from a slot without shuffled tokens.
void OnTokenCollected(void* event) {
    auto* query = static_cast<TokenQueryArgs*>(event);
    if (!Rando_IsRandomizedSlot() || !OptionOn(RO_SHUFFLE_ZORBLE_TOKENS) ||
        GameServices_Get()->gameMode() == kPauseMenuMode) {
        return;
    }
    // There is no lookup from token to check, so the record is searched in id order for a state
    // whose item is a token and whose source sub id is the token asked about. The first match
    // answers; without a match the event stays unhandled.
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        const RandoCheckState state = Stored(id);
        if (Rando_GetItem(state.itemId).kind == RIK_ZORBLE_TOKEN && state.sourceSubId == query->token) {
            query->handled = true;
            query->result = state.obtained;
            return;
        }
    }
}

// Set bits among pieces first to last of a piece bit array.
int32_t CountBits(const uint8_t* bits, int32_t first, int32_t last) {
    // Both ends count, so first 19 and last 24 test six pieces; a first above last gives 0.
    int32_t count = 0;
    for (int32_t n = first; n <= last; n++) {
        count += piecebits_test(bits, n) ? 1 : 0;
    }
    return count;
}

// Level 11 has six pieces and the other accepted levels two each. Level 6 has none and gives 0, as
// does a level outside 1 to 11.
int32_t RawHoneycombCount(int32_t level) {
    if (level < 1 || level > 11 || level == 6) {
        return 0;
    }
    if (level == 11) {
        return CountBits(bonuspiece_array_get(), 19, 24);
    }
    // The numbering closes the gap that level 6 leaves: level 5 gives 9 and 10, level 7 gives 11
    // and 12, and level 10 gives 17 and 18, just before level 11's 19 to 24.
    const int32_t first = level < 7 ? 2 * level - 1 : 2 * level - 3;
    return CountBits(bonuspiece_array_get(), first, first + 1);
}

// Has to name the same ids as the switch in OnBehaviour: a case added there but not here is never
// reached.
bool IsAnsweredBehaviour(int32_t id) {
    return id == kHookRemoveCollected || id == kHookPiece47 || id == kHookPlinketLevelCount ||
           id == kHookHoneycombLevelCount || id == kHookHoneycomb18;
}

// The extra arguments depend on the behaviour id: slot 0 is an actor for the first two ids and a
// level for the two counts, whose slot 1 points to the number to fill in.
void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    // Other ids may be asked on other threads: the slot is read only for ours.
    if (!IsAnsweredBehaviour(args->behaviourId) || !Rando_IsRandomizedSlot()) {
        return;
    }
    switch (args->behaviourId) {
    case kHookRemoveCollected: {
        const auto* actor = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
        // A missing actor or marker becomes check 0, which the range test refuses, so the result
        // is left alone just as for an actor without a check.
        const int32_t check = actor != nullptr && actor->marker != nullptr ? actor->marker->checkId : 0;
        if (check >= 1 && check < kRandoCheckCount) {
            *args->result = Obtained(check);
        }
        break;
    }
    case kHookPiece47:
        if (OptionOn(RO_SHUFFLE_PLINKETS)) {
            const auto* actor = static_cast<ActorRecord*>(PortEnhancements_ExtraPointer(args, 0));
            if (actor != nullptr && actor->marker != nullptr && actor->marker->checkId != 0) {
                *args->result = true;
            }
        }
        break;
    // Level 3 counts pieces 21 to 30, and a level outside 1 to 10 counts 0. The result becomes
    // false even when no count pointer was passed.
    case kHookPlinketLevelCount:
        if (OptionOn(RO_SHUFFLE_PLINKETS)) {
            const int32_t level = PortEnhancements_ExtraInt(args, 0);
            auto* count = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1));
            if (count != nullptr) {
                *count = level >= 1 && level <= 10 ? CountBits(puzzlepiece_array_get(), 10 * level - 9, 10 * level) : 0;
            }
            *args->result = false;
        }
        break;
    case kHookHoneycombLevelCount:
        if (OptionOn(RO_SHUFFLE_EMPTY_HONEYCOMBS)) {
            auto* count = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1));
            if (count != nullptr) {
                *count = RawHoneycombCount(PortEnhancements_ExtraInt(args, 0));
            }
            *args->result = false;
        }
        break;
    case kHookHoneycomb18:
        if (OptionOn(RO_SHUFFLE_EMPTY_HONEYCOMBS)) {
            *args->result = false;
        }
        break;
    default:
        break;
    }
}

// Marks the spawn as handled with a null actor as its result.
void Cancel(ActorSpawnArgs* spawn) {
    spawn->handled = true;
    spawn->result = nullptr;
}

// Runs for each spawn event, so the map flags below are written again as actors appear and follow
// the record without a separate step at map load.
void OnActorSpawn(void* event) {
    auto* spawn = static_cast<ActorSpawnArgs*>(event);
    if (!Rando_IsRandomizedSlot()) {
        return;
    }
    const GameServices* game = GameServices_Get();
    switch (CurrentLevel()) {
    case 1: {
        const bool pibbo = Obtained(RC_ZM_PLINKET_PIBBO);
        if (pibbo && spawn->actorKind == 15) {
            Cancel(spawn);
        }
        // Written for whatever actor is spawning in level 1, not just kind 15, and cleared as well
        // as set, so the three flags match the check in both directions.
        for (const int32_t flag : { 0, 2, 3 }) {
            game->flagSet(GAME_FLAG_MAP, flag, pibbo ? 1 : 0);
        }
        break;
    }
    case 3:
        if (game->currentMap() == 34 && Rando_GetInfFlag(RANDO_INF_MINIGAME_RINGS_COMPLETED) != 0) {
            // The lookup can return null, in which case no animation is started.
            if (EnvAnimated* rings = envobj_find_animated(305)) {
                envobj_anim_start(rings, 400, 12.0f);
            }
        }
        break;
    case 9:
        // Only a spawn of kind 399 refreshes this flag; the spawn itself goes ahead.
        if (spawn->actorKind == 399) {
            game->flagSet(GAME_FLAG_MAP, 0, Obtained(RC_XQB_EMPTY_HONEYCOMB_BOAT_HOUSE) ? 1 : 0);
        }
        break;
    case 10:
        if (spawn->actorKind == 57 && Obtained(RC_ZWM_PLINKET_MANSION_TABLE)) {
            Cancel(spawn);
        }
        break;
    default:
        break;
    }
}

void OnPortrait(void* event) {
    auto* args = static_cast<FileSelectPortraitArgs*>(event);
    if (args->box == nullptr || args->slot > 2) {
        return;
    }
    // Only when the call returns true is the sprite freed and the fade state reset. Both fade bits
    // and the fade amount go together, so the box is not left half way between two portraits.
    if (zoombox_set_portrait(args->box, FileSelect_PortraitForPosition(args->slot))) {
        zoombox_free_sprite(args->box);
        args->box->flags &= ~static_cast<uint32_t>(kZbCrossFading | kZbTwoPortraits);
        args->box->fade = 0.0f;
    }
}

// The table holds the addresses of the event ids, so it can be built before the ids have been
// assigned.
RandoListener sWorldState[] = {
    { &PortEventIds::VanillaBehavior, OnBehaviour, LISTENER_ID_NONE },
    { &PortEventIds::OnActorSpawn, OnActorSpawn, LISTENER_ID_NONE },
    { &PortEventIds::OnIsPlinketScoreCollected, OnPlinketCollected, LISTENER_ID_NONE },
    { &PortEventIds::OnIsPlinketScoreSpawned, OnPlinketSpawned, LISTENER_ID_NONE },
    { &PortEventIds::OnIsHoneycombScoreCollected, OnHoneycombCollected, LISTENER_ID_NONE },
    { &PortEventIds::OnIsZorbleTokenScoreCollected, OnTokenCollected, LISTENER_ID_NONE },
};

// Kept apart from the world-state table so that the portrait listener can be registered and
// removed on its own.
RandoListener sFileSelect[] = {
    { &PortEventIds::OnFileSelectPortrait, OnPortrait, LISTENER_ID_NONE },
};

} // namespace

void WorldState_Register(void) {
    Rando_RegisterInfFlagListener();
    RandoListeners_Register(sWorldState);
}

void WorldState_Unregister(void) {
    Rando_UnregisterInfFlagListener();
    RandoListeners_Unregister(sWorldState);
}

void FileSelect_Register(void) {
    RandoListeners_Register(sFileSelect);
}

void FileSelect_Unregister(void) {
    RandoListeners_Unregister(sFileSelect);
}

// An index outside 0 to 3 is not looked up and counts as no record. The file type is read only
// when game[0] is not 0, so an empty record shows 12 whatever its type says.
int32_t FileSelect_PortraitForPosition(int32_t position) {
    const int32_t index = fileselect_slot_record_index(position);
    const SaveBuffer* record = index >= 0 && index <= 3 ? fileselect_record_get(index) : nullptr;
    const bool randomized =
        record != nullptr && record->game[0] != 0 && RandoRecord_GetFileType(*record) == kRandoFileType;
    return randomized ? kRandomizedPortrait : kPlainPortrait;
}
