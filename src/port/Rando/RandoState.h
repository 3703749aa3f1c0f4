#pragma once
// The randomizer's process-wide state: what a generation takes and makes (the seed id,
// the pool vectors), the run state of the file being played, the current slot, and
// the operations on a slot's save record (reset, restore into the run state, the
// randomizer flags) and the start flags of a new randomizer file.
//
// Game thread only: generation, file load and the behaviours write it there. The main
// thread reads the copies RandoPublished.h publishes instead.
#include "core2/state/savedata.h"
#include "port/Rando/RandoSave.h"

#include <cstdint>
#include <span>
#include <vector>

// The unshuffled item of a source check: its id, sub id and object id.
struct RandoPoolEntry {
    int32_t sourceCheckId;
    int32_t sourceSubId;
    int32_t objectId;
};

// A generation's inputs and outputs, overwritten by every generation. Entry i of an
// item pool is the item placed at check i of the matching check list.
struct RandoGeneration {
    // The hash of the seed text; seeds the fill and is stored in the slot record.
    uint32_t seedId;
    std::vector<int32_t> mainChecks;
    std::vector<RandoPoolEntry> mainItems;
    std::vector<int32_t> molehillChecks;
    std::vector<RandoPoolEntry> molehillItems;
};

RandoGeneration& Rando_Generation(void);

// The record index (0 to 3) of the file in play, -1 when none (the start). Written only
// by the file-load listeners.
int16_t Rando_GetCurrentSlot(void);
void Rando_SetCurrentSlot(int16_t slot);
// The current slot's save record; null when no file is in play.
SaveBuffer* Rando_CurrentSlotRecord(void);
// A randomized slot: no romhack active, a file in play, and its file type 1.
bool Rando_IsRandomizedSlot(void);

// One state per shuffled check of the file in play, in the order the generation, the
// spoiler reader or the restore produced them.
std::vector<RandoCheckState>& Rando_RunState(void);
// Empties the run state (every file load and game load) and publishes it.
void Rando_ClearRunState(void);

// Stores every check's unshuffled state in record ({name, 0, its own item, its own id,
// its sub id, not shuffled, not obtained, not skipped}), every option's name with its
// console variable's value, and 0 in the six randomizer flags.
void Rando_ResetSlotRecord(SaveBuffer* record);
// Makes the run state the record's shuffled states in check id order, with the table's
// names attached, and publishes it.
void Rando_RestoreRunState(const SaveBuffer* record);

// The progress flags a new randomizer file starts with, in the order they are set.
std::span<const int32_t> Rando_StartFlags(void);
// Sets each start flag in list order through the game (one flag event per change).
void Rando_SetStartFlags(void);

// The current slot's randomizer flag (0 to 5); 0 with no file in play.
int32_t Rando_GetInfFlag(int32_t flag);
// Stores value in the current slot's flag when the slot is randomized and the flag id
// is 0 to 5; changes nothing otherwise.
void Rando_SetInfFlag(int32_t flag, int32_t value);
// Listens to "SetRandoInfFlag" (priority 1), replacing an earlier registration; the
// world-state hooks register it with theirs.
void Rando_RegisterInfFlagListener(void);
void Rando_UnregisterInfFlagListener(void);
