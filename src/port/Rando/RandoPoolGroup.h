#pragma once
// Which of a seed's two pools a check joins under a set of option values: the main
// pool, the molehill pool, or none (it keeps its own item). A generation and a spoiler
// file read back decide it the same way. Pure; any thread.
#include "port/Rando/RandoCheck.h"
#include "port/Rando/RandoOptions.h"

#include <array>
#include <cstdint>

enum class RandoPoolGroup { None, Main, Molehill };

// Option values by option id.
using RandoOptionValues = std::array<int32_t, kRandoOptionCount>;

// A shuffle option non-zero puts its kind in the main pool; molehills join their own
// pool with their option exactly 1; a kind without an option is always in the main pool.
// A check play does not find (RandoFoundInPlay.h) joins none, whatever its option;
// RC_UNKNOWN, the main pool's empty first entry, always joins the main pool.
RandoPoolGroup Rando_PoolGroupOf(const RandoCheck& check, const RandoOptionValues& options);
// The option values of the console variables, 0 where one is not set.
RandoOptionValues Rando_OptionValuesOfSettings(void);
