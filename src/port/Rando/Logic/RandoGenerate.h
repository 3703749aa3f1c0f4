#pragma once
// A seed's whole generation for the current slot: the pools from the shuffle options,
// the seeded shuffle, the placement by the logic mode, and the write-out into the run
// state and the slot's record. Game thread, inside the file-load event.
#include "core2/state/savedata.h"
#include "port/Rando/RandoState.h"

#include <vector>

namespace Rando::Logic {
// False when no placement was made (ten failed glitchless attempts, or no record);
// nothing is then written to the run state or the record.
bool GenerateShufflePool(SaveBuffer* record);
} // namespace Rando::Logic

// The no-logic placement: shuffles each non-empty pool once more from the clock.
void Rando_MergePoolsNoLogic(std::vector<RandoPoolEntry>& mainItems, std::vector<RandoPoolEntry>& molehillItems);
