#pragma once
/* The game's controller reading: per-button held-frame counters of the four
 * controllers. Game thread. */
#include <stdint.h>

/* Frames START of controller has been held: 0 while released, 1 on the first. */
int32_t pad_start_frames(int32_t controller);
