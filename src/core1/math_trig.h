#pragma once
/* Angles in degrees: table-driven arcsine and arccosine, wrapping, differences and
 * the yaw of horizontal directions. A yaw of 0 looks along +z and 90 along +x.
 * The arcsine answers in steps of 0.009 degrees and never 0; callers rely on that
 * rounding. Game thread. */
#include "core1/vec3.h"

/* Builds the 10,001-entry sine table the arcsine searches; call once at boot. */
void math_asin_table_init(void);
/* Arcsine of |x| in degrees, 0.009 to 90; |x| of 65536/65535 or more wraps around.
 * Needs math_asin_table_init. */
float math_asin_deg(float x);
/* Arccosine in degrees from the 91-entry cosine table; an argument of exactly 0
 * gives 0. */
float math_acos_deg(float x);

/* Into [0, 360). */
float math_angle_wrap_360(float a);
/* a - b in (-180, 180]. */
float math_angle_diff(float a, float b);
/* Each component into [0, 360): non-negative ones lose their fraction. */
void vec3f_wrap_angles_360(Vec3f* v);
float math_sin_deg(float a);

/* Sine of the angle from (x1, z1) to (x2, z2); 0 when either has no length. */
float vec2f_sin_between(float x1, float z1, float x2, float z2);
/* Yaw of the direction (x, z) in [0, 360]. */
float vec2f_yaw(float x, float z);
float vec2f_yaw_between(float x1, float z1, float x2, float z2);
float vec3f_yaw_to(const Vec3f* a, const Vec3f* b);
/* Yaw from a to b; false with yaw 0 when they lie within 0.01 horizontally. */
bool vec3f_yaw_between(const Vec3f* a, const Vec3f* b, float* yaw);
/* Yaw of the direction (v.x, v.z); false with yaw 0 below 0.01 horizontal length. */
bool vec3f_yaw_of(const Vec3f* v, float* yaw);
/* Yaw of v and tilt->x = arcsine of its horizontal length; false with both 0 below
 * 0.01 horizontal length. Only tilt->x is written. */
bool vec3f_yaw_and_tilt(const Vec3f* v, float* yaw, Vec3f* tilt);
/* Pitch and yaw of the direction from point 1 to point 2; each 0 when the points
 * are within 0.01 (horizontally for the yaw). */
void vec3f_angles_between(float x1, float y1, float z1, float x2, float y2, float z2, float* pitch, float* yaw);
