// Plinkets: scripted spawns, their jingle, effect spawns, the mansion chase and the
// dance's level-complete reaction.
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "core2/actor/actor_record.h"
#include "core2/hud/plinketscore.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoState.h"

#include <cmath>

namespace {

constexpr int32_t kHookMansionChase = 44;
constexpr int32_t kHookSpawn = 37;
constexpr int32_t kHookEffectSpawn = 39;
constexpr int32_t kHookJingle = 38;
constexpr int32_t kHookLevelComplete = 120;
constexpr int32_t kOtherItemTrack = 43;
// This check's spawn marks plinket 96 as seen for the visit.
constexpr int32_t kVisitMarkedCheck = 806;
constexpr int32_t kVisitMarkedPiece = 96;

// Plinket 38's object stands off the game's point by this much.
constexpr int32_t kOffsetPlinket = 38;
constexpr int32_t kOffset[3] = { -300, 100, -300 };

bool PlinketsOn(void) {
    return MiscBehavior_OptionOn(RO_SHUFFLE_PLINKETS);
}

// Truncates a game position to whole units.
void Truncate(const Vec3f* position, int32_t out[3]) {
    out[0] = position != nullptr ? static_cast<int32_t>(position->x) : 0;
    out[1] = position != nullptr ? static_cast<int32_t>(position->y) : 0;
    out[2] = position != nullptr ? static_cast<int32_t>(position->z) : 0;
}

// True tells the caller that the object has been spawned here; false leaves the result as the game
// set it. Flags are raised at the spawn, not when the item is collected.
bool OnSpawn(VanillaBehaviorArgs* args) {
    const int32_t piece = PortEnhancements_ExtraInt(args, 0);
    const int32_t check = Rando_GetCheckForPiece(piece);
    if (check == RC_UNKNOWN || CustomObject_Entry(check, true) == nullptr) {
        return false;
    }
    int32_t at[3];
    Truncate(static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 1)), at);
    // The shift is added after truncation, so a point at (1000, 50, 1000) puts the object at (700,
    // 150, 700).
    if (piece == kOffsetPlinket) {
        for (int32_t axis = 0; axis < 3; axis++) {
            at[axis] += kOffset[axis];
        }
    }
    ActorRecord* actor = CustomObject_SpawnForCheck(check, at[0], at[1], at[2], false, nullptr);
    // The two exceptions are separate: pieces 62 and 11 appear without the jingle but are
    // launched, while 23 and 27 play it but stay where they spawn.
    if (actor != nullptr && piece != 62 && piece != 11) {
        CustomObject_PlayAppearJingle(check);
    }
    if (piece != 23 && piece != 27) {
        CustomObject_Launch(check, actor, false);
    }
    if (check == RC_JV_PLINKET_JORRUM_RAISED) {
        MiscBehavior_RaiseInfFlag(RANDO_INF_JORRUM_RAISED);
    } else if (check == RC_JV_PLINKET_RINGS) {
        MiscBehavior_RaiseInfFlag(RANDO_INF_MINIGAME_RINGS_COMPLETED);
    } else if (check == kVisitMarkedCheck) {
        puzzlepiece_visit_set(kVisitMarkedPiece, 1);
    }
    return true;
}

void OnJingle(VanillaBehaviorArgs* args) {
    const int32_t check = Rando_GetCheckForPiece(PortEnhancements_ExtraInt(args, 0));
    auto* track = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 1));
    const RandoCheckState* entry = check != RC_UNKNOWN ? CustomObject_Entry(check, true) : nullptr;
    // The track changes only when the check holds something other than a plinket; a plinket placed
    // here keeps the game's own jingle.
    if (entry != nullptr && entry->itemId != RI_PLINKET && track != nullptr) {
        *track = kOtherItemTrack;
    }
}

// The answer works the other way round from OnSpawn: false means the object was spawned here. For
// a piece with no check or an unshuffled one, the answer passed in goes back unchanged, so an
// earlier listener's choice survives.
bool OnEffectSpawn(VanillaBehaviorArgs* args, bool answer) {
    const int32_t check = Rando_GetCheckForPiece(PortEnhancements_ExtraInt(args, 0));
    if (check == RC_UNKNOWN || !Plinket_IsCheckShuffled(check)) {
        return answer;
    }
    int32_t at[3];
    Truncate(static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 1)), at);
    CustomObject_SpawnForCheck(check, at[0], at[1], at[2], false, nullptr);
    return false;
}

// The level is complete when each shuffled plinket placed in it is obtained, with the danced one
// counted even if it is not yet marked. With three plinkets, two obtained and the third danced
// gives true; a fourth still open gives false. Plinkets count by the check they lie at, not by the
// level they came from.
bool LevelComplete(VanillaBehaviorArgs* args) {
    const auto* marker = static_cast<const ActorMarker*>(PortEnhancements_ExtraPointer(args, 0));
    const int32_t danced = marker != nullptr ? marker->checkId : 0;
    // Without a danced check the remaining plinkets decide alone. With one, the answer stays false
    // unless the loop finds it among this level's shuffled plinkets, so dancing for any other
    // check does not complete the level.
    bool answer = danced == 0;
    const int32_t level = MiscBehavior_CurrentLevel();
    for (const RandoCheckState& state : Rando_RunState()) {
        if (!state.shuffled || state.itemId != RI_PLINKET || Rando_GetCheck(state.checkId).level != level) {
            continue;
        }
        if (state.checkId == danced) {
            answer = true;
        } else if (!state.obtained) {
            return false;
        }
    }
    return answer;
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    const int32_t id = args->behaviourId;
    // The event is shared by many behaviours, so the number is compared before the option is
    // looked up in the slot's record.
    if ((id != kHookMansionChase && id != kHookSpawn && id != kHookEffectSpawn && id != kHookJingle &&
         id != kHookLevelComplete) ||
        !PlinketsOn()) {
        return;
    }
    switch (id) {
        case kHookMansionChase:
            // The stored record is asked here, and the hook can only turn the chase off; it does
            // not start one the game had refused.
            if (MiscBehavior_StoredObtained(RC_ZWM_PLINKET_MANSION_TABLE)) {
                *args->result = false;
            }
            break;
        case kHookSpawn:
            if (OnSpawn(args)) {
                *args->result = true;
            }
            break;
        case kHookEffectSpawn:
            *args->result = OnEffectSpawn(args, *args->result);
            break;
        case kHookJingle:
            OnJingle(args);
            break;
        case kHookLevelComplete:
            *args->result = LevelComplete(args);
            break;
        default:
            break;
    }
}

RandoListener sListeners[] = {
    { &PortEventIds::VanillaBehavior, OnBehaviour, LISTENER_ID_NONE },
};

} // namespace

bool Plinket_IsCheckShuffled(int32_t checkId) {
    const RandoCheckState* entry = CustomObject_Entry(checkId, false);
    return entry != nullptr && entry->shuffled;
}

// Registration needs no test of slot or option, because OnBehaviour asks PlinketsOn at each call.
void PlinketBehavior_Register(void) {
    RandoListeners_Register(sListeners);
}

void PlinketBehavior_Unregister(void) {
    RandoListeners_Unregister(sListeners);
}
