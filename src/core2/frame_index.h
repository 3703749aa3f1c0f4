#pragma once
/* Frame records of the game's image sets. */
#include <stdint.h>

/* The record of frame n of an image set (width at byte 4, height at byte 6, pixels
 * from byte 8); null when the set has none. */
const void* frame_index_table_get(const void* imageSet, int32_t n);
