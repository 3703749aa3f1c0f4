#pragma once
/* Plinkets: the 100 puzzle pieces of the game file, ten per level (level L holds
 * pieces 10L - 9 to 10L), kept as piece bit arrays: the collected pieces (save
 * section 17) and those seen during the current visit (not saved). The port may
 * answer each query instead of the arrays ("OnIsPlinketScoreCollected",
 * "OnIsPlinketScoreSpawned") and the counts ("VanillaBehavior" 77). Piece numbers
 * outside 1..100 are collected by nobody; writes to them are logged and ignored.
 * Game thread only. */
#include "core2/state/piecebits.h"

#include <stdint.h>

#define PLINKET_COUNT 100
#define PLINKET_BYTES 13

/* Whether piece n is collected: the listener's answer when one handled the query,
 * else the stored bit. */
bool puzzlepiece_is_collected(int32_t n);
/* Whether piece n has been seen this visit or is collected; a listener of
 * "OnIsPlinketScoreSpawned" may answer instead. */
bool puzzlepiece_is_known(int32_t n);
void puzzlepiece_set(int32_t n, int32_t value);
/* Marks piece n as seen this visit (value not 0) or not. */
void puzzlepiece_visit_set(int32_t n, int32_t value);
/* Clears the collected and the seen pieces. */
void puzzlepiece_clear_all(void);
/* Clears the pieces seen this visit. */
void puzzlepiece_clear_visit(void);
/* Collected plinkets of level (levels 1 to 10 hold ten each; other levels none). */
int32_t puzzlepiece_level_count(int32_t level);
/* Collected plinkets of every level. */
int32_t puzzlepiece_total(void);
/* Save section 17: *size receives 13 and *data the live collected-piece bit array. */
void puzzlepiece_save_section(int32_t* size, uint8_t** data);
/* The live collected-piece bit array of 13 bytes. */
uint8_t* puzzlepiece_array_get(void);
