/*
 * Answers questions about ground, walls and clearance by casting lines and spheres, and pushes
 * points out of what they hit. Most functions build raised or extended copies of their points, run
 * one query and write back to the caller only on a hit. The line queries take a non-const end
 * point, which the code reads afterwards as the place of the hit. The slope push is the one
 * operation that remembers something between calls, the side it last turned to.
 */
#include "core2/world/groundprobe.h"

#include "core2/world/envobj.h"
#include "core2/map/mapmodel.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <initializer_list>

namespace {

constexpr uint32_t kClearAboveMask = 0x25E0000;
constexpr uint32_t kGroundMask = 0xF800FF0F;
constexpr float kMinimumPush = 5.0f;
constexpr float kSpherePushStep = 1.3f;

// Side of the last slope push, kept between calls.
float sTurnSign;

Vec3f Raised(const Vec3f& p, float height) {
    return { p.x, p.y + height, p.z };
}

// Relative motion (p - a) - (c - b).
Vec3f Motion(const Vec3f* a, const Vec3f* p, const Vec3f* b, const Vec3f* c) {
    return { (p->x - a->x) - (c->x - b->x), (p->y - a->y) - (c->y - b->y), (p->z - a->z) - (c->z - b->z) };
}

// k is how far the motion runs against the normal. A motion of (0, 0, -8) with normal (0, 0, 1)
// gives 8, which cancels it; a motion along or away from the surface still gets the minimum push
// of 5.
void PushAlong(Vec3f* p, const Vec3f& n, const Vec3f& motion) {
    float k = -vec3f_dot(&n, &motion);
    if (k < kMinimumPush) {
        k = kMinimumPush;
    }
    p->x += k * n.x;
    p->y += k * n.y;
    p->z += k * n.z;
}

} // namespace

void collision_hit_copy(QZCollisionTri* dst, const QZCollisionTri* src) {
    for (int32_t i = 0; i < 3; i++) {
        dst->index[i] = src->index[i];
    }
    dst->unused = src->unused;
    dst->flags = src->flags;
}

bool collision_is_clear_above(const Vec3f* p, ActorRecord* actor, int32_t height) {
    Vec3f top;
    actor_position_get(actor, &top);
    top.y += height;
    // A point already above the raised top counts as not clear, and no line is cast.
    if (p->y > top.y) {
        return false;
    }
    Vec3f normal;
    return collision_query_all_tri(p, &top, &normal, kClearAboveMask) == nullptr;
}

bool collision_is_clear_above_marker(const Vec3f* p, ActorMarker* marker, int32_t height) {
    ActorRecord* actor = marker_get_actor(marker);
    // A marker without an actor also gives false, so false does not prove that something is in the
    // way.
    return actor != nullptr && collision_is_clear_above(p, actor, height);
}

void collision_push_up_to_floor(Vec3f* p, uint32_t mask) {
    Vec3f start = Raised(*p, 100.0f);
    Vec3f end = Raised(*p, -500.0f);
    Vec3f normal;
    const QZCollisionTri* hit = collision_query_all_tri(&start, &end, &normal, mask);
    // The floor is sought from 100 above to 500 below, but the point is only ever raised, never
    // lowered. A surface facing down counts only when its triangle is two-sided.
    if (hit != nullptr && (normal.y >= 0.0f || (hit->flags & COLLISION_TRI_TWO_SIDED) != 0) && end.y > p->y) {
        p->y = end.y;
    }
}

const QZCollisionTri* collision_line_padded(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask,
                                            float extension) {
    Vec3f d;
    vec3f_sub(&d, end, start);
    // d is the line's direction with the length of the extension. Looking that much further and
    // then taking d off the hit keeps the end short of the surface: with extension 2, a hit at
    // distance 7 leaves the end at 5. Without a hit, end is not changed.
    vec3f_set_length(&d, extension);
    Vec3f far;
    vec3f_add(&far, end, &d);
    const QZCollisionTri* hit = collision_query_all_tri(start, &far, normal, mask);
    if (hit != nullptr) {
        vec3f_sub(end, &far, &d);
    }
    return hit;
}

const QZCollisionTri* collision_line_padded_raised(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask,
                                                   float extension, float height) {
    // The query works on lifted copies, and the lift is taken off again before end is written, so
    // the caller's height reference stays the same.
    Vec3f from = Raised(*start, height);
    Vec3f to = Raised(*end, height);
    const QZCollisionTri* hit = collision_line_padded(&from, &to, normal, mask, extension);
    if (hit != nullptr) {
        *end = Raised(to, -height);
    }
    return hit;
}

void collision_sphere_push(Vec3f* p, float radius, float height, bool floorFlag, uint32_t mask) {
    Vec3f centre = Raised(*p, height);
    Vec3f normal;
    // The push has a fixed length of 1.3 along the normal, whatever the depth, so a deep overlap
    // may take several calls to clear.
    if (collision_query_all_sphere(&centre, radius, &normal, mask) == nullptr) {
        return;
    }
    p->x += kSpherePushStep * normal.x;
    p->y += kSpherePushStep * normal.y;
    p->z += kSpherePushStep * normal.z;
    if (floorFlag) {
        collision_push_up_to_floor(p, mask);
    }
}

