#pragma once
// A seed played forward as players would, for the cases that hold the logic against
// play: from the start area, on the fake game's picture and transformation costs, in
// every order a player can complete the pictures.
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoSave.h"
#include "support/FakeGameServices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// How a placement plays out over every order of completing the pictures: whether each
// final state (one in which no podium in reach can be paid) has the goal reached and
// every hunt item (the secret items a seed shuffles) collected; the states passed
// through, one per set of completed pictures; and the pictures (0 to 8), in the order
// completed, that lead to the first final state short of either.
struct Played {
    bool goal;
    bool huntDone;
    int32_t states;
    std::vector<int32_t> deadEnd;
};

// Each state the play passes through, before it collects what is in reach: the checks
// collected so far; the logic state holds what is reachable then and the run state is
// empty.
using PlayedState = std::function<void(const std::array<bool, kRandoCheckCount>& collected)>;

// Plays the placement from the start area with the fixed abilities and the loadout's
// abilities, whose molehills, left out of the seed, teach them again with the rest of
// their lessons. At each state every reachable check is collected until nothing more
// is, a level's reward only once its five wimbits are in hand, in the levels 1 to 10
// that have wimbits; shaman tokens, shuffled or where they lie, go to the shaman,
// cheapest form first, and the note doors open on the notes collected, shuffled or where
// they lie. Then each picture whose podium is reached and whose cost the pieces in hand
// cover is completed in turn, each leading to a state of its own; a completed picture
// keeps its pieces. A shuffled check hands out its placement only where play finds it.
// The game's counters, flags and abilities are the play's own, and so is the logic
// state; eachState is called at every state.
Played PlayPlacement(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement,
                     const std::vector<int32_t>& loadout, const PlayedState& eachState = {});
