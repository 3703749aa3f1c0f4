#pragma once
/* The pending warp: a map change that shows a camera sequence and returns. */

/* Performs the pending warp. */
void warp_execute(void);
/* Forgets the pending warp. */
void warp_clear(void);
