/*
 * Vector helpers for distances, range tests, rotations, movement along a heading and closest
 * points on lines and triangles. Results are worked out before they are written, so out may be one
 * of the inputs; vec3f_steer_components is the exception, as it clears out before reading dir.
 * Angles are in degrees. For the rotate and move functions yaw 0 looks along +z, yaw 90 along +x,
 * and a positive pitch points down.
 */
#include "core1/vec3.h"

#include "core1/math_internal.h"
#include "core1/math_trig.h"

#include <math.h>

namespace {

float length_of(float x, float y, float z) {
    return sqrtf(x * x + y * y + z * z);
}

void cross(Vec3f* out, const Vec3f* a, const Vec3f* b) {
    Vec3f r = { a->y * b->z - a->z * b->y, a->z * b->x - a->x * b->z, a->x * b->y - a->y * b->x };
    *out = r;
}

// Half a step is added away from zero, and the remainder, which has the sign of t, is then taken
// off. With n = 10, 17 becomes 22 and then 20, while -17 becomes -22 and then -20.
float snap_component(float c, int32_t n) {
    float half = static_cast<float>(n / 2);
    float t = c < 0.0f ? c - half : c + half;
    return t - static_cast<float>(math_trunc_i32(t) % n);
}

} // namespace

void vec3f_set(Vec3f* v, float x, float y, float z) {
    v->x = x;
    v->y = y;
    v->z = z;
}

void vec3f_clear(Vec3f* v) {
    vec3f_set(v, 0.0f, 0.0f, 0.0f);
}

void vec3f_copy(Vec3f* out, const Vec3f* v) {
    *out = *v;
}

void vec3f_add(Vec3f* out, const Vec3f* a, const Vec3f* b) {
    vec3f_set(out, a->x + b->x, a->y + b->y, a->z + b->z);
}

void vec3f_sub(Vec3f* out, const Vec3f* a, const Vec3f* b) {
    vec3f_set(out, a->x - b->x, a->y - b->y, a->z - b->z);
}

void vec3f_sub_inplace(Vec3f* a, const Vec3f* b) {
    vec3f_sub(a, a, b);
}

void vec3f_abs_add(Vec3f* a, const Vec3f* b) {
    vec3f_set(a, fabsf(a->x) + fabsf(b->x), fabsf(a->y) + fabsf(b->y), fabsf(a->z) + fabsf(b->z));
}

void vec3f_scale(Vec3f* out, const Vec3f* v, float s) {
    vec3f_set(out, v->x * s, v->y * s, v->z * s);
}

void vec3f_scale_inplace(Vec3f* v, float s) {
    vec3f_scale(v, v, s);
}

float vec3f_dot(const Vec3f* a, const Vec3f* b) {
    return a->x * b->x + a->y * b->y + a->z * b->z;
}

float vec3f_distance(const Vec3f* a, const Vec3f* b) {
    return length_of(b->x - a->x, b->y - a->y, b->z - a->z);
}

float vec3f_distance_sq(const Vec3f* a, const Vec3f* b) {
    float dx = b->x - a->x;
    float dy = b->y - a->y;
    float dz = b->z - a->z;
    return dx * dx + dy * dy + dz * dz;
}

float vec3f_distance_safe(const Vec3f* a, const Vec3f* b) {
    float sq = vec3f_distance_sq(a, b);
    return sq == 0.0f ? 0.0f : sqrtf(sq);
}

float vec3f_distance_xz(const Vec3f* a, const Vec3f* b) {
    float dx = b->x - a->x;
    float dz = b->z - a->z;
    if (dx == 0.0f && dz == 0.0f) {
        return 0.0f;
    }
    return sqrtf(dx * dx + dz * dz);
}

float vec2f_distance_sq_xz(const Vec3f* a, const Vec3f* b) {
    float dx = b->x - a->x;
    float dz = b->z - a->z;
    return dx * dx + dz * dz;
}

// Divides the length of the cross product by the length of ab. The line has no ends: for a
// (0,0,0), b (10,0,0) and p (20,3,0) the result is 3, although p lies past b.
float vec3f_distance_to_line(const Vec3f* a, const Vec3f* b, const Vec3f* p) {
    Vec3f ab;
    Vec3f ap;
    vec3f_sub(&ab, b, a);
    vec3f_sub(&ap, p, a);
    float abLength = length_of(ab.x, ab.y, ab.z);
    float apLength = length_of(ap.x, ap.y, ap.z);
    // A line this short has no usable direction and would make the division blow up, so a stands
    // in for it.
    if (abLength < 0.01f || apLength < 0.01f) {
        return apLength;
    }
    Vec3f c;
    cross(&c, &ap, &ab);
    return length_of(c.x, c.y, c.z) / abLength;
}

