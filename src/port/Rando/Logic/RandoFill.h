#pragma once
// The glitchless fill: places the shuffled items by playing the game forward under the
// logic tables' access rules. Whenever progress stalls on notes, plinkets, zorble
// tokens or abilities it draws the missing items from the pools, places them on checks
// already reachable and sets the counters, flags and abilities as if they had been
// collected. Notes and tokens outside the pools count as the player's once their checks
// are reachable, where they lie. Pieces and shaman tokens are spent as play spends them: a
// world opens once its picture is paid at the podium, a transformation is usable once its
// cost is paid (RandoPayments.h). The podiums are paid once the reach is settled, and the
// pieces placed for a step cover every podium then in view, whichever a player pays
// first. Once the goal event is set the hunt's secret items go to checks then in reach
// (an attempt with none left for one fails), the rest anywhere, and the finishing search
// plays the placement forward in every order a player can complete the pictures
// (RandoPayingOrders.h); an attempt with a final state short of the goal fails.
//
// Game thread: the fill plays on a simulated copy of the game (RandoSimulatedGame.h)
// and leaves the running game as it found it. Every random choice takes the fill
// generator's next output modulo the number of candidates, so a seed id and the same
// pools give the same placement.
#include "port/Rando/RandoState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Rando::Logic {
// One attempt. On success entry i of each item pool is the item placed at check i of
// its check list, and the loadout abilities' molehill checks and items have left the
// molehill lists (their molehills teach their own lessons, which the attempt counts as
// had from the start); false when progress stalled or the placement cannot be
// finished (Rando_FillFailure says why). The rules read the fill's counters meanwhile
// (RandoLogic_SetGeneratingSeed).
bool GenerateGlitchlessLogicPool(std::vector<int32_t>& mainChecks, std::vector<RandoPoolEntry>& mainItems,
                                 std::vector<int32_t>& molehillChecks, std::vector<RandoPoolEntry>& molehillItems);
} // namespace Rando::Logic

// The counts of the notes, plinkets and zorble tokens placed so far in an attempt (notes
// and tokens: with those outside the pools reachable where they lie), the plinkets paid
// at the podiums since and the tokens paid for transformations.
struct RandoFillCounters {
    int32_t notes;
    int32_t plinkets;
    int32_t tokens;
    int32_t plinketsSpent;
    int32_t tokensSpent;
};

// Stores the counts in the note, plinket and token counters of the services in use (the
// simulated game while the fill runs): plinkets and tokens as those in hand, placed less
// spent. A transformation's paid flag is set only by paying for it.
void Rando_ApplyCounters(const RandoFillCounters& counters);

// Why the last attempt that failed did, in one line: what the step it stalled at still
// lacked, the hunt item no check in reach was left for, or that its placement cannot be
// finished in play.
const std::string& Rando_FillFailure(void);

// Re-seeds the fill generator (default-seeded at start-up); the generator runs on
// across attempts.
void Rando_SeedFillGenerator(uint32_t seedId);

// Recomputes what is reachable from the current map (and from the start area while
// gRandoSettings.GeneratingSeed is on) into the logic state with the one region walk
// (RandoLogicReach.h); filled and in-pool flags stay.
void Rando_RefreshReachability(void);
