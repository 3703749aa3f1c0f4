#pragma once
// The one walk of the region table. Rules read the game as it stands (GameServices.h)
// and the logic state (RandoLogicState.h) as the walk writes it, so an event or a
// reachable check found in a pass counts for every rule evaluated after it.
//
// Within a region the exits come first (ascending target id), then the events (in
// stored order), then the locations (ascending check id), so a region's own locations
// see the events it has just granted. A region id the table lacks is reached but holds
// nothing; the table is not changed. RC_UNKNOWN is no place and never reachable. Game
// thread, like the logic state.
#include <cstdint>
#include <span>

struct RandoLogicState;

// Evaluates region id once into logic; answers whether anything new was marked.
bool RandoLogic_EvaluateRegion(int32_t id, RandoLogicState& logic);
// Evaluates the reached regions in ascending id until a pass marks nothing new, going
// on from what logic already holds (nothing is cleared).
void RandoLogic_Walk(RandoLogicState& logic);
// Clears the logic state, marks the start regions reached and walks.
void RandoLogic_ReachFrom(std::span<const int32_t> startRegions);