// Comparing squares saves the square root. A point exactly at r counts as inside here, but not in
// vec3f_within_radius_xz_strict.
bool vec3f_within_radius(const Vec3f* a, const Vec3f* b, float r) {
    return r * r >= vec3f_distance_sq(a, b);
}

bool vec3f_within_radius_xz(const Vec3f* p, float x, float z, float r) {
    float dx = x - p->x;
    float dz = z - p->z;
    return r * r >= dx * dx + dz * dz;
}

bool vec3f_within_radius_xz_strict(const Vec3f* a, const Vec3f* b, float r) {
    return vec2f_distance_sq_xz(a, b) < r * r;
}

bool vec3i_within_radius_xz(const Vec3i* a, const Vec3i* b, int32_t r) {
    double dx = static_cast<double>(b->x) - a->x;
    double dz = static_cast<double>(b->z) - a->z;
    return dx * dx + dz * dz < static_cast<double>(r) * r;
}

// Points on a face are outside, so a box with equal min and max on an axis contains nothing.
bool vec3f_in_box(const Vec3f* p, float minX, float minY, float minZ, float maxX, float maxY, float maxZ) {
    return minX < p->x && p->x < maxX && minY < p->y && p->y < maxY && minZ < p->z && p->z < maxZ;
}

bool vec3f_in_bounds(const Vec3f* p, const Vec3f* min, const Vec3f* max) {
    return vec3f_in_box(p, min->x, min->y, min->z, max->x, max->y, max->z);
}

bool vec3i_in_box(const Vec3i* p, const Vec3i* min, const Vec3i* max) {
    return min->x < p->x && p->x < max->x && min->y < p->y && p->y < max->y && min->z < p->z && p->z < max->z;
}

bool vec3f_is_zero(const Vec3f* v) {
    return v->x == 0.0f && v->y == 0.0f && v->z == 0.0f;
}

bool vec3f_is_nonzero(const Vec3f* v) {
    return !vec3f_is_zero(v);
}

void vec3f_normalize(Vec3f* v) {
    vec3f_set_length(v, 1.0f);
}

void vec3f_normalize_to(Vec3f* out, const Vec3f* v) {
    vec3f_set_length_to(out, v, 1.0f);
}

void vec3f_set_length(Vec3f* v, float length) {
    vec3f_set_length_to(v, v, length);
}

// A zero vector has no direction to scale, so it is copied unchanged; the normalize functions
// therefore also return zero for it.
void vec3f_set_length_to(Vec3f* out, const Vec3f* v, float length) {
    float current = length_of(v->x, v->y, v->z);
    if (current == 0.0f) {
        *out = *v;
        return;
    }
    vec3f_scale(out, v, length / current);
}

// t is not limited to 0..1; a value beyond that range continues past a or b.
void vec3f_lerp(Vec3f* out, const Vec3f* a, const Vec3f* b, float t) {
    vec3f_set(out, a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, a->z + (b->z - a->z) * t);
}

void vec3f_snap_to_grid(Vec3f* v, int32_t n) {
    if (n <= 0) {
        return;
    }
    vec3f_set(v, snap_component(v->x, n), snap_component(v->y, n), snap_component(v->z, n));
}

// n must have length 1 for a true mirror image. With v (1,-1,0) and n (0,1,0), k is -2 and the
// result is (1,1,0).
void vec3f_reflect(Vec3f* out, const Vec3f* v, const Vec3f* n) {
    float k = 2.0f * vec3f_dot(v, n);
    vec3f_set(out, v->x - k * n->x, v->y - k * n->y, v->z - k * n->z);
}

// At 90 degrees +y turns to +z, and +z turns to -y.
void vec3f_rotate_x_deg(Vec3f* out, const Vec3f* v, float angle) {
    float c = cosf(math_deg_to_rad(angle));
    float s = sinf(math_deg_to_rad(angle));
    vec3f_set(out, v->x, v->y * c - v->z * s, v->y * s + v->z * c);
}

void vec3f_rotate_y_deg(Vec3f* out, const Vec3f* v, float angle) {
    float c = cosf(math_deg_to_rad(angle));
    float s = sinf(math_deg_to_rad(angle));
    vec3f_set(out, v->x * c + v->z * s, v->y, v->z * c - v->x * s);
}

void vec3f_rotate_z_deg(Vec3f* out, const Vec3f* v, float angle) {
    float c = cosf(math_deg_to_rad(angle));
    float s = sinf(math_deg_to_rad(angle));
    vec3f_set(out, v->x * c - v->y * s, v->y * c + v->x * s, v->z);
}

