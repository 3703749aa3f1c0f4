/*
 * Answers the questions the hook groups share and shuts all of them down together. Options and
 * single checks are read from the current slot's stored record, and a missing record reads as off
 * or not obtained. The per-level count walks the run state instead and goes by the level of each
 * item's source check.
 */
#include "port/Rando/MiscBehavior/MiscBehavior.h"
#include "port/Rando/MiscBehavior/MiscBehaviorInternal.h"

#include "core2/gc/section.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include "libquillon/bridge/eventbridge.h"

bool MiscBehavior_RandomizedSlot(void) {
    return Rando_IsRandomizedSlot();
}

bool MiscBehavior_OptionOn(int32_t option) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    return Rando_IsRandomizedSlot() && record != nullptr && RandoRecord_GetOption(*record, option).value != 0;
}

int32_t MiscBehavior_CurrentLevel(void) {
    return map_level_of(GameServices_Get()->currentMap());
}

bool MiscBehavior_StoredObtained(int32_t checkId) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    return record != nullptr && RandoRecord_GetCheck(*record, checkId).obtained;
}

void MiscBehavior_RaiseInfFlag(int32_t flag) {
    // Until the event has an id there is nothing to call, so the flag is set directly; otherwise
    // setting it is left to the event's listeners.
    if (PortEventIds::SetRandoInfFlag == EVENT_ID_NONE) {
        Rando_SetInfFlag(flag, 1);
        return;
    }
    RandoInfFlagArgs args = {};
    args.flag = flag;
    args.value = 1;
    EventSystemCallEvent(PortEventIds::SetRandoInfFlag, &args, __FILE__, __LINE__, PORT_EVENT_HERE);
}

// Both ends of the item range count, so passing one item twice counts just that item.
int32_t MiscBehavior_ObtainedInLevel(int32_t firstItem, int32_t lastItem, int32_t level) {
    int32_t count = 0;
    for (const RandoCheckState& state : Rando_RunState()) {
        if (state.obtained && state.itemId >= firstItem && state.itemId <= lastItem &&
            Rando_GetCheck(state.sourceCheckId).level == level) {
            count++;
        }
    }
    return count;
}

void MiscBehavior_UnregisterAll(void) {
    BundleBehavior_Unregister();
    PlinketBehavior_Unregister();
    WimbitBehavior_Unregister();
    MolehillBehavior_Unregister();
    NoteBehavior_Unregister();
    PropBehavior_Unregister();
    SecretItemBehavior_Unregister();
}
