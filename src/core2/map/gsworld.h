#pragma once
/* The world: the current map, its entrance and the world state. */
#include <stdint.h>

/* The MapId being played (1 to 153; 0 before the first map). */
int32_t map_current_id(void);