void collision_sphere_push_to(Vec3f* source, Vec3f* destination, float radius, float height, bool floorFlag,
                              uint32_t mask) {
    *destination = *source;
    Vec3f centre = Raised(*source, height);
    Vec3f normal;
    if (collision_query_all_sphere(&centre, radius, &normal, mask) == nullptr) {
        return;
    }
    // Moves by a whole radius along the normal, unlike the small fixed step of
    // collision_sphere_push. Without a hit, destination is simply a copy of source.
    destination->x = source->x + radius * normal.x;
    destination->y = source->y + radius * normal.y;
    destination->z = source->z + radius * normal.z;
    *source = *destination;
    if (floorFlag) {
        collision_push_up_to_floor(source, mask);
    }
}

void collision_push_along_normal(const Vec3f* a, Vec3f* p, const Vec3f* b, const Vec3f* c, const Vec3f* n) {
    PushAlong(p, *n, Motion(a, p, b, c));
}

void collision_push_along_slope(const Vec3f* a, Vec3f* p, const Vec3f* b, const Vec3f* c, const Vec3f* n,
                                bool updateFlag) {
    Vec3f motion = Motion(a, p, b, c);
    Vec3f r;
    vec3f_normalize_to(&r, &motion);
    Vec3f t;
    // t points sideways to the motion, so the sign of its dot product with the normal tells which
    // side the surface faces. Without updateFlag the earlier side is kept, which stops successive
    // pushes from switching sides.
    vec3f_rotate_y_deg(&t, &r, 90.0f);
    if (updateFlag) {
        sTurnSign = vec3f_dot(n, &t);
    }
    // Turns the normal about the vertical axis by up to 45 degrees for unit vectors: the full
    // amount when the motion meets the surface head-on, none when it runs along it. The push then
    // has a sideways part that leads along the obstacle.
    float angle = vec3f_dot(n, &r) * 45.0f;
    if (sTurnSign < 0.0f) {
        angle = -angle;
    }
    Vec3f turned;
    vec3f_rotate_y_deg(&turned, n, angle);
    PushAlong(p, turned, motion);
}

const QZCollisionTri* collision_probe_height(Vec3f* p, Vec3f* normal, float startOffset, float endOffset,
                                             uint32_t mask) {
    Vec3f start = Raised(*p, startOffset);
    Vec3f end = Raised(*p, endOffset);
    const QZCollisionTri* hit = collision_query_all_tri(&start, &end, normal, mask);
    if (hit != nullptr) {
        // Takes the height of the hit whether it is above or below the point, unlike
        // collision_push_up_to_floor, and leaves the normal for the caller to judge.
        p->y = end.y;
    }
    return hit;
}

float collision_find_clear_fraction(const SplinePath* path, const Vec3f* point, float fraction, uint32_t mask) {
    // Tries the wanted place on the path, then its end, then its start, and returns the first with
    // a clear line from point. If none is clear the wanted fraction comes back, so the result
    // alone does not show whether the line is blocked.
    for (float candidate : { fraction, 1.0f, 0.0f }) {
        Vec3f target;
        path_spline_point_clamped(path, candidate, &target);
        Vec3f normal;
        if (collision_query_all_tri(point, &target, &normal, mask) == nullptr) {
            return candidate;
        }
    }
    return fraction;
}

const QZCollisionTri* collision_snap_vertical(Vec3f* p, float reach) {
    // The line runs upwards, from reach below the point to reach above it, and asks the map model
    // alone.
    Vec3f start = Raised(*p, -reach);
    Vec3f end = Raised(*p, reach);
    Vec3f normal;
    const QZCollisionTri* hit = mapmodel_collision_line(&start, &end, &normal, kGroundMask);
    if (hit != nullptr) {
        *p = end;
    }
    return hit;
}

bool collision_hit_env_object(const Vec3f* p, const QZCollisionTri* tri, EnvObject** object, float* height) {
    *object = envobj_find_by_triangle(tri);
    // Without an object the height is the point's own y. With one it is measured from the object:
    // y 120 over an object at 100 gives 20.
    if (*object == nullptr) {
        *height = p->y;
        return false;
    }
    *height = p->y - static_cast<float>(envobj_height_get(*object));
    return true;
}

bool collision_ground_env_object(const Vec3f* p, EnvObject** object, float* height) {
    *object = nullptr;
    *height = p->y;
    // Both outputs are already set, so a miss leaves no object and the plain height. The line
    // covers 20 either way, starting from below.
    Vec3f start = Raised(*p, -20.0f);
    Vec3f end = Raised(*p, 20.0f);
    Vec3f normal;
    const QZCollisionTri* hit = mapmodel_collision_line(&start, &end, &normal, kGroundMask);
    if (hit == nullptr) {
        return false;
    }
    // Passes the end point as the query left it, so the height is that of the ground found, not of
    // p.
    return collision_hit_env_object(&end, hit, object, height);
}

const QZCollisionTri* collision_swept_sphere_in_range(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                      int32_t steps, uint32_t mask) {
    // A move longer than the radius is not tested at all, so a null result means either no hit or
    // a move out of range.
    if (vec3f_distance(start, end) > radius) {
        return nullptr;
    }
    return collision_query_all_swept(start, end, radius, normal, steps, mask);
}

const QZCollisionTri* collision_swept_sphere_raised(const Vec3f* start, Vec3f* end, float height, float radius,
                                                    Vec3f* normal, int32_t steps, uint32_t mask) {
    Vec3f from = Raised(*start, height);
    Vec3f to = Raised(*end, height);
    const QZCollisionTri* hit = collision_query_all_swept(&from, &to, radius, normal, steps, mask);
    // The corrected end goes back to the caller with the lift removed; without a hit it stays as
    // given.
    if (hit != nullptr) {
        *end = Raised(to, -height);
    }
    return hit;
}
