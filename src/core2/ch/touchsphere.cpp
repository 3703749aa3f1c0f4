// The platform contact cache: where on a moving actor's collision triangle the player
// touched it, kept as the triangle's vertex indexes and the point's coordinates in
// the triangle, so that the point can be found again once the platform has moved.
#include "core1/heap.h"
#include "core2/world/collision_mesh.h"
#include "core2/ch/shared_actors.h"

#include <cmath>

namespace {

struct TouchCache {
    float u;
    float v;
    Vec3f contact;
    int16_t triA;
    int16_t triB;
    int16_t triC;
    uint8_t valid;
};

constexpr float kNormalLimit = 100000.0f;
constexpr float kDegenerate = 0.001f;
constexpr float kSamePoint = 0.1f;

float Axis(const Vec3f& v, int32_t axis) {
    return axis == 0 ? v.x : (axis == 1 ? v.y : v.z);
}

// Platform space to world: scale about the pivot, rotate by roll, pitch and yaw, then
// place at the position.
Vec3f ToWorld(const Vec3f& local, const Vec3f* position, const Vec3f* angles, float scale, const Vec3f* pivot) {
    Vec3f p = local;
    if (pivot != nullptr) {
        vec3f_sub(&p, &p, pivot);
    }
    vec3f_scale_inplace(&p, scale);
    vec3f_rotate_z_deg(&p, &p, angles->z);
    vec3f_rotate_x_deg(&p, &p, angles->x);
    vec3f_rotate_y_deg(&p, &p, angles->y);
    vec3f_add(&p, &p, position);
    return p;
}

Vec3f ToLocal(const Vec3f& world, const Vec3f* position, const Vec3f* angles, float scale, const Vec3f* pivot) {
    Vec3f p;
    vec3f_sub(&p, &world, position);
    vec3f_rotate_y_deg(&p, &p, -angles->y);
    vec3f_rotate_x_deg(&p, &p, -angles->x);
    vec3f_rotate_z_deg(&p, &p, -angles->z);
    vec3f_scale_inplace(&p, 1.0f / scale);
    if (pivot != nullptr) {
        vec3f_add(&p, &p, pivot);
    }
    return p;
}

// The three vertices of the recorded triangle; false when an index lies outside the
// list.
bool Vertices(const TouchCache& cache, const void* list, Vec3f out[3]) {
    const auto* vertices = static_cast<const QZVertexList*>(list);
    const QZCollisionTri tri = { { cache.triA, cache.triB, cache.triC }, 0, 0 };
    if (vertices == nullptr || !collision_triangle_valid(&tri, vertices)) {
        return false;
    }
    for (int32_t k = 0; k < 3; k++) {
        const QZVertex* v = collision_vertex_at(vertices, tri.index[k]);
        out[k] = { v->x, v->y, v->z };
    }
    return true;
}

// The triangle coordinates (u, v) of the local point; false for a degenerate
// triangle.
bool Barycentric(const Vec3f tri[3], const Vec3f& local, float* u, float* v) {
    Vec3f e1;
    Vec3f e2;
    vec3f_sub(&e1, &tri[1], &tri[0]);
    vec3f_sub(&e2, &tri[2], &tri[0]);
    Vec3f n = { e1.y * e2.z - e1.z * e2.y, e1.z * e2.x - e1.x * e2.z, e1.x * e2.y - e1.y * e2.x };
    if (std::fabs(n.x) > kNormalLimit || std::fabs(n.y) > kNormalLimit || std::fabs(n.z) > kNormalLimit) {
        vec3f_scale_inplace(&n, 1.0f / kNormalLimit);
    }
    if (std::sqrt(vec3f_dot(&n, &n)) < kDegenerate) {
        return false;
    }
    // Project along the normal's largest axis onto the plane of the other two.
    int32_t axis = 0;
    for (int32_t a = 1; a < 3; a++) {
        if (std::fabs(Axis(n, a)) > std::fabs(Axis(n, axis))) {
            axis = a;
        }
    }
    const int32_t i = (axis + 1) % 3;
    const int32_t j = (axis + 2) % 3;
    Vec3f d;
    vec3f_sub(&d, &local, &tri[0]);
    const float k = Axis(e1, i) * Axis(e2, j) - Axis(e1, j) * Axis(e2, i);
    if (std::fabs(k) < kDegenerate) {
        return false;
    }
    *u = (Axis(d, i) * Axis(e2, j) - Axis(d, j) * Axis(e2, i)) / k;
    *v = (Axis(d, j) * Axis(e1, i) - Axis(d, i) * Axis(e1, j)) / k;
    return true;
}

} // namespace

void* touch_sphere_new(void) {
    return heap_calloc(sizeof(TouchCache));
}

void touch_sphere_sweep(void* cachePtr, const Vec3f* position, const Vec3f* angles, float scale, const Vec3f* pivot,
                        const QZCollisionTri* hit, void* vertices, const Vec3f* contact) {
    if (cachePtr == nullptr || hit == nullptr) {
        return;
    }
    TouchCache& cache = *static_cast<TouchCache*>(cachePtr);
    cache.contact = *contact;
    cache.triA = hit->index[0];
    cache.triB = hit->index[1];
    cache.triC = hit->index[2];
    cache.valid = 0;
    Vec3f tri[3];
    if (scale == 0.0f || !Vertices(cache, vertices, tri)) {
        return;
    }
    const Vec3f local = ToLocal(*contact, position, angles, scale, pivot);
    cache.valid = Barycentric(tri, local, &cache.u, &cache.v) ? 1 : 0;
}

bool touch_sphere_test(void* cachePtr, const Vec3f* position, const Vec3f* angles, float scale, const Vec3f* pivot,
                       void* vertices, const Vec3f* reference, Vec3f* out) {
    if (cachePtr == nullptr) {
        return false;
    }
    TouchCache& cache = *static_cast<TouchCache*>(cachePtr);
    if (!cache.valid) {
        return false;
    }
    cache.valid = 0;
    if (vec3f_distance(reference, &cache.contact) > kSamePoint) {
        return false;
    }
    Vec3f tri[3];
    if (!Vertices(cache, vertices, tri)) {
        return false;
    }
    Vec3f e1;
    Vec3f e2;
    vec3f_sub(&e1, &tri[1], &tri[0]);
    vec3f_sub(&e2, &tri[2], &tri[0]);
    Vec3f local = tri[0];
    vec3f_scale_inplace(&e1, cache.u);
    vec3f_scale_inplace(&e2, cache.v);
    vec3f_add(&local, &local, &e1);
    vec3f_add(&local, &local, &e2);
    *out = ToWorld(local, position, angles, scale, pivot);
    return true;
}
