#pragma once
// The icon cascade of the air and health meters: each icon's offset starts at -64 and
// eases to 0 once the icon before it has nearly arrived, and the icons are drawn in
// zigzag order so that they settle alternately.
#include <stdint.h>

#define METER_START_OFFSET -64.0f

void meter_offsets_reset(float* offsets, int32_t count);
// One frame of the cascade from offsets[0] up (reverse: from offsets[count - 1] down).
void meter_cascade_step(float* offsets, int32_t count, bool reverse);
// The offset icon k of count is drawn with: the pairs (1, 2), (3, 4), ... swap; 0,
// and the last one when count is even, stay.
int32_t meter_zigzag(int32_t k, int32_t count);
