// The randomizer's side of the save files: the run state packed into a record being
// written, and the names its checks and options are saved under.
#include "port/Rando/RandoSave.h"

#include "port/Rando/RandoRecord.h"
#include "port/Rando/RandoState.h"

#include <spdlog/spdlog.h>

void RandoSave_Pack(SaveBuffer* record) {
    for (const RandoCheckState& state : Rando_RunState()) {
        if (state.checkId < 0 || state.checkId >= kRandoCheckCount) {
            SPDLOG_WARN("[Rando] Not saving the state of check {}: no such check", state.checkId);
            continue;
        }
        RandoRecord_SetCheck(*record, state.checkId, state);
    }
    const SaveBuffer* current = Rando_CurrentSlotRecord();
    if (current != nullptr && current != record) {
        for (int32_t flag = 0; flag < kRandoFlagWordCount; flag++) {
            RandoRecord_SetFlag(*record, flag, RandoRecord_GetFlag(*current, flag));
        }
    }
}

const char* RandoSave_CheckName(int32_t checkId) {
    return Rando_GetCheck(checkId).name;
}

const char* RandoSave_OptionName(int32_t optionId) {
    return Rando_GetOption(optionId).name;
}

int16_t RandoSave_ActiveRecordIndex(void) {
    return Rando_GetCurrentSlot();
}
