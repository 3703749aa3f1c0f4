#pragma once
/* Three-component vectors of the game: float positions and directions, angle
 * triples (pitch, yaw, roll) in degrees, and their 16-bit and 32-bit integer
 * variants. All operations are single precision; an output may be the same
 * record as an input. Pure functions with no state; game thread. */
#include <stdint.h>

typedef struct Vec3f {
    float x, y, z;
} Vec3f;

typedef struct Vec3s {
    int16_t x, y, z;
} Vec3s;

typedef struct Vec3i {
    int32_t x, y, z;
} Vec3i;

void vec3f_set(Vec3f* v, float x, float y, float z);
void vec3f_clear(Vec3f* v);
void vec3f_copy(Vec3f* out, const Vec3f* v);
void vec3f_add(Vec3f* out, const Vec3f* a, const Vec3f* b);
void vec3f_sub(Vec3f* out, const Vec3f* a, const Vec3f* b);
void vec3f_sub_inplace(Vec3f* a, const Vec3f* b);
/* a = |a| + |b| per component. */
void vec3f_abs_add(Vec3f* a, const Vec3f* b);
void vec3f_scale(Vec3f* out, const Vec3f* v, float s);
void vec3f_scale_inplace(Vec3f* v, float s);
float vec3f_dot(const Vec3f* a, const Vec3f* b);

float vec3f_distance(const Vec3f* a, const Vec3f* b);
float vec3f_distance_sq(const Vec3f* a, const Vec3f* b);
/* Exactly 0 for equal points, else the distance. */
float vec3f_distance_safe(const Vec3f* a, const Vec3f* b);
/* Horizontal (x, z) distance and its square. */
float vec3f_distance_xz(const Vec3f* a, const Vec3f* b);
float vec2f_distance_sq_xz(const Vec3f* a, const Vec3f* b);
/* Distance from p to the line through a and b; the distance to a when a and b, or p
 * and a, lie within 0.01 of each other. */
float vec3f_distance_to_line(const Vec3f* a, const Vec3f* b, const Vec3f* p);

/* Inclusive: r^2 >= squared distance. */
bool vec3f_within_radius(const Vec3f* a, const Vec3f* b, float r);
bool vec3f_within_radius_xz(const Vec3f* p, float x, float z, float r);
/* Strict: squared horizontal distance < r^2. */
bool vec3f_within_radius_xz_strict(const Vec3f* a, const Vec3f* b, float r);
bool vec3i_within_radius_xz(const Vec3i* a, const Vec3i* b, int32_t r);

/* Strictly inside on all three axes. */
bool vec3f_in_box(const Vec3f* p, float minX, float minY, float minZ, float maxX, float maxY, float maxZ);
bool vec3f_in_bounds(const Vec3f* p, const Vec3f* min, const Vec3f* max);
bool vec3i_in_box(const Vec3i* p, const Vec3i* min, const Vec3i* max);

bool vec3f_is_zero(const Vec3f* v);
bool vec3f_is_nonzero(const Vec3f* v);

/* Zero-length vectors are left (or copied) unchanged. */
void vec3f_normalize(Vec3f* v);
void vec3f_normalize_to(Vec3f* out, const Vec3f* v);
void vec3f_set_length(Vec3f* v, float length);
void vec3f_set_length_to(Vec3f* out, const Vec3f* v, float length);

void vec3f_lerp(Vec3f* out, const Vec3f* a, const Vec3f* b, float t);
/* Rounds each component to a multiple of n, halves away from zero; n <= 0 leaves v. */
void vec3f_snap_to_grid(Vec3f* v, int32_t n);
/* v - 2 (v . n) n */
void vec3f_reflect(Vec3f* out, const Vec3f* v, const Vec3f* n);

/* Rotations by an angle in degrees about one axis. */
void vec3f_rotate_x_deg(Vec3f* out, const Vec3f* v, float angle);
void vec3f_rotate_y_deg(Vec3f* out, const Vec3f* v, float angle);
void vec3f_rotate_z_deg(Vec3f* out, const Vec3f* v, float angle);
/* (x, y, z) rotated about x by pitch, then about y by yaw. */
void vec3f_rotate_pitch_yaw_deg(Vec3f* out, float pitch, float yaw, float x, float y, float z);
void vec3f_rotate_pitch_yaw_deg_split(float pitch, float yaw, float x, float y, float z, float* outX, float* outY,
                                      float* outZ);

/* out.x = sin(yaw) * length, out.z = cos(yaw) * length; out.y untouched. */
void vec3f_from_yaw(Vec3f* out, float yaw, float length);
/* Moves p by d along the facing, up or right direction of rotation (pitch, yaw, roll). */
void vec3f_move_forward(Vec3f* p, const Vec3f* rotation, float d);
void vec3f_move_up(Vec3f* p, const Vec3f* rotation, float d);
void vec3f_move_right(Vec3f* p, const Vec3f* rotation, float d);

/* Horizontal distance to target, its component along the facing and the sine of the
 * angle to it (pushed to -1 or 1 when the target lies behind). */
void vec3f_relative_heading(const Vec3f* from, float facing, const Vec3f* target, float* distance, float* forward,
                            float* side);
/* Steering components for turning from facing toward dir, scaled: out.x and out.z;
 * out.y stays 0. All zero when dir has no horizontal length. */
void vec3f_steer_components(float facing, const Vec3f* dir, Vec3f* out, float scale);

/* Closest point to p on the line through a and b (found through the angle at a),
 * and on the segment from a to b. */
void vec3f_closest_point_on_line(Vec3f* out, const Vec3f* a, const Vec3f* b, const Vec3f* p);
void vec3f_closest_point_on_segment(Vec3f* out, const Vec3f* a, const Vec3f* b, const Vec3f* p);
/* The nearest of the closest points on the three edges; ties prefer edge 1-2, then 0-1. */
void tri_closest_edge_point(Vec3f* out, const Vec3f* p, const Vec3f triangle[3]);
void tri_project_point_to_plane(Vec3f* out, const Vec3f* p, const Vec3f triangle[3]);

/* Truncation toward zero into 32 bits (saturating); 16-bit results keep the low 16
 * bits of that. */
void vec3s_from_vec3f(Vec3s* out, const Vec3f* v);
void vec3i_from_vec3f(Vec3i* out, const Vec3f* v);
void vec3f_from_vec3s(Vec3f* out, const Vec3s* v);
void vec3i_copy(Vec3i* out, const Vec3i* v);
