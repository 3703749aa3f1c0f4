// Bundle members: the member of a shuffled check's bundle becomes the check's object,
// launched as the member would be or with the check's launch row.
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "core2/actor/actor_record.h"
#include "core2/fx/piecelist.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/CustomObjectGame.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include <vector>

namespace {

constexpr int32_t kHookMember = 42;
constexpr int32_t kHookSparkle = 43;
constexpr int32_t kExcludedBundle = 22;
constexpr int32_t kNotesLevelFlag = 26;

// Markers of actors spawned for checks already obtained. OnMember adds them,
// Bundle_FlushDespawnQueue removes their actors, and the clear event or unregistering only forgets
// them.
std::vector<ActorMarker*> sDespawnQueue;

// Level 4's bundle 16 members by their z.
constexpr struct {
    int32_t z;
    int32_t check;
} kSwampBundle16[] = { { 49, 4 }, { 2799, 10 }, { -6148, 8 }, { -1386, 5 }, { -1020, 12 } };

int32_t ByPosition(int32_t x, int32_t y, int32_t z) {
    return ObjectBehavior_CheckAtPosition(x, y, z);
}

// The launch row is the default in this level, and bundles 7, 16 and 21 turn it off. Bundle 0
// gives each member its own check, so member 2 is 783 + 2 = 785. Bundle 4 is split by height: y
// 2000 gives 678 with the launch row, y 1999 gives 682 without it.
int32_t Level1(int32_t bundle, int32_t member, int32_t y, bool* launchRow) {
    *launchRow = true;
    switch (bundle) {
        case 0:
            return 783 + member;
        case 3:
            return 686;
        case 4:
            *launchRow = y >= 2000;
            return y >= 2000 ? 678 : 682;
        case 7:
            *launchRow = false;
            return 675;
        case 16:
            *launchRow = false;
            return 680;
        case 21:
            *launchRow = false;
            return 676;
        default:
            return RC_UNKNOWN;
    }
}

// Bundle 11 counts up from 63 by member, so member 2 is 65. Bundle 16 is told apart by z, which
// must equal a table row exactly: -1386 gives 5, -1385 gives no check. The launch row stays off
// for the whole level, as CheckByRule left it.
int32_t Level4(int32_t bundle, int32_t member, int32_t z) {
    switch (bundle) {
        case 7:
            return 3;
        case 8:
            return 9;
        case 9:
            return 11;
        case 12:
            return 6;
        case 11:
            return 63 + member;
        case 16:
            for (const auto& row : kSwampBundle16) {
                if (row.z == z) {
                    return row.check;
                }
            }
            return RC_UNKNOWN;
        default:
            return RC_UNKNOWN;
    }
}

int32_t Level6(int32_t map, int32_t bundle, int32_t x, int32_t y, int32_t z, bool* launchRow) {
    if (bundle != 16) {
        return RC_UNKNOWN;
    }
    // With the flag set on map 109 the answer is 533 wherever the member stands, and launchRow
    // keeps the false that CheckByRule gave it. In the other cases the position decides and the
    // launch row is used.
    if (GameServices_Get()->flagGet(GAME_FLAG_PROGRESS, kNotesLevelFlag) != 0 && map == 109) {
        return 533;
    }
    *launchRow = true;
    return ByPosition(x, y, z);
}

// The member's spawn record for check 533 when it stands at its second place.
bool AltPosition(int32_t check, int32_t* at) {
    const RandoCheckAltPosition* alt = check == 533 ? Rando_GetCheckAltPosition(check) : nullptr;
    if (alt == nullptr) {
        return false;
    }
    at[0] = alt->x;
    at[1] = alt->y;
    at[2] = alt->z;
    return true;
}

// The check a bundle's rule gives a member of level's bundle.
int32_t CheckByRule(int32_t level, int32_t map, int32_t bundle, int32_t member, int32_t x, int32_t y, int32_t z,
                    bool* launchRow) {
    *launchRow = false;
    switch (level) {
        case 1:
            return Level1(bundle, member, y, launchRow);
        case 2:
            return bundle == 4 ? 1088 : bundle == 7 ? 1082 : RC_UNKNOWN;
        case 3:
            return bundle == 16 ? (y == 1536 ? 139 : 136) : RC_UNKNOWN;
        case 4:
            return Level4(bundle, member, z);
        case 5:
            if (bundle == 7) {
                return 399;
            }
            if (bundle == 9) {
                return 403;
            }
            if (bundle == 16) {
                // Heights from 850 to 1900, both included, give no check.
                return y > 1900 ? 398 : y < 850 ? 406 : RC_UNKNOWN;
            }
            return RC_UNKNOWN;
        case 6:
            return Level6(map, bundle, x, y, z, launchRow);
        case 7:
            return bundle == 16 ? ByPosition(x, y, z) : RC_UNKNOWN;
        default:
            return RC_UNKNOWN;
    }
}

bool OnMember(VanillaBehaviorArgs* args) {
    const int32_t bundle = PortEnhancements_ExtraInt(args, 0);
    const auto* def = static_cast<const BundleRow*>(PortEnhancements_ExtraPointer(args, 1));
    const int32_t member = PortEnhancements_ExtraInt(args, 2);
    const auto* point = static_cast<const Vec3f*>(PortEnhancements_ExtraPointer(args, 3));
    auto** out = static_cast<ActorRecord**>(PortEnhancements_ExtraPointer(args, 4));
    if (point == nullptr) {
        return false;
    }
    // The cast drops the fraction toward zero, so 2799.7 becomes 2799 and -1386.4 becomes -1386.
    // The rules compare some of these values for equality, so rounding differently here would lose
    // members.
    int32_t at[3] = { static_cast<int32_t>(point->x), static_cast<int32_t>(point->y), static_cast<int32_t>(point->z) };
    const int32_t map = GameServices_Get()->currentMap();
    if (bundle == kExcludedBundle && (map == 67 || map == 11) && Rando_IsExcludedPosition(at[0], at[1], at[2])) {
        return false;
    }
    bool launchRow = false;
    const int32_t check =
        Bundle_CheckForMember(MiscBehavior_CurrentLevel(), map, bundle, member, at[0], at[1], at[2], &launchRow);
    const RandoCheckState* entry = check != RC_UNKNOWN ? CustomObject_Entry(check, true) : nullptr;
    if (entry == nullptr) {
        return false;
    }
    // The second place is put in only after the check is known, because the rules and the
    // exclusion test need the point the game gave. From here on, at is just where the object will
    // stand.
    if (check == 533 && map == 109) {
        AltPosition(check, at);
    }
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    const RandoCheckState stored = record != nullptr ? RandoRecord_GetCheck(*record, check) : RandoCheckState {};
    ActorRecord* actor = nullptr;
    // The slot's stored record decides this, not the run entry found above. For an obtained check
    // the game still gets an actor, showing the stored item's object, but it is not launched and
    // its marker waits in the queue for the flush.
    if (stored.obtained) {
        const RandoItem& item = Rando_GetItem(stored.itemId);
        actor = CustomObject_SpawnObject(check, item.objectId, at[0], at[1], at[2]);
        if (actor != nullptr) {
            sDespawnQueue.push_back(actor->marker);
        }
    } else {
        actor = CustomObject_SpawnForCheck(check, at[0], at[1], at[2], false, nullptr);
        // The check's own row needs only the check and the actor. The other path moves the object
        // like the member it replaces, so it also passes the bundle, its row and the current
        // bundle angle.
        if (launchRow) {
            CustomObject_Launch(check, actor, false);
        } else {
            CustomObject_LaunchActor(actor, bundle, def, CustomObjectGame_Get()->bundleAngle());
        }
    }
    // The caller's pointer is written even when the spawn gave null, and the hook still counts as
    // handled, so the null reaches the caller.
    if (out != nullptr) {
        *out = actor;
    }
    return true;
}

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if ((args->behaviourId != kHookMember && args->behaviourId != kHookSparkle) || !MiscBehavior_RandomizedSlot()) {
        return;
    }
    if (args->behaviourId == kHookSparkle) {
        // The sparkle hook is answered true only when its first extra is null; otherwise the
        // result is left as it was.
        if (PortEnhancements_ExtraPointer(args, 0) == nullptr) {
            *args->result = true;
        }
        return;
    }
    if (OnMember(args)) {
        *args->result = true;
    }
}

