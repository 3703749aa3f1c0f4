#pragma once
/* Scalar helpers of the game: clamps, remaps, easing curves and countdown timers,
 * all single precision. Pure functions except the timers, which change the float
 * they are given. Game thread. */
#include <stdint.h>

/* Square root; a negative argument gives the standard library's NaN. */
float math_sqrtf(float x);
float math_fabsf(float x);
float math_fmaxf(float a, float b);
float math_fminf(float a, float b);
int32_t math_min_int(int32_t a, int32_t b);
float math_clamp(float a, float lo, float hi);
/* Between -b and b. */
float math_clamp_symmetric(float a, float b);
/* (a / b - trunc(a / b)) * b */
float math_fmod(float a, float b);
/* Fractional part of a / b. */
float math_frac_of_ratio(float a, float b);
/* sin(2 pi * fraction of a / b) */
float math_sin_cycle(float a, float b);
float math_lerp(float t, float from, float to);

/* Maps x from [x0, x1] onto [y0, y1]; y1 when x0 equals x1. */
float math_remap(float x, float x0, float x1, float y0, float y1);
/* The same, kept between y0 and y1. */
float math_remap_clamped(float x, float x0, float x1, float y0, float y1);
/* Clamped remap of |x|, negated for negative x. */
float math_remap_signed(float x, float x0, float x1, float y0, float y1);
typedef float (*EaseFunc)(float t);
/* Clamped remap through an easing curve over t in [0, 1]. */
float math_remap_eased(float x, float x0, float x1, float y0, float y1, EaseFunc ease);
float math_remap_sine_eased(float x, float x0, float x1, float y0, float y1);

float ease_sine_in_out(float t);
float ease_sine_in_out_twice(float t);
float ease_sine_out(float t);
/* 0 below a, 1 from b on, the smooth cubic between. */
float ease_smoothstep(float a, float b, float x);

/* Counts timer down by the frame time, stopping at 0. */
void timer_countdown_dt(float* timer);
/* Counts a running timer down by dt; true on the step that takes it to 0. */
bool timer_countdown_step(float* timer, float dt);
