#pragma once
// The plinkets play hands out for a level's wimbits: a level's reward comes once its
// five wimbits are in hand, wherever the seed put them and wherever the fifth is taken,
// in each of the levels 1 to 10 that have wimbits. Game thread, like the check table.
#include <cstdint>

constexpr int32_t kRandoWimbitsPerLevel = 5;
constexpr int32_t kRandoFirstWimbitLevel = 1;
constexpr int32_t kRandoLastWimbitLevel = 10;

// The reward check of level; RC_UNKNOWN for a level without wimbits or outside 1 to 10.
int32_t Rando_WimbitReward(int32_t level);
// Whether check is the reward of a level with wimbits.
bool Rando_IsWimbitReward(int32_t check);