void OnClearQueue(void*) {
    sDespawnQueue.clear();
}

RandoListener sListeners[] = {
    { &PortEventIds::ClearBundleDespawnQueue, OnClearQueue, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, OnBehaviour, LISTENER_ID_NONE },
};

} // namespace

int32_t Bundle_CheckForMember(int32_t level, int32_t map, int32_t bundle, int32_t member, int32_t x, int32_t y,
                              int32_t z, bool* launchRow) {
    const int32_t check = CheckByRule(level, map, bundle, member, x, y, z, launchRow);
    // The piece being made replaces the rule's check only when that check is itself a plinket and
    // both lie in the same level, so a note or token answered by the rule is kept. launchRow stays
    // as the rule set it even when the check is replaced.
    const int32_t made = Rando_GetCheckForPiece(fx_piece_making());
    const bool piece = Rando_GetCheck(check).kind == RIK_PLINKET;
    return piece && made != RC_UNKNOWN && Rando_GetCheck(made).level == level ? made : check;
}

void Bundle_FlushDespawnQueue(void) {
    // The markers move to a local list first, so a removal that reached back into the queue could
    // not disturb the loop, and each marker is handed over once.
    const std::vector<ActorMarker*> queue = std::move(sDespawnQueue);
    sDespawnQueue.clear();
    for (ActorMarker* marker : queue) {
        CustomObjectGame_Get()->removeActor(marker);
    }
}

// This group follows the slot alone and not an option, because bundle members can stand for checks
// of several kinds.
void BundleBehavior_Register(void) {
    if (MiscBehavior_RandomizedSlot()) {
        RandoListeners_Register(sListeners);
    } else {
        RandoListeners_Unregister(sListeners);
    }
}

void BundleBehavior_Unregister(void) {
    RandoListeners_Unregister(sListeners);
    sDespawnQueue.clear();
}
