/*
 * Converts rotations between Euler angles, quaternions and matrices, and multiplies and blends
 * quaternions. Euler angles first become a matrix, one axis at a time, and quat_from_matrix then
 * reads the quaternion from it. That function and quat_to_matrix must agree on which off-diagonal
 * elements carry which sign, or a round trip would reverse the rotation.
 */
#include "core1/quat.h"

#include "core1/mtx.h"

#include <cmath>

namespace {

// c = a x b over the upper 3 by 3 (rows of four floats).
void multiply3(float* c, const float* a, const float* b) {
    // The product is gathered in a local array because euler_quat passes the same matrix as b and
    // c.
    float r[16] = {};
    for (int i = 0; i < 3; i++) {
        for (int j = 0; j < 3; j++) {
            r[i * 4 + j] = a[i * 4] * b[j] + a[i * 4 + 1] * b[4 + j] + a[i * 4 + 2] * b[8 + j];
        }
    }
    r[15] = 1.0f;
    for (int i = 0; i < 16; i++) {
        c[i] = r[i];
    }
}

// Starting from identity, rotates about each axis of order in turn as the matrix
// stack does (M = R x M), so the last axis listed acts first on a point. Axes: 0 x,
// 1 y, 2 z.
void euler_quat(float out[4], const int (&order)[3], const Vec3f* angles) {
    const float values[3] = { angles->x, angles->y, angles->z };
    MtxF m;
    mtx_identity_f(&m);
    for (const int axis : order) {
        if (values[axis] == 0.0f) {
            // Turning by 0 changes nothing. If all three angles are 0 the identity remains, with
            // trace 3 and s = 4, which gives (0, 0, 0, 1).
            continue;
        }
        MtxF r;
        mtx_rotate_f(&r, values[axis], axis == 0 ? 1.0f : 0.0f, axis == 1 ? 1.0f : 0.0f, axis == 2 ? 1.0f : 0.0f);
        multiply3(m.m, r.m, m.m);
    }
    quat_from_matrix(out, &m);
}

} // namespace

void quat_from_matrix(float out[4], const MtxF* matrix) {
    // m holds the transpose of the column-vector rotation R: R[i][j] = m[j * 4 + i].
    const float* m = matrix->m;
    const float r00 = m[0], r11 = m[5], r22 = m[10];
    const float trace = r00 + r11 + r22;
    // For a pure rotation the trace is 4w² - 1, so here s is 4w and above 2. When w is small, the
    // other branches divide by four times the largest of x, y and z instead, which keeps the
    // divisor away from 0. A half turn about x has trace -1 and takes the next branch: s = 4, x =
    // 1, w = 0.
    if (trace > 0.0f) {
        const float s = sqrtf(trace + 1.0f) * 2.0f;
        out[3] = 0.25f * s;
        out[0] = (m[6] - m[9]) / s;
        out[1] = (m[8] - m[2]) / s;
        out[2] = (m[1] - m[4]) / s;
    } else if (r00 > r11 && r00 > r22) {
        const float s = sqrtf(1.0f + r00 - r11 - r22) * 2.0f;
        out[3] = (m[6] - m[9]) / s;
        out[0] = 0.25f * s;
        out[1] = (m[4] + m[1]) / s;
        out[2] = (m[8] + m[2]) / s;
    } else if (r11 > r22) {
        const float s = sqrtf(1.0f + r11 - r00 - r22) * 2.0f;
        out[3] = (m[8] - m[2]) / s;
        out[0] = (m[4] + m[1]) / s;
        out[1] = 0.25f * s;
        out[2] = (m[9] + m[6]) / s;
    } else {
        const float s = sqrtf(1.0f + r22 - r00 - r11) * 2.0f;
        out[3] = (m[1] - m[4]) / s;
        out[0] = (m[8] + m[2]) / s;
        out[1] = (m[9] + m[6]) / s;
        out[2] = 0.25f * s;
    }
}

void quat_from_euler_zyx(float out[4], const Vec3f* angles) {
    euler_quat(out, { 2, 1, 0 }, angles);
}

void quat_from_euler_xzy(float out[4], const Vec3f* angles) {
    euler_quat(out, { 0, 2, 1 }, angles);
}

void quat_copy(float out[4], const float q[4]) {
    for (int i = 0; i < 4; i++) {
        out[i] = q[i];
    }
}

void quat_multiply(float out[4], const float a[4], const float b[4]) {
    // All four parts are computed before any is stored, which is what lets out be a or b.
    const float x = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    const float y = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
    const float z = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
    const float w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
    out[0] = x;
    out[1] = y;
    out[2] = z;
    out[3] = w;
}

void quat_slerp_shortest(float out[4], const float a[4], const float b[4], float t) {
    float cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    float sign = 1.0f;
    // q and -q are the same rotation, so a negative cosine means that -b is nearer to a; its sign
    // is applied through wb.
    if (cosine < 0.0f) {
        cosine = -cosine;
        sign = -1.0f;
    }
    float wa = 1.0f - t;
    float wb = t;
    // Nearly the same rotation: the straight blend is exact enough and avoids 0 / 0.
    if (cosine < 0.9999f) {
        const float angle = acosf(cosine);
        const float s = sinf(angle);
        // For a cosine of 0.5 the angle is 60 degrees, and t = 0.5 gives both weights sin 30 / sin
        // 60, about 0.577.
        wa = sinf((1.0f - t) * angle) / s;
        wb = sinf(t * angle) / s;
    }
    wb *= sign;
    for (int i = 0; i < 4; i++) {
        out[i] = wa * a[i] + wb * b[i];
    }
}

void quat_to_matrix(const float q[4], MtxF* out) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    float* m = out->m;
    // A quarter turn about z, (0, 0, 0.707, 0.707), gives a first row of (0, 1, 0), so the point
    // (1, 0, 0) moves to (0, 1, 0).
    m[0] = 1.0f - 2.0f * (y * y + z * z);
    m[1] = 2.0f * (x * y + w * z);
    m[2] = 2.0f * (x * z - w * y);
    m[3] = 0.0f;
    m[4] = 2.0f * (x * y - w * z);
    m[5] = 1.0f - 2.0f * (x * x + z * z);
    m[6] = 2.0f * (y * z + w * x);
    m[7] = 0.0f;
    m[8] = 2.0f * (x * z + w * y);
    m[9] = 2.0f * (y * z - w * x);
    m[10] = 1.0f - 2.0f * (x * x + y * y);
    m[11] = 0.0f;
    m[12] = m[13] = m[14] = 0.0f;
    m[15] = 1.0f;
}

// The comparison is exact, so (0, 0, 0, -1) answers false although it is also no rotation.
bool quat_is_identity(const float q[4]) {
    return q[0] == 0.0f && q[1] == 0.0f && q[2] == 0.0f && q[3] == 1.0f;
}

bool quat_is_near_identity(const float q[4]) {
    // w is the cosine of half the angle: acos(0.999) is about 2.56 degrees, so the limit is about
    // 5.1.
    return std::fabs(q[3]) >= 0.999f;
}
