#pragma once
// The finishing search: plays a placement forward from the start area in every order a
// player can spend what he holds (RandoPayments.h): pieces on the worlds' and the
// double-health pictures, tokens on the transformations, each bought whenever he can pay
// it or left unpaid. Play hands items out as the game does (a molehill teaches what it
// holds, shuffled or not; a level's wimbit reward comes only with its five wimbits in
// hand). Each state is played to its fixed point, every reachable check collected and
// the notes, pieces and tokens counted wherever they lie; a state from which nothing can
// be bought is final, and the placement is finishable when every final state has the
// goal in reach.
//
// Game thread, on a simulated game (RandoSimulatedGame.h) the search clears first and
// leaves as its last state found it; the logic state is the search's meanwhile.
#include "port/Rando/Logic/RandoPayments.h"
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
    // The states searched, one per set of purchases.
    int32_t states;
    // The purchases, in the order bought, that lead to the first final state found
    // without the goal; empty when finishable.
    std::vector<RandoPurchase> deadEnd;
};

// Searches every order of spending from a new file with the loadout applied, up to the
// first final state without the goal.
RandoPayingOrders Rando_SearchPayingOrders(RandoSimulatedGame& simulation, const RandoHandout& handout);
