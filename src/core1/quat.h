#pragma once
/* Rotation quaternions (x, y, z, w) in the form the animation code keeps them, and
 * their matrices in the matrix stack's convention: a point p is rotated as p x M.
 * Angles are degrees. Pure functions; game thread. */
#include "core1/vec3.h"
#include "yarro/Gfx.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The rotation built on an identity matrix by rotating about z by angles->z, then
 * about y, then about x (the x rotation acts first on a point). */
void quat_from_euler_zyx(float out[4], const Vec3f* angles);
/* The same in the other order: about x, then z, then y. */
void quat_from_euler_xzy(float out[4], const Vec3f* angles);
void quat_copy(float out[4], const float q[4]);
/* out = a x b: the rotation b followed by the rotation a. out may be a or b. */
void quat_multiply(float out[4], const float a[4], const float b[4]);
/* Spherical interpolation from a (t = 0) to b (t = 1) along the shorter arc. out may
 * be a or b. */
void quat_slerp_shortest(float out[4], const float a[4], const float b[4], float t);
/* The rotation matrix of a unit quaternion; the translation row is cleared. */
void quat_to_matrix(const float q[4], MtxF* out);
/* The unit quaternion of the rotation in the upper 3 by 3 of m. */
void quat_from_matrix(float out[4], const MtxF* m);
/* Exactly (0, 0, 0, 1). */
bool quat_is_identity(const float q[4]);
/* Within about 5 degrees of no rotation (either sign of the quaternion). */
bool quat_is_near_identity(const float q[4]);

#ifdef __cplusplus
}
#endif
