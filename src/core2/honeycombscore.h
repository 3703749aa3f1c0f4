#pragma once
/* Collected bonus pieces: the 24 honeycomb pieces of the game file. */
#include <stdint.h>

/* Collected bonus pieces of every level. */
int32_t bonuspiece_total(void);
/* Save section 16: *size receives 3 and *data the live collected-piece bit array. */
void bonuspiece_save_section(int32_t* size, uint8_t** data);
