#pragma once
// A seed played forward as a player would, for the cases that hold the logic against
// play: from the start area, on the fake game's picture and transformation costs.
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoSave.h"
#include "support/FakeGameServices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

// How a played placement ends: whether the goal was reached and every hunt item (the
// secret items a seed shuffles) collected.
struct Played {
    bool goal;
    bool huntDone;
};

// Each state the play passes through, before it collects what is in reach: the checks
// collected so far; the logic state holds what is reachable then and the run state is
// empty.
using PlayedState = std::function<void(const std::array<bool, kRandoCheckCount>& collected)>;

// Plays the placement from the start area with the fixed abilities and the loadout's
// abilities, whose molehills, left out of the seed, teach them again with the rest of
// their lessons: every reachable check is collected until nothing more is, a level's
// reward only once its five wimbits are in hand, in levels 1 to 9, pieces go onto the
// pictures they open, shaman tokens, shuffled or where they lie, to the shaman, and the
// note doors open on the notes collected, shuffled or where they lie. A shuffled check
// hands out its placement only where play finds it. The game's counters, flags and
// abilities are the play's own, and so is the logic state; eachState is called at
// every state.
Played PlayPlacement(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement,
                     const std::vector<int32_t>& loadout, const PlayedState& eachState = {});
