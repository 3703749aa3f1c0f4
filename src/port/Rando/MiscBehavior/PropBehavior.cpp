// Notes loaded as static props from map data, and the three level collectibles that
// follow their level flags.
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "core1/vec3.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "core2/ch/plinket.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/CustomObjectGame.h"
#include "port/Rando/CustomObjectRun.h"
#include "port/Rando/ObjectBehavior/ObjectBehavior.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoOptions.h"

namespace {

constexpr int32_t kHookStaticProp = 40;
// These are the low ten bits of animWord, the only part LevelFlag_OnTick rewrites. The higher bits
// pass through unchanged.
constexpr uint32_t kSelectorMask = 0x3FFu;
constexpr int32_t kTimerItem = 0;

// The timed plinkets' props: the map flag that ends the challenge, the check whose
// object then appears elsewhere, and the game's values for that plinket's appearance.
struct TimedPiece {
    int32_t actorId;
    int32_t mapFlag;
    int32_t check;
    int32_t expire[6];
};
constexpr TimedPiece kTimedPieces[] = {
    { 334, 3, 4, { 4, 3, 13, 5, 2, 174 } },
    { 507, 12, 8, { 13, 12, 30, 9, 11, 175 } },
};

struct LevelFlagActor {
    int32_t actorId;
    int32_t levelFlag;
};
constexpr LevelFlagActor kDroppedActors[] = { { 493, 17 }, { 495, 18 }, { 497, 19 } };
// The rows use the same level flags as kDroppedActors, so one flag drives two actors: flag 17
// removes 493 and sets the selector of 826 to 0.
constexpr LevelFlagActor kSelectorActors[] = { { 826, 17 }, { 827, 18 }, { 828, 19 } };

// Answers hook 40 for a static prop. With the option off or no position passed, the result keeps
// the value it came with. Otherwise it is true after a custom object has been spawned at the
// prop's place, and false when there is nothing to spawn.
void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId != kHookStaticProp || !MiscBehavior_OptionOn(RO_SHUFFLE_MUSIC_NOTES)) {
        return;
    }
    const auto* at = static_cast<const Vec3i*>(PortEnhancements_ExtraPointer(args, 0));
    if (at == nullptr) {
        return;
    }
    const int32_t check = ObjectBehavior_CheckAtPosition(at->x, at->y, at->z);
    // Both tests are needed: a place can belong to a check that has no custom object entry.
    if (check == RC_UNKNOWN || CustomObject_Entry(check, true) == nullptr) {
        *args->result = false;
        return;
    }
    CustomObject_SpawnForCheck(check, at->x, at->y, at->z, true, nullptr);
    *args->result = true;
}

RandoListener sListeners[] = {
    { &PortEventIds::VanillaBehavior, OnBehaviour, LISTENER_ID_NONE },
};

} // namespace

// Runs on every tick of actors 334 and 507 and acts once the actor's map flag is set. For example,
// 334 with map flag 3 set expires the object of check 4 with the values 4, 3, 13, 5, 2 and 174.
void Prop_OnTick(ActorRecord* actor) {
    const GameServices* game = GameServices_Get();
    // Nothing expires while item 0 is still nonzero, even if the map flag is already set.
    if (!MiscBehavior_OptionOn(RO_SHUFFLE_PLINKETS) || game->itemGet(kTimerItem) != 0) {
        return;
    }
    const int32_t id = actor_id_of(actor);
    const TimedPiece* piece = nullptr;
    for (const TimedPiece& row : kTimedPieces) {
        if (row.actorId == id && game->flagGet(GAME_FLAG_MAP, row.mapFlag) != 0) {
            piece = &row;
        }
    }
    if (piece == nullptr || MiscBehavior_StoredObtained(piece->check)) {
        return;
    }
    ActorRecord* object = Rando_FindActorForCheck(piece->check);
    // Without an object the pending entry stays, so a later tick can try again.
    if (object == nullptr) {
        return;
    }
    object->marker->slotWord &= ~MARKER_COLLIDABLE;
    plinket_timed_expire(object, piece->expire[0], piece->expire[1], piece->expire[2], piece->expire[3],
                         piece->expire[4], piece->expire[5]);
    CustomObject_RemovePending(piece->check);
}

void LevelFlag_OnTick(ActorRecord* actor) {
    if (!MiscBehavior_OptionOn(RO_SHUFFLE_PLINKETS)) {
        return;
    }
    const int32_t id = actor_id_of(actor);
    const GameServices* game = GameServices_Get();
    for (const LevelFlagActor& row : kDroppedActors) {
        if (row.actorId == id && game->flagGet(GAME_FLAG_LEVEL, row.levelFlag) != 0) {
            // The actor is gone from here on, so the function must return before the second loop
            // reads its animWord.
            CustomObjectGame_Get()->removeActor(actor->marker);
            return;
        }
    }
    for (const LevelFlagActor& row : kSelectorActors) {
        // A selector of 0 is left alone, so once the flag has turned it to 0 this handler does not
        // raise it again. A selector of 5 becomes 1 while the flag is clear and 0 when it is set.
        if (row.actorId == id && (actor->animWord & kSelectorMask) != 0) {
            const uint32_t selector = game->flagGet(GAME_FLAG_LEVEL, row.levelFlag) != 0 ? 0u : 1u;
            actor->animWord = (actor->animWord & ~kSelectorMask) | selector;
        }
    }
}

// The option is not tested here. OnBehaviour reads it on each event, so a change takes effect
// without registering again.
void PropBehavior_Register(void) {
    RandoListeners_Register(sListeners);
}

void PropBehavior_Unregister(void) {
    RandoListeners_Unregister(sListeners);
}
