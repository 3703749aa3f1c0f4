#pragma once
// The randomizer's part of a save record as the save files carry it.
#include "core2/state/savedata.h"

#include <cstdint>

constexpr int32_t kRandoCheckCount = 1208;
constexpr int32_t kRandoOptionCount = 9;
constexpr int32_t kRandoFlagWordCount = 6;

// One check's state as the randomizer keeps it (32 bytes in a save record).
struct RandoCheckState {
    // The check's name, set when the randomizer takes the states into play.
    const char* name;
    int32_t id;
    int32_t second;
    int32_t third;
    int32_t fourth;
    bool inPlay;
    bool secondFlag;
    bool thirdFlag;
    uint8_t spare[5];
};
static_assert(sizeof(RandoCheckState) == 32, "a check state takes 32 bytes of a save record");

// Copies the live check states and flag words into record.
void RandoSave_Pack(SaveBuffer* record);
// The name of a check id (0 to 1,207) and of an option id (0 to 8) in the
// randomizer's tables; the text lives as long as the program.
const char* RandoSave_CheckName(int32_t checkId);
const char* RandoSave_OptionName(int32_t optionId);
// The index (0 to 3) of the record the randomizer's file-load listeners took into
// play; outside 0 to 3 when none.
int16_t RandoSave_ActiveRecordIndex(void);
