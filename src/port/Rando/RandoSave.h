#pragma once
// The randomizer's part of a save record as the save files carry it.
#include "core2/state/savedata.h"
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoOptions.h"

#include <cstdint>

// The randomizer flag values a record holds, one per flag id.
constexpr int32_t kRandoFlagWordCount = kRandoInfCount;

// One check's state (32 bytes in a save record). A record holds one per check id; the
// run state holds one per shuffled check of the file being played.
struct RandoCheckState {
    // The check's name in the check table: attached when the state is taken into the
    // run state, never saved.
    const char* name;
    // The check described, 0 in an unshuffled state.
    int32_t checkId;
    // The item placed there (RandoItemId).
    int32_t itemId;
    // The check whose unshuffled item this is, and that check's sub id.
    int32_t sourceCheckId;
    int32_t sourceSubId;
    // Takes part in the seed; collected; marked skipped by the player.
    bool shuffled;
    bool obtained;
    bool skipped;
    uint8_t spare[5];
};
static_assert(sizeof(RandoCheckState) == 32, "a check state takes 32 bytes of a save record");

// Copies the run state's check states into record, each at its check id, and the current
// slot's randomizer flags. Called by the save writer for a randomizer file.
void RandoSave_Pack(SaveBuffer* record);
// The name of a check id (0 to 1,207) and of an option id (0 to 8) in the
// randomizer's tables; the text lives as long as the program.
const char* RandoSave_CheckName(int32_t checkId);
const char* RandoSave_OptionName(int32_t optionId);
// The index (0 to 3) of the record the randomizer's file-load listeners took into
// play; -1 when none.
int16_t RandoSave_ActiveRecordIndex(void);
