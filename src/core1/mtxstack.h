#pragma once
/* The game's matrix stack: 31 float matrices on which models, actors and effects
 * compose their transforms before exporting them into the frame's matrix buffer.
 *
 * Every operation acts on the current matrix M; applying a transform T means
 * M = T x M, so T acts first on a point. Rotations take degrees and do nothing for an
 * angle of 0. Null position, rotation or pivot arguments skip their step. A push
 * beyond the 31 slots or a pop below the base slot is logged and leaves the slots
 * untouched: the overflowing levels share one spare matrix until they are popped.
 * Game thread only. */
#include "core1/vec3.h"
#include "yarro/Gfx.h"

#define MTXSTACK_SLOTS 31

/* M = the base slot = identity, a translation or a copy of matrix. */
void mtxstack_reset(void);
void mtxstack_reset_translation(float x, float y, float z);
void mtxstack_load(const MtxF* matrix);
/* Next slot = a x M, made current. */
void mtxstack_push_multiply(const MtxF* a);
/* Next slot = a pure translation (not composed with M), made current. */
void mtxstack_push_translation(float x, float y, float z);
void mtxstack_pop(void);
void mtxstack_get(float out[16]);
MtxF* mtxstack_current(void);
/* Writes M into dst and records it for frame interpolation. */
void mtxstack_export(Mtx* dst);

void mtxstack_set_translation(float x, float y, float z);
void mtxstack_translate(float x, float y, float z);
void mtxstack_scale(float x, float y, float z);
void mtxstack_scale_uniform(float s);
/* The _alt form converts the angle to radians in double precision. */
void mtxstack_rotate_x(float angle);
void mtxstack_rotate_x_alt(float angle);
void mtxstack_rotate_y(float angle);
void mtxstack_rotate_z(float angle);
/* Rotates about y by yaw, then x by pitch, then z by roll. */
void mtxstack_rotate_yxz(float pitch, float yaw, float roll);
/* The upper 3 by 3 of M becomes r x (upper 3 by 3 of M); r in rows of three. */
void mtxstack_rotate_by_3x3(const float r[9]);

/* Translate (position); rotate y, x, z by (pitch, yaw, roll); scale unless exactly 1;
 * translate (-pivot). */
void mtxstack_apply_trs(const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot);
/* Translate (target - origin), or (-origin) without a target; then as apply_trs. */
void mtxstack_apply_relative_trs(const Vec3f* origin, const Vec3f* target, const Vec3f* rotation, float scale,
                                 const Vec3f* pivot);
/* The inverse of apply_trs. */
void mtxstack_apply_inverse_trs(const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot);
void mtxstack_translate_rotate(const Vec3f* position, const Vec3f* rotation);
void mtxstack_inverse_translate_rotate(const Vec3f* position, const Vec3f* rotation);
void mtxstack_rotate_about_point(const Vec3f* pivot, const Vec3f* rotation);
void mtxstack_inverse_rotate_about_point(const Vec3f* pivot, const Vec3f* rotation);

/* out = (x, y, z, 1) x M, first three components. */
void mtxstack_transform_point(Vec3f* out, const Vec3f* p);
void mtxstack_transform_xyz(Vec3f* out, float x, float y, float z);
/* Writes the first three floats of record. */
void mtxstack_transform_point_to(float* record, const Vec3f* p);
/* Rounds each component half away from zero into 16 bits. */
void mtxstack_transform_vec3s(Vec3s* out, const Vec3s* p);
