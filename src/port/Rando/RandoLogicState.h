#pragma once
// What the glitchless fill knows while it simulates the game: which regions are reached,
// which events are set, and which checks are reachable, filled and in the pool. The
// access rules of the logic tables read it. Game thread only; the main thread reads the
// published copy (RandoPublished.h).
#include "port/Rando/RandoCheck.h"

#include <array>
#include <cstdint>

constexpr int32_t kRandoRegionCount = 126;
constexpr int32_t kRandoEventCount = 69;

struct RandoRegionState {
    const char* name;
    bool reached;
};

struct RandoEventState {
    const char* name;
    bool set;
};

struct RandoCheckLogicState {
    const char* name;
    bool reachable;
    bool filled;
    bool inPool;
};

struct RandoLogicState {
    std::array<RandoRegionState, kRandoRegionCount> regions;
    std::array<RandoEventState, kRandoEventCount> events;
    std::array<RandoCheckLogicState, kRandoCheckCount> checks;
};

RandoLogicState& Rando_LogicState(void);
// Clears every flag and names each check after its table row (the start of every fill
// attempt); region names stay as the region table attached them.
void Rando_ResetLogicState(void);
