#pragma once
/* Conversions shared by the game's math files. */
#include <stdint.h>

/* Degrees to radians with pi taken as 3.141592654, single precision. */
static inline float math_deg_to_rad(float degrees) {
    return degrees * (3.141592654f / 180.0f);
}

/* Truncation toward zero; values beyond the 32-bit range saturate and NaN gives 0. */
static inline int32_t math_trunc_i32(float x) {
    if (!(x > -2147483648.0f)) {
        return x != x ? 0 : INT32_MIN;
    }
    if (!(x < 2147483648.0f)) {
        return INT32_MAX;
    }
    return (int32_t)x;
}

/* v kept between the smaller and the larger of bound0 and bound1. */
static inline float keep_between(float v, float bound0, float bound1) {
    float lo = bound0 < bound1 ? bound0 : bound1;
    float hi = bound0 < bound1 ? bound1 : bound0;
    return v < lo ? lo : (v > hi ? hi : v);
}
