#pragma once
/* Rotation quaternions (x, y, z, w), w last, as skeletal animation and a few actors
 * keep them, and their matrices in the matrix stack's convention (a point p is
 * rotated as p x M; only the upper 3 by 3 block is read or written). Angles are
 * degrees. Every output may be one of the inputs. No failure: a zero quaternion
 * converts to the identity. Game thread (the Euler forms use the matrix stack). */
#include "core1/vec3.h"
#include "yarro/Gfx.h"

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

void quat_copy(float out[4], const float q[4]);
/* The Hamilton product p x q. */
void quat_multiply(float out[4], const float p[4], const float q[4]);
/* Writes the rotation into the upper 3 by 3 of out, scaled by 2 / |q|^2 (2 for the
 * zero quaternion, which gives the identity); the other cells are left as they are. */
void quat_to_matrix(const float q[4], MtxF* out);
/* The quaternion of the rotation in the upper 3 by 3 of matrix. */
void quat_from_matrix(float out[4], const MtxF* matrix);
/* Resets the matrix stack and rotates it about y, then x, then z (by angles->y, ->x,
 * ->z), and converts the result; the stack keeps that rotation. */
void quat_from_euler_xzy(float out[4], const Vec3f* angles);
/* The same in the order z, y, x. */
void quat_from_euler_zyx(float out[4], const Vec3f* angles);
/* Spherical interpolation from p (t = 0) to q (t = 1) taking q as it is; the angle
 * comes from the game's table arccosine. */
void quat_slerp(float out[4], const float p[4], const float q[4], float t);
/* The same along the shorter arc: -q is used when it lies nearer to p. */
void quat_slerp_shortest(float out[4], const float p[4], const float q[4], float t);
/* Exactly (0, 0, 0, 1). */
bool quat_is_identity(const float q[4]);
/* Within 0.01 of (0, 0, 0, +-1) in x, y and z, and 0.99 < |w| < 1.01. */
bool quat_is_near_identity(const float q[4]);

#ifdef __cplusplus
}
#endif
