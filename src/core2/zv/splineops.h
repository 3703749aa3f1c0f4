#pragma once
/* Measuring and travelling along a spline path (core2/ch/splinepath.h) in world
 * units: the point and heading at a parameter, arc lengths, advancing by a distance
 * (across the joint of a closed loop) and the parameter nearest to a point. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SplinePath SplinePath;

/* The parameter of the first control point equal to the last one: 1 for an open
 * path (and for a single point), below 1 for a closed loop. */
float path_spline_loop_param(const SplinePath* path);
/* The point of the path's curve at t kept to 0..1. */
void path_spline_point_clamped(const SplinePath* path, float t, Vec3f* out);
/* The length of the polyline through the curve points at a, a + step, ... and b; 0
 * when b - a is below 0.000001. */
float spline_arc_length(const float* points, float a, float b, int32_t n, float step);
/* Arc length in steps of 0.0001, and in k equal steps. */
float path_spline_length(const SplinePath* path, float a, float b);
float path_spline_length_steps(const SplinePath* path, float a, float b, int32_t k);
/* The parameter distance (signed) along the curve from t; loop as path_spline_loop_param. */
float spline_advance(const float* points, int32_t n, float t, float distance, float loop);
/* Advances by speed times the frame time; the _ended form sets wrapped when the
 * parameter went round a loop, the _fixed form moves speed / 30 per call. */
float path_spline_advance(const SplinePath* path, float t, float speed);
float path_spline_advance_ended(const SplinePath* path, float t, float speed, int32_t* wrapped);
float path_spline_advance_fixed(const SplinePath* path, float t, float speed, int32_t* wrapped);
/* The unit direction 5 units ahead of t and its angles (pitch, yaw, 0) in degrees. */
void path_spline_heading(const SplinePath* path, float t, Vec3f* direction, Vec3f* angles);
/* The sample of [max(0, a), min(1, b)] in steps nearest to point (the earlier on a tie). */
float spline_nearest_scan(const SplinePath* path, const Vec3f* point, float a, float b, float step);
/* The parameter of the curve point nearest to point. */
float path_spline_nearest(const SplinePath* path, const Vec3f* point);

#ifdef __cplusplus
}
#endif
