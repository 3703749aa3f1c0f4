/*
 * Keeps a stack of transforms and edits the top one in place. Each translate, rotate or scale is
 * multiplied in on the left, so the step called last acts on a point first. The slots start as
 * zeros, so a reset or load has to fill the base before anything is built on it. Pushes and pops
 * must pair up; levels beyond the last slot are only counted and share one spare matrix.
 */
#include "core1/mtxstack.h"

#include "core1/math_internal.h"
#include "core1/mtx.h"
#include "port/Interpolation/FrameInterpolation.h"

#include <math.h>
#include <spdlog/spdlog.h>

namespace {

MtxF sSlots[MTXSTACK_SLOTS];
/* Shared by every level pushed beyond the last slot. */
MtxF sSpare;
int sDepth = 0;
// Pushes beyond the last slot that are not yet popped; while above 0, sSpare is the top and sDepth
// stays at the last slot.
int sOverflow = 0;

MtxF* current() {
    return sOverflow > 0 ? &sSpare : &sSlots[sDepth];
}

MtxF* push_slot() {
    if (sOverflow == 0 && sDepth < MTXSTACK_SLOTS - 1) {
        return &sSlots[++sDepth];
    }
    // Logged on the first excess push only, not for deeper ones.
    if (sOverflow == 0) {
        SPDLOG_ERROR("Matrix stack overflow: {} used vs {} capacity", MTXSTACK_SLOTS + 1, MTXSTACK_SLOTS);
    }
    sOverflow++;
    return &sSpare;
}

MtxF* reset_to_base() {
    sDepth = 0;
    sOverflow = 0;
    return &sSlots[0];
}

/* out = a x b; out may be either operand. */
void multiply(MtxF* out, const MtxF* a, const MtxF* b) {
    MtxF r;
    for (int i = 0; i < 4; i++) {
        for (int j = 0; j < 4; j++) {
            float sum = 0.0f;
            for (int k = 0; k < 4; k++) {
                sum += a->m[i * 4 + k] * b->m[k * 4 + j];
            }
            r.m[i * 4 + j] = sum;
        }
    }
    *out = r;
}

/* Rows a and b (first three columns) become a c + b s and b c - a s. */
void rotate_rows(int a, int b, float radians) {
    float c = cosf(radians);
    float s = sinf(radians);
    float* m = current()->m;
    for (int j = 0; j < 3; j++) {
        // Both old values are saved because each new element needs both. The translation row is
        // not touched, so the rotation turns about the current origin.
        float ra = m[a * 4 + j];
        float rb = m[b * 4 + j];
        m[a * 4 + j] = ra * c + rb * s;
        m[b * 4 + j] = rb * c - ra * s;
    }
}

void translate_by(const Vec3f* v, float sign) {
    mtxstack_translate(sign * v->x, sign * v->y, sign * v->z);
}

} // namespace

void mtxstack_reset(void) {
    mtx_identity_f(reset_to_base());
}

void mtxstack_reset_translation(float x, float y, float z) {
    MtxF* m = reset_to_base();
    mtx_identity_f(m);
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
}

void mtxstack_load(const MtxF* matrix) {
    *reset_to_base() = *matrix;
}

void mtxstack_push_multiply(const MtxF* a) {
    MtxF product;
    // Worked out before the push, because push_slot changes what current() returns.
    multiply(&product, a, current());
    *push_slot() = product;
}

void mtxstack_push_translation(float x, float y, float z) {
    MtxF* m = push_slot();
    // The new level starts from the identity and takes nothing over from the level below, unlike
    // mtxstack_push_multiply.
    mtx_identity_f(m);
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
}

void mtxstack_pop(void) {
    // Excess levels go first: after two pushes too many, two pops bring back the last real slot,
    // which those levels never wrote to.
    if (sOverflow > 0) {
        sOverflow--;
    } else if (sDepth > 0) {
        sDepth--;
    } else {
        SPDLOG_ERROR("Matrix stack underflow: pop at the base slot");
    }
}

