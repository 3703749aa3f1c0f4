// Wimbits and notes on map entry: the counters the level keeps follow the items
// obtained whose source lies in the entered level; the game's own wimbit book-keeping
// is left to the item effects.
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "port/Enhancements/GameServices.h"
#include "port/Rando/CustomObject.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoListeners.h"
#include "port/Rando/RandoOptions.h"
#include "port/Rando/RandoState.h"

namespace {

constexpr int32_t kHookWimbitCounted = 47;
constexpr int32_t kHookWimbitMusicLock = 48;
constexpr int32_t kWimbitMaskCounter = 18;
constexpr int32_t kNoteCounter = 12;

// An item counts for the level of the check it came from, whatever level the player stands in. The
// bits are added to the mask already held, so entering a level twice changes nothing, and no bit
// is cleared here.
void OnWimbitLevel(void* event) {
    const int32_t level = static_cast<SetPlinketListArgs*>(event)->level;
    const GameServices* game = GameServices_Get();
    for (const RandoCheckState& state : Rando_RunState()) {
        if (!state.obtained || state.itemId < RI_WIMBIT_BLUE || state.itemId > RI_WIMBIT_YELLOW ||
            Rando_GetCheck(state.sourceCheckId).level != level) {
            continue;
        }
        const int32_t kind = Rando_GetWimbitMarkerKind(Rando_GetItem(state.itemId).objectId);
        // The marker kind is shifted by 6 and wrapped to a bit of a 32-bit mask: kind 26 gives 32
        // % 32 = bit 0, kind 27 gives bit 1.
        const int32_t bit = (kind + 6) % 32;
        game->itemSet(kWimbitMaskCounter, game->itemGet(kWimbitMaskCounter) | (1 << bit));
    }
}

// Both hooks get the same answer, with no look at which wimbit is meant.
void OnWimbitBehaviour(void* event) {
    auto* args = static_cast<VanillaBehaviorArgs*>(event);
    if (args->behaviourId == kHookWimbitCounted || args->behaviourId == kHookWimbitMusicLock) {
        *args->result = true;
    }
}

void OnNoteLevel(void* event) {
    const int32_t level = static_cast<SetPlinketListArgs*>(event)->level;
    // The count is worked out afresh from the run and written over the counter, so notes held from
    // another level do not carry over and entering again does not double it.
    const int32_t count = MiscBehavior_ObtainedInLevel(RI_MUSIC_NOTE, RI_MUSIC_NOTE, level);
    GameServices_Get()->itemSet(kNoteCounter, count);
}

RandoListener sWimbit[] = {
    { &PortEventIds::OnSetPlinketList, OnWimbitLevel, LISTENER_ID_NONE },
    { &PortEventIds::VanillaBehavior, OnWimbitBehaviour, LISTENER_ID_NONE },
};
RandoListener sNote[] = {
    { &PortEventIds::OnSetPlinketList, OnNoteLevel, LISTENER_ID_NONE },
};

} // namespace

// The option is read when registering, so a change of slot or option takes effect only once this
// is called again.
void WimbitBehavior_Register(void) {
    if (MiscBehavior_OptionOn(RO_SHUFFLE_WIMBITS)) {
        RandoListeners_Register(sWimbit);
    } else {
        RandoListeners_Unregister(sWimbit);
    }
}

void WimbitBehavior_Unregister(void) {
    RandoListeners_Unregister(sWimbit);
}

void NoteBehavior_Register(void) {
    if (MiscBehavior_OptionOn(RO_SHUFFLE_MUSIC_NOTES)) {
        RandoListeners_Register(sNote);
    } else {
        RandoListeners_Unregister(sNote);
    }
}

void NoteBehavior_Unregister(void) {
    RandoListeners_Unregister(sNote);
}
