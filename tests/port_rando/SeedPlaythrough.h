#pragma once
// A seed played forward as players would, for the cases that hold the logic against
// play: from the start area, on the fake game's picture and transformation costs, in
// every order a player can spend his pieces on the pictures and his tokens on the
// transformations.
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoSave.h"
#include "support/FakeGameServices.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// How a placement plays out over every order of spending: whether each final state (one
// in which nothing can be bought) has the goal reached and every hunt item (the secret
// items a seed shuffles) collected; the states passed through, one per set of purchases
// without double health; whether double health was among the purchases; and the
// purchases ("picture 3", "form 6"), in the order made, that lead to the first final
// state short of either.
struct Played {
    bool goal;
    bool huntDone;
    int32_t states;
    bool doubleHealth;
    std::vector<std::string> deadEnd;
};

// Each state the play passes through, before it collects what is in reach: the checks
// collected so far; the logic state holds what is reachable then and the run state is
// empty.
using PlayedState = std::function<void(const std::array<bool, kRandoCheckCount>& collected)>;

// Plays the placement from the start area with the fixed abilities and the loadout's
// abilities, whose molehills, left out of the seed, teach them again with the rest of
// their lessons. At each state every reachable check is collected until nothing more
// is, a level's reward only once its five wimbits are in hand, in the levels 1 to 10
// that have wimbits; the note doors open on the notes collected, shuffled or where they
// lie. Then each thing the player can buy leads to a state of its own: a world's picture
// whose podium is reached and whose cost the pieces in hand cover (it keeps its pieces
// and opens the world), the double-health picture whenever its cost is in hand (no rule
// places its podium), and a transformation whose cost the tokens in hand cover, sold once
// a region of the world of the shaman who sells it is reached. Double health is played
// only where the pieces collected with every picture and form bought pay every picture
// and the final door. A shuffled check hands out its placement only where play finds it.
// The game's counters, flags and abilities are the play's own, and so is the logic
// state; eachState is called at every state.
Played PlayPlacement(qztest::FakeGameServices& game, const std::vector<RandoCheckState>& placement,
                     const std::vector<int32_t>& loadout, const PlayedState& eachState = {});
