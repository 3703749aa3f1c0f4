/*
 * Holds the randomizer's state for the running game: the generation, the current slot and the run
 * state, a list of check states that is published again whenever it is cleared or restored here.
 * Slot queries go through the current slot number to its save record, so the slot has to be set
 * before the flag and file type functions find anything. An event listener lets flag changes
 * arrive as events and passes them to the same setter that direct callers use.
 */
#include "port/Rando/RandoState.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Rando/RandoItems.h"
#include "port/Rando/RandoPublished.h"
#include "port/Rando/RandoRecord.h"
#include "port/Romhack/GameConfig.h"

#include "libquillon/bridge/eventbridge.h"

#include <iterator>

namespace {

// The first-time texts, cutscenes and tutorial prompts of a fresh game, already seen:
// the texts of the first pick-ups, the first meetings, the lair's instructions and the
// skipped tutorial.
constexpr int32_t kStartFlags[] = {
    3,   4,   5,   6,   7,   8,   9,   10,  11,  12,  13,  14,  15,  16,  17,  18,  20,  22,
    23,  27,  29,  85,  86,  87,  88,  89,  90,  91,  130, 131, 132, 134, 136, 143, 150, 151,
    152, 153, 167, 168, 171, 172, 186, 189, 193, 219, 220, 221, 222, 223, 224, 243,
};
// Stops the build when an entry is added or dropped without the count being changed too.
static_assert(std::size(kStartFlags) == 52);

RandoGeneration sGeneration {};
// Negative means no slot is chosen; the record lookup then answers null.
int16_t sCurrentSlot = -1;
std::vector<RandoCheckState> sRunState;
ListenerID sInfFlagListener = LISTENER_ID_NONE;

void OnSetInfFlag(void* event) {
    const auto* args = static_cast<const RandoInfFlagArgs*>(event);
    Rando_SetInfFlag(args->flag, args->value);
}

} // namespace

RandoGeneration& Rando_Generation(void) {
    return sGeneration;
}

int16_t Rando_GetCurrentSlot(void) {
    return sCurrentSlot;
}

void Rando_SetCurrentSlot(int16_t slot) {
    sCurrentSlot = slot;
}

SaveBuffer* Rando_CurrentSlotRecord(void) {
    return sCurrentSlot >= 0 ? GameServices_Get()->saveRecord(sCurrentSlot) : nullptr;
}

// False while a romhack is active, whatever the record's file type says, which also makes
// Rando_SetInfFlag do nothing.
bool Rando_IsRandomizedSlot(void) {
    if (GameConfig_IsRomhackActive()) {
        return false;
    }
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    return record != nullptr && RandoRecord_GetFileType(*record) == kRandoFileType;
}

// Hands out the list itself. Changes made through the reference are not published until
// Rando_PublishRunState is called.
std::vector<RandoCheckState>& Rando_RunState(void) {
    return sRunState;
}

void Rando_ClearRunState(void) {
    sRunState.clear();
    Rando_PublishRunState();
}

// Gives each check its own item. The entry at index 40, for example, gets source check 40 but
// check id RC_UNKNOWN, which marks it as unshuffled. Options take their current settings, and the
// flag words go to 0. The record must not be null.
void Rando_ResetSlotRecord(SaveBuffer* record) {
    for (const RandoCheck& check : Rando_CheckTable()) {
        RandoCheckState state {};
        state.name = check.name;
        state.checkId = RC_UNKNOWN;
        state.itemId = Rando_GetItemForObject(check.objectId);
        state.sourceCheckId = check.id;
        state.sourceSubId = check.subId;
        RandoRecord_SetCheck(*record, check.id, state);
    }
    for (const RandoOption& option : Rando_OptionTable()) {
        RandoOptionState state {};
        state.name = option.name;
        state.value = Rando_GetOptionCVar(option.id);
        RandoRecord_SetOption(*record, option.id, state);
    }
    for (int32_t flag = 0; flag < kRandoFlagWordCount; flag++) {
        RandoRecord_SetFlag(*record, flag, 0);
    }
}

void Rando_RestoreRunState(const SaveBuffer* record) {
    sRunState.clear();
    for (int32_t id = 0; id < kRandoCheckCount; id++) {
        RandoCheckState state = RandoRecord_GetCheck(*record, id);
        // Only shuffled checks enter the run state, in id order, so an index into the list is not
        // a check id. The name comes from the check table, not from the record.
        if (state.shuffled) {
            state.name = Rando_GetCheck(id).name;
            sRunState.push_back(state);
        }
    }
    Rando_PublishRunState();
}

std::span<const int32_t> Rando_StartFlags(void) {
    return kStartFlags;
}

void Rando_SetStartFlags(void) {
    for (const int32_t flag : kStartFlags) {
        GameServices_Get()->flagSet(GAME_FLAG_PROGRESS, flag, 1);
    }
}

// Answers 0 when there is no current record, the same as for a flag that was never set.
int32_t Rando_GetInfFlag(int32_t flag) {
    const SaveBuffer* record = Rando_CurrentSlotRecord();
    return record != nullptr ? RandoRecord_GetFlag(*record, flag) : 0;
}

void Rando_SetInfFlag(int32_t flag, int32_t value) {
    // The slot test also ensures that the record dereferenced below is not null.
    if (flag < 0 || flag >= kRandoFlagWordCount || !Rando_IsRandomizedSlot()) {
        return;
    }
    RandoRecord_SetFlag(*Rando_CurrentSlotRecord(), flag, value);
}

void Rando_RegisterInfFlagListener(void) {
    // Dropping an earlier registration first keeps repeated calls from handling one event twice.
    Rando_UnregisterInfFlagListener();
    if (PortEventIds::SetRandoInfFlag != EVENT_ID_NONE) {
        sInfFlagListener = EventSystemRegisterListener(PortEventIds::SetRandoInfFlag, OnSetInfFlag,
                                                       EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
    }
}

void Rando_UnregisterInfFlagListener(void) {
    if (sInfFlagListener != LISTENER_ID_NONE) {
        EventSystemUnregisterListener(PortEventIds::SetRandoInfFlag, sInfFlagListener);
        // Forgetting the id makes a second call do nothing.
        sInfFlagListener = LISTENER_ID_NONE;
    }
}
