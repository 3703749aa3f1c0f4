/*
 * Scalar arithmetic that mostly keeps results within known bounds. The remaps carry a position
 * between x0 and x1 over to y0 and y1, and the clamped forms pass the result through keep_between;
 * the eased ones first send the 0 to 1 fraction through a curve. No state is kept here: a
 * countdown lives in the caller's float, which the timer functions lower and stop at 0.
 */
#include "core1/math_scalar.h"

#include "core1/math_internal.h"
#include "core2/state/frametime.h"

#include <math.h>

namespace {

constexpr float kPi = 3.141592654f;
constexpr float kHalfPi = 1.570796327f;
constexpr float kTwoPi = 6.283185308f;

} // namespace

float math_sqrtf(float x) {
    return sqrtf(x);
}

float math_fabsf(float x) {
    return fabsf(x);
}

float math_fmaxf(float a, float b) {
    return a > b ? a : b;
}

float math_fminf(float a, float b) {
    return a < b ? a : b;
}

int32_t math_min_int(int32_t a, int32_t b) {
    return a < b ? a : b;
}

float math_clamp(float a, float lo, float hi) {
    if (a < lo) {
        return lo;
    }
    if (a > hi) {
        return hi;
    }
    return a;
}

float math_clamp_symmetric(float a, float b) {
    if (a > b) {
        return b;
    }
    if (a < -b) {
        return -b;
    }
    return a;
}

float math_fmod(float a, float b) {
    float ratio = a / b;
    return (ratio - truncf(ratio)) * b;
}

float math_frac_of_ratio(float a, float b) {
    float ratio = a / b;
    return ratio - truncf(ratio);
}

float math_sin_cycle(float a, float b) {
    return sinf(math_frac_of_ratio(a, b) * kTwoPi);
}

float math_lerp(float t, float from, float to) {
    return from + (to - from) * t;
}

float math_remap(float x, float x0, float x1, float y0, float y1) {
    if (x0 == x1) {
        return y1;
    }
    return y0 + (x - x0) / (x1 - x0) * (y1 - y0);
}

float math_remap_clamped(float x, float x0, float x1, float y0, float y1) {
    // Limiting the output instead of x lets y0 exceed y1: x 15 from 0..10 onto 100..0 gives -50,
    // then 0.
    return keep_between(math_remap(x, x0, x1, y0, y1), y0, y1);
}

float math_remap_signed(float x, float x0, float x1, float y0, float y1) {
    if (x >= 0.0f) {
        return math_remap_clamped(x, x0, x1, y0, y1);
    }
    return -math_remap_clamped(-x, x0, x1, y0, y1);
}

float math_remap_eased(float x, float x0, float x1, float y0, float y1, EaseFunc ease) {
    // An empty input range counts as fully passed, so the curve still runs, with t = 1.
    float t = x0 == x1 ? 1.0f : math_clamp((x - x0) / (x1 - x0), 0.0f, 1.0f);
    return keep_between(y0 + (y1 - y0) * ease(t), y0, y1);
}

float math_remap_sine_eased(float x, float x0, float x1, float y0, float y1) {
    return math_remap_eased(x, x0, x1, y0, y1, ease_sine_in_out_twice);
}

float ease_sine_in_out(float t) {
    // The sine's rise from -90 to 90 degrees, lifted to 0..1: t 0.25 gives about 0.146 and t 0.5
    // gives 0.5.
    return (sinf(t * kPi - kHalfPi) + 1.0f) / 2.0f;
}

float ease_sine_in_out_twice(float t) {
    return ease_sine_in_out(ease_sine_in_out(t));
}

float ease_sine_out(float t) {
    return sinf(t * kHalfPi);
}

float ease_smoothstep(float a, float b, float x) {
    if (x < a) {
        return 0.0f;
    }
    if (x >= b) {
        return 1.0f;
    }
    // Ordinary numbers get here only with a <= x < b, so the divisor is positive; equal edges have
    // already returned.
    float t = (x - a) / (b - a);
    return t * t * (3.0f - 2.0f * t);
}

void timer_countdown_dt(float* timer) {
    *timer -= frametime_delta();
    if (*timer < 0.0f) {
        *timer = 0.0f;
    }
}

bool timer_countdown_step(float* timer, float dt) {
    // A timer already at 0 answers false, so its end is reported once: 0.05 stepped by 0.03 gives
    // false, true, false.
    if (*timer <= 0.0f) {
        return false;
    }
    *timer -= dt;
    if (*timer <= 0.0f) {
        *timer = 0.0f;
        return true;
    }
    return false;
}