void mtxstack_get(float out[16]) {
    for (int i = 0; i < 16; i++) {
        out[i] = current()->m[i];
    }
}

MtxF* mtxstack_current(void) {
    // This points at the slot itself, so later edits show through it, and it does not follow a
    // push or pop.
    return current();
}

void mtxstack_export(Mtx* dst) {
    mtx_from_f(current(), dst);
    // The recorder gets the destination along with the float matrix, so this call belongs with the
    // copy above.
    FrameInterpolation_RecordMatrix(dst, current());
}

void mtxstack_set_translation(float x, float y, float z) {
    float* m = current()->m;
    // Replaces the position outright, whereas mtxstack_translate moves along the current axes.
    m[12] = x;
    m[13] = y;
    m[14] = z;
}

void mtxstack_translate(float x, float y, float z) {
    float* m = current()->m;
    for (int j = 0; j < 3; j++) {
        // The offset passes through the rotation and scale already present: under a scale of 2,
        // moving x by 3 shifts the origin by 6.
        m[12 + j] += x * m[j] + y * m[4 + j] + z * m[8 + j];
    }
}

void mtxstack_scale(float x, float y, float z) {
    float* m = current()->m;
    const float factors[3] = { x, y, z };
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // The position in row 3 stays as it is; only translations made afterwards are scaled.
            m[i * 4 + j] *= factors[i];
        }
    }
}

void mtxstack_scale_uniform(float s) {
    mtxstack_scale(s, s, s);
}

void mtxstack_rotate_x(float angle) {
    if (angle != 0.0f) {
        rotate_rows(1, 2, math_deg_to_rad(angle));
    }
}

void mtxstack_rotate_x_alt(float angle) {
    if (angle != 0.0f) {
        // Converted in double and then narrowed, so the radians can differ in the last bit from
        // those of mtxstack_rotate_x.
        rotate_rows(1, 2, static_cast<float>(angle * 3.141592654 / 180.0));
    }
}

void mtxstack_rotate_y(float angle) {
    if (angle != 0.0f) {
        /* r0' = r0 c - r2 s, r2' = r2 c + r0 s: rows 2 and 0 in the common form. */
        rotate_rows(2, 0, math_deg_to_rad(angle));
    }
}

void mtxstack_rotate_z(float angle) {
    if (angle != 0.0f) {
        rotate_rows(0, 1, math_deg_to_rad(angle));
    }
}

void mtxstack_rotate_yxz(float pitch, float yaw, float roll) {
    // Called yaw first, so a point is rolled, then pitched, then yawed.
    mtxstack_rotate_y(yaw);
    mtxstack_rotate_x(pitch);
    mtxstack_rotate_z(roll);
}

void mtxstack_rotate_by_3x3(const float r[9]) {
    float* m = current()->m;
    float upper[9];
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            // Each element reads all three old rows, so the result is gathered in upper before m
            // is overwritten.
            upper[i * 3 + j] = r[i * 3 + 0] * m[j] + r[i * 3 + 1] * m[4 + j] + r[i * 3 + 2] * m[8 + j];
        }
    }
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            m[i * 4 + j] = upper[i * 3 + j];
        }
    }
}

void mtxstack_apply_trs(const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot) {
    // Null pointers and a scale of 1 skip their step. A point loses the pivot, is scaled, turned
    // about z, x and y, then moved: with position x 10, scale 2, pivot x 1 and no rotation, x 3
    // becomes (3 - 1) * 2 + 10 = 14.
    if (position != nullptr) {
        translate_by(position, 1.0f);
    }
    if (rotation != nullptr) {
        mtxstack_rotate_y(rotation->y);
        mtxstack_rotate_x(rotation->x);
        mtxstack_rotate_z(rotation->z);
    }
    if (scale != 1.0f) {
        mtxstack_scale_uniform(scale);
    }
    if (pivot != nullptr) {
        translate_by(pivot, -1.0f);
    }
}

