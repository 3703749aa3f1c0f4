#pragma once
// Typed access to the randomizer's fields of a slot's save record: the file type,
// the seed id, the six randomizer flag values, one check state per check id and one
// stored value per option. Ids outside a field's range read as zero and write nothing.
#include "core2/state/savedata.h"
#include "port/Rando/RandoSave.h"
#include "port/Save/SaveRecordLayout.h"

#include <cstdint>

// An option's stored value with its name (16 bytes in a save record).
struct RandoOptionState {
    const char* name;
    int32_t value;
};

// The file type of a randomizer file.
constexpr int32_t kRandoFileType = SaveRecord::kFileTypeRando;

int32_t RandoRecord_GetFileType(const SaveBuffer& record);
void RandoRecord_SetFileType(SaveBuffer& record, int32_t fileType);
int32_t RandoRecord_GetSeedId(const SaveBuffer& record);
void RandoRecord_SetSeedId(SaveBuffer& record, int32_t seedId);
int32_t RandoRecord_GetFlag(const SaveBuffer& record, int32_t flag);
void RandoRecord_SetFlag(SaveBuffer& record, int32_t flag, int32_t value);
RandoCheckState RandoRecord_GetCheck(const SaveBuffer& record, int32_t checkId);
void RandoRecord_SetCheck(SaveBuffer& record, int32_t checkId, const RandoCheckState& state);
RandoOptionState RandoRecord_GetOption(const SaveBuffer& record, int32_t optionId);
void RandoRecord_SetOption(SaveBuffer& record, int32_t optionId, const RandoOptionState& state);
