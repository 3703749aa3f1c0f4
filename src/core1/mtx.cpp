/*
 * Builds transform and projection matrices, mostly by starting from the identity and overwriting
 * the elements that differ. Points are row vectors multiplied from the left, so the translation
 * sits in elements 12 to 14 and each of the first three rows is the image of one axis. The Mtx and
 * MtxF forms share the same float helpers.
 */
#include "core1/mtx.h"

#include "core1/math_internal.h"

#include <math.h>
#include <string.h>

#include <numbers>

namespace {

void identity(float* m) {
    for (int i = 0; i < 16; i++) {
        // Indices 0, 5, 10 and 15 are the diagonal.
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
}

void scale_all(float* m, float scale) {
    for (int i = 0; i < 16; i++) {
        m[i] *= scale;
    }
}

void rotate(float* m, float angle, float x, float y, float z) {
    float length = sqrtf(x * x + y * y + z * z);
    // The formula below holds only for an axis of unit length.
    x /= length;
    y /= length;
    z /= length;
    float s = sinf(math_deg_to_rad(angle));
    float c = cosf(math_deg_to_rad(angle));
    float t = 1.0f - c;
    identity(m);
    // Axis and angle form of a rotation. For 90 degrees about z, t and s are 1 and c is about 0,
    // so row 0 becomes (0, 1, 0): the x axis turns onto y.
    m[0] = t * x * x + c;
    m[1] = t * x * y + s * z;
    m[2] = t * x * z - s * y;
    m[4] = t * x * y - s * z;
    m[5] = t * y * y + c;
    m[6] = t * y * z + s * x;
    m[8] = t * x * z + s * y;
    m[9] = t * y * z - s * x;
    m[10] = t * z * z + c;
}

void normalize(float* v) {
    float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

void cross(float* out, const float* a, const float* b) {
    // Collected in r first, so out may be the same array as a or b.
    float r[3] = { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
    memcpy(out, r, sizeof(r));
}

float dot(const float* a, const float* b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

int8_t light_direction(float v) {
    float scaled = v * 128.0f;
    // 1.0 would scale to 128, one more than a signed byte holds, so the top is capped at 127; -1.0
    // gives -128, which fits.
    return static_cast<int8_t>(math_trunc_i32(scaled < 127.0f ? scaled : 127.0f));
}

void set_light(Light* light, uint8_t green, const float* dir) {
    memset(light, 0, sizeof(*light));
    light->colour[1] = green;
    light->colourCopy[1] = green;
    for (int i = 0; i < 3; i++) {
        light->dir[i] = light_direction(dir[i]);
    }
}

} // namespace

void mtx_identity_f(MtxF* m) {
    identity(m->m);
}

void mtx_from_f(const MtxF* src, Mtx* dst) {
    memcpy(dst->m, src->m, sizeof(dst->m));
}

void mtx_translate(Mtx* m, float x, float y, float z) {
    identity(m->m);
    m->m[12] = x;
    m->m[13] = y;
    m->m[14] = z;
}

void mtx_scale(Mtx* m, float x, float y, float z) {
    identity(m->m);
    m->m[0] = x;
    m->m[5] = y;
    m->m[10] = z;
}

void mtx_scale_f(MtxF* m, float x, float y, float z) {
    identity(m->m);
    m->m[0] = x;
    m->m[5] = y;
    m->m[10] = z;
}

void mtx_rotate(Mtx* m, float angle, float x, float y, float z) {
    rotate(m->m, angle, x, y, z);
}

void mtx_rotate_f(MtxF* m, float angle, float x, float y, float z) {
    rotate(m->m, angle, x, y, z);
}

void mtx_rotate_rpy_f(MtxF* m, float roll, float pitch, float yaw) {
    float sr = sinf(math_deg_to_rad(roll));
    float cr = cosf(math_deg_to_rad(roll));
    float sp = sinf(math_deg_to_rad(pitch));
    float cp = cosf(math_deg_to_rad(pitch));
    float sh = sinf(math_deg_to_rad(yaw));
    float ch = cosf(math_deg_to_rad(yaw));
    float* r = m->m;
    identity(r);
    // The product of the roll about x, the pitch about y and the yaw about z, in that order: a
    // point is rolled first and yawed last.
    r[0] = ch * cp;
    r[1] = sh * cp;
    r[2] = -sp;
    r[4] = ch * sp * sr - sh * cr;
    r[5] = sh * sp * sr + ch * cr;
    r[6] = cp * sr;
    r[8] = ch * sp * cr + sh * sr;
    r[9] = sh * sp * cr - ch * sr;
    r[10] = cp * cr;
}

void mtx_ortho(Mtx* m, float left, float right, float bottom, float top, float nearPlane, float farPlane, float scale) {
    float* r = m->m;
    identity(r);
    // Maps left..right onto -1..1: for 0 and 320 the factor is 0.00625 and the offset -1, so 320
    // lands on 1. The two bounds of each pair must differ, or the division fails.
    r[0] = 2.0f / (right - left);
    r[5] = 2.0f / (top - bottom);
    r[10] = -2.0f / (farPlane - nearPlane);
    r[12] = -(left + right) / (right - left);
    r[13] = -(top + bottom) / (top - bottom);
    r[14] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    r[15] = 1.0f;
    // Element 15 is scaled as well, so the result after the division by w stays the same.
    scale_all(r, scale);
}

void mtx_perspective(Mtx* m, uint16_t* normalisation, float fovy, float aspect, float nearPlane, float farPlane,
                     float scale) {
    if (nearPlane < 1.0f) {
        nearPlane = 1.0f;
    }
    // Tested after near has been raised, so that far ends at least 100 beyond the near plane in
    // use and near - far cannot be 0.
    if (farPlane < nearPlane + 100.0f) {
        farPlane = nearPlane + 100.0f;
    }
    float k = nearPlane * 2.0f * farPlane / (nearPlane - farPlane) * scale;
    if (fabsf(k) > 32767.0f) {
        k = (k < 0.0f ? -32767.0f : 32767.0f) / scale;
        // The depth term 2nf / (n - f) solved for n at the limit. With scale 1, near 20000 and far
        // 100000 the term is -50000, and near drops to about 14077, which makes it -32767.
        nearPlane = -k * farPlane / (farPlane * 2.0f - k);
    }
    float half = static_cast<float>(fovy * std::numbers::pi / 180.0) / 2.0f;
    // The cotangent of half the field of view: 90 degrees gives 1, and a narrower view a larger
    // factor.
    float f = cosf(half) / sinf(half);
    float* r = m->m;
    identity(r);
    r[0] = f / aspect;
    r[5] = f;
    r[10] = (farPlane + nearPlane) / (nearPlane - farPlane);
    // Makes w equal to -z, so the later division by w shrinks things with their distance in front
    // of the eye.
    r[11] = -1.0f;
    r[14] = 2.0f * nearPlane * farPlane / (nearPlane - farPlane);
    r[15] = 0.0f;
    scale_all(r, scale);
    if (normalisation != nullptr) {
        if (farPlane + nearPlane <= 2.0f) {
            *normalisation = 0xFFFF;
        } else {
            // Near 10 and far 4000 give 32. A sum above 131072 truncates to 0 and is raised to 1.
            int32_t value = math_trunc_i32(131072.0f / (farPlane + nearPlane));
            *normalisation = static_cast<uint16_t>(value == 0 ? 1 : value);
        }
    }
}

void mtx_look_at_reflect_f(MtxF* m, LookAt* lookAt, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                           float targetZ, float upX, float upY, float upZ) {
    float eye[3] = { eyeX, eyeY, eyeZ };
    float look[3] = { targetX - eyeX, targetY - eyeY, targetZ - eyeZ };
    // The negative length turns look around to point from the target back to the eye, since the
    // view looks along -z. Eye and target must not coincide.
    float length = -sqrtf(dot(look, look));
    look[0] /= length;
    look[1] /= length;
    look[2] /= length;
    float up[3] = { upX, upY, upZ };
    float right[3];
    cross(right, up, look);
    normalize(right);
    // up is rebuilt from the other two axes, so the caller's up need not be perpendicular to the
    // view, but it must not be parallel to it, as right would then have no length.
    cross(up, look, right);
    normalize(up);

    float* r = m->m;
    identity(r);
    for (int i = 0; i < 3; i++) {
        // The axes fill columns, not rows, which gives the inverse of the camera's rotation.
        r[i * 4 + 0] = right[i];
        r[i * 4 + 1] = up[i];
        r[i * 4 + 2] = look[i];
    }
    // Moves the eye to the origin: with the eye at (0, 0, 10) looking at the origin and up along
    // y, element 14 is -10 and the origin lands at z -10.
    r[12] = -dot(eye, right);
    r[13] = -dot(eye, up);
    r[14] = -dot(eye, look);

    set_light(&lookAt->l[0], 0x00, right);
    set_light(&lookAt->l[1], 0x80, up);
}

void mtx_look_at_reflect(Mtx* m, LookAt* lookAt, float eyeX, float eyeY, float eyeZ, float targetX, float targetY,
                         float targetZ, float upX, float upY, float upZ) {
    MtxF f;
    mtx_look_at_reflect_f(&f, lookAt, eyeX, eyeY, eyeZ, targetX, targetY, targetZ, upX, upY, upZ);
    mtx_from_f(&f, m);
}
