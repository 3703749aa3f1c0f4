#pragma once
/* The pending warp: a map change that shows a camera sequence and returns. */

/* Performs the pending warp. */
void warp_execute(void);
/* Forgets the pending warp. */
void warp_clear(void);
/* Records a warp to map and exit of kind (with two more values) and performs it
 * after delay seconds. */
#include <stdint.h>
void warp_request(float delay, int32_t map, int32_t exit, int32_t kind, int32_t c, int32_t d);
