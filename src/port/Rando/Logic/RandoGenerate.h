#pragma once
// A seed's whole generation for the current slot: the pools from the shuffle options,
// the seeded shuffle, the placement by the logic mode, and the write-out into the run
// state and the slot's record. Game thread, inside the file-load event.
#include "core2/state/savedata.h"
#include "port/Rando/RandoState.h"

#include <string>
#include <vector>

namespace Rando::Logic {
// False when no placement was made (ten failed glitchless attempts, or no record);
// nothing is then written to the run state or the record.
bool GenerateShufflePool(SaveBuffer* record);
} // namespace Rando::Logic

// Why the last generation made no seed, in one line (a setting out of range, or what the
// last placement attempt lacked); empty after one that made a seed or had no record.
const std::string& Rando_GenerationFault(void);

// The no-logic placement: shuffles each non-empty pool once more from the clock.
void Rando_MergePoolsNoLogic(std::vector<RandoPoolEntry>& mainItems, std::vector<RandoPoolEntry>& molehillItems);
