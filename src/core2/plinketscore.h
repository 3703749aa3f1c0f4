#pragma once
/* Collected plinkets: the 100 puzzle pieces of the game file. */
#include <stdint.h>

/* Collected plinkets of level (levels 1 to 10 hold ten each; other levels none). */
int32_t puzzlepiece_level_count(int32_t level);
/* Save section 17: *size receives 13 and *data the live collected-piece bit array. */
void puzzlepiece_save_section(int32_t* size, uint8_t** data);
