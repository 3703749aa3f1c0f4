#pragma once
/* Consumable retention: the consumable pick-ups of a game file (actors 73, 82, 297 and
 * 880, props 1408, 1745 and 1751) stay collected across visits while
 * "gEnhancements.Gameplay.ConsumableRetention" is on. Each pick-up is remembered by a
 * key of its map, its spawn position and its place in a bundle (member 0 for a prop or
 * a lone actor, member index + 1 in a bundle), in the entries of the active save
 * record. While retention applies, this module spawns the bundle members of these
 * kinds itself, so that it can tell them apart. The entries hold at most
 * RETENTION_CONSUMABLE_CAPACITY keys: later pick-ups are forgotten, with one warning
 * per run. Game thread. */
#include <stdint.h>

/* The key of a consumable of the current map: map | member << 8 | (x & 0xFFFF) << 16 |
 * (y & 0xFFFF) << 32 | (z & 0xFFFF) << 48. */
uint64_t ConsumableRetention_MakeKey(int32_t x, int32_t y, int32_t z, int32_t member);
/* True when an entry of the active record holds the key. */
bool ConsumableRetention_IsCollected(uint64_t key);
/* Appends the key, unless it is held already, the entries are full or there is no
 * record. */
void ConsumableRetention_SetCollected(uint64_t key);
