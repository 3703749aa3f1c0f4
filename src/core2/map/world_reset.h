#pragma once
/* World reset and the current level. */
#include <stdint.h>

/* The LevelId of the world being played (0 to 13; 0 is no level, 6 the hub). */
int32_t map_current_level(void);
