#pragma once
// The finishing search: plays a placement forward from the start area in every order a
// player can complete the pictures, as the game hands items out (a molehill teaches what
// it holds, shuffled or not; a level's wimbit reward comes only with its five wimbits in
// hand). Each state is played to its fixed point: every reachable check collected, the
// notes, pieces and tokens counted wherever they lie, and each transformation paid,
// cheapest first, once the tokens in hand cover it. From a state, every world whose
// podium is reached and whose cost the pieces in hand cover may be completed next; a
// completed picture keeps its pieces. A state from which no podium can be paid is final.
// Depth first over the orders, each set of completed pictures searched once (the state
// it leads to is the same whatever the order).
//
// Game thread, on a simulated game (RandoSimulatedGame.h) the search clears first and
// leaves as its last state found it; the logic state is the search's meanwhile.
#include "port/Rando/RandoCheck.h"

#include <array>
#include <cstdint>
#include <vector>

class RandoSimulatedGame;

// What play hands out at a check: an object (RandoFill's object ids), its sub id and
// the check the item comes from (the check itself for its own item).
struct RandoHandedItem {
    int32_t objectId;
    int32_t subId;
    int32_t sourceCheckId;
};
using RandoHandout = std::array<RandoHandedItem, kRandoCheckCount>;

struct RandoPayingOrders {
    // Every final state a player can reach has the goal in reach.
    bool finishable;
    // The states searched, one per set of completed pictures.
    int32_t states;
    // The pictures (0 to 8), in the order completed, that lead to the first final state
    // found without the goal; empty when finishable.
    std::vector<int32_t> deadEnd;
};

// Searches every order of completing the pictures from a new file with the loadout
// applied, up to the first final state without the goal.
RandoPayingOrders Rando_SearchPayingOrders(RandoSimulatedGame& simulation, const RandoHandout& handout);