// Pitch has to come before yaw, so that the tilt is about the vector's own side axis. Turning
// (0,0,1) this way gives the direction vec3f_move_forward uses.
void vec3f_rotate_pitch_yaw_deg(Vec3f* out, float pitch, float yaw, float x, float y, float z) {
    Vec3f v = { x, y, z };
    vec3f_rotate_x_deg(&v, &v, pitch);
    vec3f_rotate_y_deg(out, &v, yaw);
}

void vec3f_rotate_pitch_yaw_deg_split(float pitch, float yaw, float x, float y, float z, float* outX, float* outY,
                                      float* outZ) {
    Vec3f v;
    vec3f_rotate_pitch_yaw_deg(&v, pitch, yaw, x, y, z);
    *outX = v.x;
    *outY = v.y;
    *outZ = v.z;
}

// Writes only x and z; out->y keeps whatever the caller had there.
void vec3f_from_yaw(Vec3f* out, float yaw, float length) {
    out->x = sinf(math_deg_to_rad(yaw)) * length;
    out->z = cosf(math_deg_to_rad(yaw)) * length;
}

// With pitch 90 and d = 10, p drops by 10 and hardly moves sideways. rotation->z is not read.
void vec3f_move_forward(Vec3f* p, const Vec3f* rotation, float d) {
    float sp = sinf(math_deg_to_rad(rotation->x));
    float cp = cosf(math_deg_to_rad(rotation->x));
    float sy = sinf(math_deg_to_rad(rotation->y));
    float cy = cosf(math_deg_to_rad(rotation->y));
    vec3f_set(p, p->x + d * sy * cp, p->y - d * sp, p->z + d * cy * cp);
}

void vec3f_move_up(Vec3f* p, const Vec3f* rotation, float d) {
    float sp = sinf(math_deg_to_rad(rotation->x));
    float cp = cosf(math_deg_to_rad(rotation->x));
    float sy = sinf(math_deg_to_rad(rotation->y));
    float cy = cosf(math_deg_to_rad(rotation->y));
    vec3f_set(p, p->x + d * sy * sp, p->y + d * cp, p->z + d * cy * sp);
}

// The right-hand direction stays level whatever the pitch, so only yaw is used.
void vec3f_move_right(Vec3f* p, const Vec3f* rotation, float d) {
    float sy = sinf(math_deg_to_rad(rotation->y));
    float cy = cosf(math_deg_to_rad(rotation->y));
    vec3f_set(p, p->x + d * cy, p->y, p->z - d * sy);
}

// Facing 0 looks along +x here, unlike the yaw of the move functions. forward is a dot product
// with a vector of length 100, so a target 2 units straight ahead gives 200.
void vec3f_relative_heading(const Vec3f* from, float facing, const Vec3f* target, float* distance, float* forward,
                            float* side) {
    float dx = target->x - from->x;
    float dz = target->z - from->z;
    float fx = 100.0f * cosf(math_deg_to_rad(facing));
    float fz = -100.0f * sinf(math_deg_to_rad(facing));
    *distance = sqrtf(dx * dx + dz * dz);
    *forward = fx * dx + fz * dz;
    *side = vec2f_sin_between(fx, fz, dx, dz);
    // Behind the viewer side keeps only its sign, as a full -1 or 1; a side of 0 becomes 1.
    if (*forward < 0.0f) {
        *side = *side < 0.0f ? -1.0f : 1.0f;
    }
}

// Splits a tilt of g degrees into two parts by the angle between facing and dir. With g = 30, a 45
// degree difference gives x 15 and z 15, and 135 degrees gives x -15 and z 15; a negative
// difference flips z. The horizontal part of dir goes into an arcsine, so it should not exceed 1.
void vec3f_steer_components(float facing, const Vec3f* dir, Vec3f* out, float scale) {
    vec3f_clear(out);
    float horizontal = sqrtf(dir->x * dir->x + dir->z * dir->z);
    if (horizontal < 0.01f) {
        return;
    }
    float yaw;
    vec3f_yaw_of(dir, &yaw);
    float g = math_asin_deg(horizontal) * scale;
    /* The difference in [-180, 180): the half-open end of math_angle_diff turned over. */
    float d = math_angle_diff(facing, yaw);
    if (d == 180.0f) {
        d = -180.0f;
    }
    float m = fabsf(d);
    out->x = keep_between(g + (m / 180.0f) * (-g - g), g, -g);
    float side = m < 90.0f ? (m / 90.0f) * g : g - ((m - 90.0f) / 90.0f) * g;
    out->z = keep_between(side, 0.0f, g);
    if (d < 0.0f) {
        out->z = -out->z;
    }
}

