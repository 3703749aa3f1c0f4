// The secret items: the randomizer carries them as items, so the game's own awards and
// delayed spawns of them are skipped and every one reads as not held.
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "core1/stopnjubb.h"
#include "core2/actor/actor.h"
#include "core2/actor/actor_record.h"
#include "port/Rando/CustomObjectGame.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoOptions.h"

namespace {

constexpr int32_t kHookAward = 45;
constexpr int32_t kHookDelayedSpawn = 46;
// Delayed spawns of other kinds keep the result they came with: 3507 is answered true, while 3508
// is not touched.
constexpr int32_t kCancelledKinds[] = { 3506, 3507, 3509 };
constexpr float kForcedHeight = 700.0f;

void OnBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kHookAward) {
        *args->result = true;
    } else if (args->behaviourId == kHookDelayedSpawn) {
        const int32_t kind = PortEnhancements_ExtraInt(args, 0);
        for (const int32_t cancelled : kCancelledKinds) {
            if (kind == cancelled) {
                *args->result = true;
            }
        }
    }
}

// The answer is the same for every query, so the item asked about is not read.
void OnItemState(void* event) {
    auto* query = static_cast<SecretItemQueryEvent*>(event);
    query->handled = true;
    query->result = 0;
}

RandoListener sListeners[] = {
    { &PortEventIds::VanillaBehavior, OnBehaviour, LISTENER_ID_NONE },
    { &PortEventIds::OnSnJItemState, OnItemState, LISTENER_ID_NONE },
};

} // namespace

// Called from the actor tick for 401, 579, 595 and 604. The first three are removed through their
// markers, while 604 stays and is only moved.
void SecretItem_OnTick(ActorRecord* actor) {
    if (!MiscBehavior_OptionOn(RO_SHUFFLE_STOP_N_JUBB)) {
        return;
    }
    if (actor_id_of(actor) == 604) {
        // The height is written again on every tick, which overrides any change of y made in
        // between; x and z are not touched.
        actor->position.y = kForcedHeight;
    } else {
        CustomObjectGame_Get()->removeActor(actor->marker);
    }
}

// The two listeners do not test the option themselves, so registration is their gate. Calling this
// again after the option was switched off takes them out.
void SecretItemBehavior_Register(void) {
    if (MiscBehavior_OptionOn(RO_SHUFFLE_STOP_N_JUBB)) {
        RandoListeners_Register(sListeners);
    } else {
        RandoListeners_Unregister(sListeners);
    }
}

void SecretItemBehavior_Unregister(void) {
    RandoListeners_Unregister(sListeners);
}
