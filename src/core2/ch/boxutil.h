#pragma once
/* Box utilities of the camera's clip planes and the map bounds. */
#include "core1/vec3.h"

#include <stdint.h>

/* The largest distance along direction from point to any of the eight corners of the
 * box a..b, at least 0, truncated. */
int32_t bounds_max_extent(const Vec3i* a, const Vec3i* b, const Vec3f* point, const Vec3f* direction);
/* Divides the six components by n, truncating toward zero and taking 1 more off
 * negative values (-1500 / 1000 is -2, -2000 / 1000 is -3, 1999 / 1000 is 1). */
void bounds_scale_down(Vec3i* a, Vec3i* b, int32_t n);
