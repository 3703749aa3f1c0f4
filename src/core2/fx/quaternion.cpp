/*
 * Builds, combines and interpolates rotations held as four floats and converts them to and from
 * matrices. The Euler forms let the matrix stack do the rotating and read its top back through
 * quat_from_matrix. The interpolation works on the dot product of its inputs and assumes unit
 * length, which nothing here enforces. Results are gathered in a local array or in scalars before
 * they are written wherever an input is still needed, which is what lets an output be one of the
 * inputs.
 */
#include "core2/fx/quaternion.h"

#include "core1/math_trig.h"
#include "core1/mtxstack.h"

#include <cmath>

namespace {

// In cosine terms; 1 - c reaches it at an angle of about 0.26 degrees between the two quaternions.
constexpr float kSlerpEpsilon = 0.00001f;
constexpr float kPi = 3.141592654f;
constexpr float kHalfPi = 1.570796327f;

// Row i, column j of the upper 3 by 3.
float At(const MtxF* m, int i, int j) {
    return m->m[i * 4 + j];
}

// A plain weighted sum, not normalised: the length of the result depends on the weights.
void Blend(float out[4], const float p[4], float wp, const float q[4], float wq) {
    float r[4];
    for (int i = 0; i < 4; i++) {
        r[i] = p[i] * wp + q[i] * wq;
    }
    quat_copy(out, r);
}

void FromStack(float out[4]) {
    MtxF m;
    mtxstack_get(m.m);
    quat_from_matrix(out, &m);
}

} // namespace

void quat_copy(float out[4], const float q[4]) {
    for (int i = 0; i < 4; i++) {
        out[i] = q[i];
    }
}

void quat_multiply(float out[4], const float p[4], const float q[4]) {
    // As rotations, the product turns by q first and then by p.
    const float r[4] = {
        p[3] * q[0] + q[3] * p[0] + (p[1] * q[2] - p[2] * q[1]),
        p[3] * q[1] + q[3] * p[1] + (p[2] * q[0] - p[0] * q[2]),
        p[3] * q[2] + q[3] * p[2] + (p[0] * q[1] - p[1] * q[0]),
        p[3] * q[3] - (p[0] * q[0] + p[1] * q[1] + p[2] * q[2]),
    };
    quat_copy(out, r);
}

void quat_to_matrix(const float q[4], MtxF* out) {
    const float x = q[0], y = q[1], z = q[2], w = q[3];
    const float norm = x * x + y * y + z * z + w * w;
    // Dividing by the squared length lets q be of any length: (0, 0, 2, 0) gives s = 0.5 and m[0]
    // = 1 - 0.5 * 4 = -1, a half turn about z.
    const float s = norm == 0.0f ? 2.0f : 2.0f / norm;
    float* m = out->m;
    m[0] = 1.0f - s * (y * y + z * z);
    m[1] = s * (x * y + z * w);
    m[2] = s * (x * z - y * w);
    m[4] = s * (x * y - z * w);
    m[5] = 1.0f - s * (x * x + z * z);
    m[6] = s * (y * z + x * w);
    m[8] = s * (x * z + y * w);
    m[9] = s * (y * z - x * w);
    m[10] = 1.0f - s * (x * x + y * y);
}