void vec3f_closest_point_on_line(Vec3f* out, const Vec3f* a, const Vec3f* b, const Vec3f* p) {
    Vec3f ab;
    Vec3f ap;
    vec3f_sub(&ab, b, a);
    vec3f_sub(&ap, p, a);
    // Either length being zero would break the division below, and a is the answer in both cases.
    if (vec3f_is_zero(&ap) || vec3f_is_zero(&ab)) {
        *out = *a;
        return;
    }
    float abLength = length_of(ab.x, ab.y, ab.z);
    float apLength = length_of(ap.x, ap.y, ap.z);
    Vec3f c;
    cross(&c, &ap, &ab);
    float angle = math_asin_deg(length_of(c.x, c.y, c.z) / (apLength * abLength));
    float k = cosf(math_deg_to_rad(angle)) * apLength / abLength;
    // The arcsine cannot tell whether p lies ahead of a or behind it, so the dot product gives the
    // sign. For b - a = (10,0,0) and p - a = (-3,4,0), k is 0.3 and becomes -0.3.
    if (vec3f_dot(&ap, &ab) <= 0.0f) {
        k = -k;
    }
    vec3f_set(out, a->x + ab.x * k, a->y + ab.y * k, a->z + ab.z * k);
}

void vec3f_closest_point_on_segment(Vec3f* out, const Vec3f* a, const Vec3f* b, const Vec3f* p) {
    Vec3f q;
    vec3f_closest_point_on_line(&q, a, b, p);
    float length = vec3f_distance(a, b);
    // A point on the line that is farther from one end than the segment is long lies outside it,
    // so the end nearer to p is used.
    if (vec3f_distance(&q, a) > length || vec3f_distance(&q, b) > length) {
        *out = vec3f_distance_sq(p, b) < vec3f_distance_sq(p, a) ? *b : *a;
        return;
    }
    *out = q;
}

// The result lies on an edge even when p is over the inside of the triangle. On a tie the edge
// tested first wins, starting with 1-2.
void tri_closest_edge_point(Vec3f* out, const Vec3f* p, const Vec3f triangle[3]) {
    Vec3f best;
    vec3f_closest_point_on_segment(&best, &triangle[1], &triangle[2], p);
    float bestSq = vec3f_distance_sq(&best, p);
    const int others[2][2] = { { 0, 1 }, { 2, 0 } };
    for (const auto& edge : others) {
        Vec3f q;
        vec3f_closest_point_on_segment(&q, &triangle[edge[0]], &triangle[edge[1]], p);
        float sq = vec3f_distance_sq(&q, p);
        if (sq < bestSq) {
            best = q;
            bestSq = sq;
        }
    }
    *out = best;
}

// Projects onto the endless plane, so the result can fall outside the triangle. The winding does
// not matter, as a flipped normal also flips k. If the corners are in line and the normal comes
// out as zero, p is returned unchanged.
void tri_project_point_to_plane(Vec3f* out, const Vec3f* p, const Vec3f triangle[3]) {
    Vec3f e1;
    Vec3f e2;
    Vec3f n;
    vec3f_sub(&e1, &triangle[1], &triangle[0]);
    vec3f_sub(&e2, &triangle[2], &triangle[0]);
    cross(&n, &e1, &e2);
    vec3f_normalize(&n);
    float k = vec3f_dot(&n, p) - vec3f_dot(&n, &triangle[0]);
    vec3f_set(out, p->x - k * n.x, p->y - k * n.y, p->z - k * n.z);
}

// Fractions are cut off, not rounded, and a value outside -32768..32767 does not survive the
// int16_t cast.
void vec3s_from_vec3f(Vec3s* out, const Vec3f* v) {
    out->x = static_cast<int16_t>(math_trunc_i32(v->x));
    out->y = static_cast<int16_t>(math_trunc_i32(v->y));
    out->z = static_cast<int16_t>(math_trunc_i32(v->z));
}

void vec3i_from_vec3f(Vec3i* out, const Vec3f* v) {
    out->x = math_trunc_i32(v->x);
    out->y = math_trunc_i32(v->y);
    out->z = math_trunc_i32(v->z);
}

void vec3f_from_vec3s(Vec3f* out, const Vec3s* v) {
    vec3f_set(out, v->x, v->y, v->z);
}

void vec3i_copy(Vec3i* out, const Vec3i* v) {
    *out = *v;
}
