#pragma once
// Seed texts, seed ids and the seeded shuffle of a pool. A manual seed text always
// gives the same seed id and the same shuffle; without one the clock decides. Game
// thread (the current seed id is process-wide, RandoState.h).
#include "port/Rando/RandoState.h"

#include <cstdint>
#include <string>
#include <vector>

// The seed text of a clock reading in milliseconds since 1970: its low 32 bits as a
// signed number, widened to 64 bits and written as an unsigned decimal.
std::string Rando_ClockSeedText(int64_t milliseconds);
// The seed text is text when manual input is on and text is not empty, else the
// clock's; answers its hash (port_fnv1a32String, GameShims.h), read unsigned.
uint32_t Rando_MakeSeedText(const std::string& text);

// Shuffles pool in place with a fresh generator seeded by seedId: for i from 1 up,
// entry i swaps with an unbiased draw j of 0 to i.
void Rando_ShuffleWithSeedId(uint32_t seedId, std::vector<RandoPoolEntry>& pool);
// Shuffles pool in place with a generator seeded by the seed id of text and stores that
// id as the current seed id (also for a pool too short to draw from).
void Rando_ShufflePool(const std::string& text, std::vector<RandoPoolEntry>& pool);

// The clock the seed texts read, milliseconds since 1970; null puts the system clock
// back. For tests and tools.
void Rando_UseSeedClock(int64_t (*clock)(void));