void mtxstack_apply_relative_trs(const Vec3f* origin, const Vec3f* target, const Vec3f* rotation, float scale,
                                 const Vec3f* pivot) {
    // target may be null but origin may not, as both branches read it.
    if (target != nullptr) {
        mtxstack_translate(target->x - origin->x, target->y - origin->y, target->z - origin->z);
    } else {
        translate_by(origin, -1.0f);
    }
    mtxstack_apply_trs(nullptr, rotation, scale, pivot);
}

void mtxstack_apply_inverse_trs(const Vec3f* position, const Vec3f* rotation, float scale, const Vec3f* pivot) {
    // Undoes mtxstack_apply_trs given the same arguments, by inverting each step in reverse order:
    // 14 from its example goes to 4, 2 and back to 3. The scale must not be 0.
    if (pivot != nullptr) {
        translate_by(pivot, 1.0f);
    }
    if (scale != 1.0f) {
        mtxstack_scale_uniform(1.0f / scale);
    }
    if (rotation != nullptr) {
        mtxstack_rotate_z(-rotation->z);
        mtxstack_rotate_x(-rotation->x);
        mtxstack_rotate_y(-rotation->y);
    }
    if (position != nullptr) {
        translate_by(position, -1.0f);
    }
}

void mtxstack_translate_rotate(const Vec3f* position, const Vec3f* rotation) {
    translate_by(position, 1.0f);
    // A point is turned about y, x and then z, the reverse of mtxstack_apply_trs, so the same
    // angles give a different pose once more than one is set.
    mtxstack_rotate_z(rotation->z);
    mtxstack_rotate_x(rotation->x);
    mtxstack_rotate_y(rotation->y);
}

void mtxstack_inverse_translate_rotate(const Vec3f* position, const Vec3f* rotation) {
    // Undoes mtxstack_translate_rotate: a point first loses the position, then the z, x and y
    // turns.
    mtxstack_rotate_y(-rotation->y);
    mtxstack_rotate_x(-rotation->x);
    mtxstack_rotate_z(-rotation->z);
    translate_by(position, -1.0f);
}

void mtxstack_rotate_about_point(const Vec3f* pivot, const Vec3f* rotation) {
    translate_by(pivot, 1.0f);
    mtxstack_rotate_z(rotation->z);
    mtxstack_rotate_x(rotation->x);
    mtxstack_rotate_y(rotation->y);
    // Called last, so it acts first: the pivot goes to the origin, is unmoved by the turns and
    // returns to its place.
    translate_by(pivot, -1.0f);
}

void mtxstack_inverse_rotate_about_point(const Vec3f* pivot, const Vec3f* rotation) {
    // The pivot signs match the forward version, since only the rotation between the two moves is
    // inverted.
    translate_by(pivot, 1.0f);
    mtxstack_rotate_y(-rotation->y);
    mtxstack_rotate_x(-rotation->x);
    mtxstack_rotate_z(-rotation->z);
    translate_by(pivot, -1.0f);
}

void mtxstack_transform_point(Vec3f* out, const Vec3f* p) {
    // The coordinates go by value, so out may be the same vector as p.
    mtxstack_transform_xyz(out, p->x, p->y, p->z);
}

void mtxstack_transform_xyz(Vec3f* out, float x, float y, float z) {
    const float* m = current()->m;
    // The fourth column is ignored, so this suits transforms without perspective.
    vec3f_set(out, x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
              x * m[2] + y * m[6] + z * m[10] + m[14]);
}

void mtxstack_transform_point_to(float* record, const Vec3f* p) {
    Vec3f q;
    mtxstack_transform_point(&q, p);
    record[0] = q.x;
    record[1] = q.y;
    record[2] = q.z;
}

void mtxstack_transform_vec3s(Vec3s* out, const Vec3s* p) {
    Vec3f q;
    mtxstack_transform_xyz(&q, p->x, p->y, p->z);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Results have to fit 16 bits, as
    // the last cast keeps only the low half.
    out->x = static_cast<int16_t>(math_trunc_i32(roundf(q.x)));
    out->y = static_cast<int16_t>(math_trunc_i32(roundf(q.y)));
    out->z = static_cast<int16_t>(math_trunc_i32(roundf(q.z)));
}
