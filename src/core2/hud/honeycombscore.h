#pragma once
/* Bonus pieces: the 24 honeycomb pieces of the game file, kept as a piece bit array
 * (save section 16). Levels 1 to 5 hold pieces 2L - 1 and 2L, levels 7 to 10 pieces
 * 2L - 3 and 2L - 2, level 11 pieces 19 to 24; other levels none. The port may
 * answer each query instead of the array ("OnIsHoneycombScoreCollected") and the
 * counts ("VanillaBehavior" 78). Piece numbers outside 1..24 are collected by
 * nobody and ignored by writes. Game thread only. */
#include "core2/state/piecebits.h"

#include <stdint.h>

#define BONUSPIECE_COUNT 24
#define BONUSPIECE_BYTES 3

/* Whether piece n is collected: the listener's answer when one handled the query,
 * else the stored bit. */
bool bonuspiece_is_collected(int32_t n);
void bonuspiece_set(int32_t n, int32_t value);
void bonuspiece_clear_all(void);
/* Collected bonus pieces of level. */
int32_t bonuspiece_level_count(int32_t level);
/* Collected bonus pieces of every level. */
int32_t bonuspiece_total(void);
/* Save section 16: *size receives 3 and *data the live collected-piece bit array. */
void bonuspiece_save_section(int32_t* size, uint8_t** data);
/* The live collected-piece bit array of 3 bytes. */
uint8_t* bonuspiece_array_get(void);
