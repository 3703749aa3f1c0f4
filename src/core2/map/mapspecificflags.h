#pragma once
/* The flag word of the current map (MapFlags): flag n is bit n of the word, n taken
 * modulo 32. Cleared when a map is loaded; saved per map with its prop states.
 * Writes that change a bit raise "OnGameFlagSet" (flag kind 3) when asked to. Game
 * thread only. */
#include <stdint.h>

bool flags_map_get(int32_t n);
uint32_t flags_map_word_get(void);
/* Replaces the word without raising. */
void flags_map_word_set(uint32_t word);
/* Clears the word without raising. */
void flags_map_clear(void);
/* Clears flag n without raising; answers the bit before. */
bool flags_map_clear_bit(int32_t n);
/* Raises only when raise is not 0 and the bit changed. */
void flags_map_write(int32_t n, int32_t value, int32_t raise);
void flags_map_set(int32_t n, int32_t value);
/* Bit i (modulo 32) of the answer is flag first + i; 0 when count is not positive. */
uint32_t flags_map_read_bits(int32_t first, int32_t count);
/* Writes each bit as flags_map_set does, so every changed bit raises its own event. */
void flags_map_write_bits(int32_t first, uint32_t value, int32_t count);
