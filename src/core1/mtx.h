#pragma once
/* Matrix builders in the form of the console's graphics library: each writes all
 * 16 elements of the matrix it is given. Names ending in _f write a float matrix
 * (MtxF), the others a display-list matrix (Mtx), which on this platform has the
 * same layout. Angles are degrees. Pure functions; game thread. */
#include "yarro/Gfx.h"

#include <stdint.h>

void mtx_identity_f(MtxF* m);
/* Copies the 64 bytes of src into dst. */
void mtx_from_f(const MtxF* src, Mtx* dst);
void mtx_translate(Mtx* m, float x, float y, float z);
void mtx_scale(Mtx* m, float x, float y, float z);
void mtx_scale_f(MtxF* m, float x, float y, float z);
/* Rotation by angle about the axis (x, y, z), which must not be zero. */
void mtx_rotate(Mtx* m, float angle, float x, float y, float z);
void mtx_rotate_f(MtxF* m, float angle, float x, float y, float z);
void mtx_rotate_rpy_f(MtxF* m, float roll, float pitch, float yaw);
void mtx_ortho(Mtx* m, float left, float right, float bottom, float top, float nearPlane, float farPlane, float scale);
/* Perspective projection; the near plane is raised to 1 and the far plane to near +
 * 100 at least, and the near plane moves out while the depth term would pass 32767.
 * When normalisation is not null it receives the perspective normalisation value. */
void mtx_perspective(Mtx* m, uint16_t* normalisation, float fovy, float aspect, float nearPlane, float farPlane,
                     float scale);
/* View matrix from eye to target with up, and the look-at lights for reflection
 * mapping (right and up directions). */
void mtx_look_at_reflect_f(MtxF* m, LookAt* lookAt, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                           float targetZ, float upX, float upY, float upZ);
void mtx_look_at_reflect(Mtx* m, LookAt* lookAt, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                         float targetZ, float upX, float upY, float upZ);