void quat_from_matrix(float out[4], const MtxF* matrix) {
    const float trace = At(matrix, 0, 0) + At(matrix, 1, 1) + At(matrix, 2, 2);
    // Here r is twice w and more than 1, so dividing by it is harmless. The identity has trace 3,
    // which gives r = 2 and w = 1.
    if (trace > 0.0f) {
        const float r = sqrtf(trace + 1.0f);
        const float f = 0.5f / r;
        out[3] = r / 2.0f;
        out[0] = (At(matrix, 1, 2) - At(matrix, 2, 1)) * f;
        out[1] = (At(matrix, 2, 0) - At(matrix, 0, 2)) * f;
        out[2] = (At(matrix, 0, 1) - At(matrix, 1, 0)) * f;
        return;
    }
    // With w small, the largest diagonal cell picks the largest of x, y and z, which keeps r well
    // away from zero. A half turn about z has the diagonal (-1, -1, 1), so i = 2, r = 2 and z = 1.
    int i = At(matrix, 0, 0) < At(matrix, 1, 1) ? 1 : 0;
    if (At(matrix, 2, 2) > At(matrix, i, i)) {
        i = 2;
    }
    // j and k follow i in cyclic order (2, 0, 1 for i = 2), which keeps the sign of w right.
    const int j = (i + 1) % 3;
    const int k = (j + 1) % 3;
    const float r = sqrtf(At(matrix, i, i) - At(matrix, j, j) - At(matrix, k, k) + 1.0f);
    const float f = 0.5f / r;
    out[i] = r / 2.0f;
    out[3] = (At(matrix, j, k) - At(matrix, k, j)) * f;
    out[j] = (At(matrix, i, j) + At(matrix, j, i)) * f;
    out[k] = (At(matrix, i, k) + At(matrix, k, i)) * f;
}

void quat_from_euler_xzy(float out[4], const Vec3f* angles) {
    mtxstack_reset();
    mtxstack_rotate_y(angles->y);
    mtxstack_rotate_x(angles->x);
    mtxstack_rotate_z(angles->z);
    FromStack(out);
}

void quat_from_euler_zyx(float out[4], const Vec3f* angles) {
    mtxstack_reset();
    mtxstack_rotate_z(angles->z);
    mtxstack_rotate_y(angles->y);
    mtxstack_rotate_x(angles->x);
    FromStack(out);
}

void quat_slerp(float out[4], const float p[4], const float q[4], float t) {
    const float c = p[0] * q[0] + p[1] * q[1] + p[2] * q[2] + p[3] * q[3];
    if (1.0f + c > kSlerpEpsilon) {
        if (1.0f - c > kSlerpEpsilon) {
            const float a = math_acos_deg(c) * kPi / 180.0f;
            const float sa = sinf(a);
            // The arccosine comes from a table and may give an angle of zero; the linear blend
            // below then takes over instead of a division by zero.
            if (sa != 0.0f) {
                Blend(out, p, sinf((1.0f - t) * a) / sa, q, sinf(t * a) / sa);
                return;
            }
        }
        Blend(out, p, 1.0f - t, q, t);
        return;
    }
    // Opposite quaternions: turn half way round through a perpendicular one.
    const float h[4] = { -p[1], p[0], -p[3], p[2] };
    const float wp = sinf((1.0f - t) * kHalfPi);
    const float wh = sinf(t * kHalfPi);
    const float r[4] = { wp * p[0] + wh * h[0], wp * p[1] + wh * h[1], wp * p[2] + wh * h[2], h[3] };
    quat_copy(out, r);
}

void quat_slerp_shortest(float out[4], const float p[4], const float q[4], float t) {
    float sum = 0.0f;
    float difference = 0.0f;
    for (int i = 0; i < 4; i++) {
        sum += (p[i] + q[i]) * (p[i] + q[i]);
        difference += (p[i] - q[i]) * (p[i] - q[i]);
    }
    // The sum is shorter than the difference just when the dot product is negative. For w = 1
    // against w = -1 they are 0 and 4, so q is negated; it is the same rotation either way. On a
    // tie q is used as given.
    if (sum < difference) {
        const float negated[4] = { -q[0], -q[1], -q[2], -q[3] };
        quat_slerp(out, p, negated, t);
        return;
    }
    quat_slerp(out, p, q, t);
}

bool quat_is_identity(const float q[4]) {
    // (0, 0, 0, -1) fails here although it is the same rotation; the near test accepts both signs.
    return q[0] == 0.0f && q[1] == 0.0f && q[2] == 0.0f && q[3] == 1.0f;
}

bool quat_is_near_identity(const float q[4]) {
    const float w = fabsf(q[3]);
    return fabsf(q[0]) < 0.01f && fabsf(q[1]) < 0.01f && fabsf(q[2]) < 0.01f && w > 0.99f && w < 1.01f;
}
