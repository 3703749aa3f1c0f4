#pragma once
// Walks the region table from start regions with the game state as it stands: the
// logic state (RandoLogicState.h) is cleared, the start regions marked reached, and the
// reached regions are evaluated in ascending id until a pass changes nothing. Within a
// region the exits come first (ascending target id), then the events (in stored
// order), then the locations (ascending check id), so a region's own locations see the
// events it has just granted. A region id the table lacks is reached but holds
// nothing; the table is not changed. Game thread, like the logic state.
#include <cstdint>
#include <span>

void RandoLogic_ReachFrom(std::span<const int32_t> startRegions);
