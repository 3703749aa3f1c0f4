// The collision provider list: the map model, the cube grid and a few map objects
// answer the game's collision queries in registration order; a line test shortens the
// segment to its hit, so the last hit is the nearest along it.
#include "core2/ch/collisionproviders.h"

#include "core1/math_trig.h"
#include "core2/world/cubegrid.h"
#include "core2/map/mapmodel.h"
#include "core2/ch/shared_actors.h"

#include <spdlog/spdlog.h>

namespace {

// Collision queries run through a fixed table of providers, each with up to three tests and an
// optional owner callback. The query functions wrap their arguments in a small function that
// AskAll applies to each registered entry, keeping the last hit and its owner. That owner is
// shared state, so it must be read before the next query replaces it. The floor probe at the end
// bypasses the table and asks the map model alone.
struct CollisionProvider {
    CollisionLineFn lineTest;
    CollisionSweptFn sweptTest;
    CollisionSphereFn sphereTest;
    CollisionOwnerFn owner;
};

CollisionProvider sProviders[COLLISION_PROVIDER_MAX];
// Entries below this count are live. A reset only zeroes it and leaves the old pointers behind.
int32_t sCount;
void* sLastOwner;

constexpr float kFloorLift = 1.0f;
constexpr float kFloorNear = 100.0f;
constexpr float kFloorFar = 2000.0f;
constexpr float kFloorRaise = 6.0f;

// Asks every provider with a test for this query; the last hit answers.
template <typename Query> const QZCollisionTri* AskAll(Query query) {
    // Cleared first, so a query that misses does not report the owner of an earlier hit.
    sLastOwner = nullptr;
    const QZCollisionTri* last = nullptr;
    for (int32_t i = 0; i < sCount; i++) {
        const CollisionProvider& provider = sProviders[i];
        // There is no early exit. If the first provider cuts a line of length 100 to 60, the next
        // one tests only those 60, and its hit at 40 replaces the first.
        if (const QZCollisionTri* hit = query(provider)) {
            // Asked right at the hit, before another provider runs. Without a callback the owner
            // is null, even if an earlier provider's hit had one.
            sLastOwner = provider.owner != nullptr ? provider.owner() : nullptr;
            last = hit;
        }
    }
    return last;
}

} // namespace

void collision_providers_reset(void) {
    sCount = 0;
    sLastOwner = nullptr;
}

void collision_provider_add(CollisionLineFn line, CollisionSweptFn swept, CollisionSphereFn sphere) {
    collision_provider_add_ex(line, swept, sphere, nullptr);
}

void collision_provider_add_ex(CollisionLineFn line, CollisionSweptFn swept, CollisionSphereFn sphere,
                               CollisionOwnerFn owner) {
    // Checked before the write, since the table has a fixed size. A provider refused here is never
    // asked.
    if (sCount >= COLLISION_PROVIDER_MAX) {
        SPDLOG_ERROR("[collision] the map registers more than {} collision providers; one ignored",
                     COLLISION_PROVIDER_MAX);
        return;
    }
    sProviders[sCount++] = { line, swept, sphere, owner };
}

int32_t collision_provider_count(void) {
    return sCount;
}

const QZCollisionTri* collision_query_all_tri(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask) {
    return AskAll([&](const CollisionProvider& p) {
        // A null test counts as a miss, so a provider may support only some of the queries. The
        // same end pointer goes to each provider, which is how the shortening carries over.
        return p.lineTest != nullptr ? p.lineTest(start, end, normal, mask) : nullptr;
    });
}

const QZCollisionTri* collision_query_all_swept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                int32_t steps, uint32_t mask) {
    return AskAll([&](const CollisionProvider& p) {
        return p.sweptTest != nullptr ? p.sweptTest(start, end, radius, normal, steps, mask) : nullptr;
    });
}

const QZCollisionTri* collision_query_all_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask) {
    // A sphere has no end point to shorten, so among several hits the provider registered last
    // wins, not the nearest.
    return AskAll([&](const CollisionProvider& p) {
        return p.sphereTest != nullptr ? p.sphereTest(centre, radius, normal, mask) : nullptr;
    });
}

void* collision_query_owner(void) {
    return sLastOwner;
}

Prop* marker_find_nearby(ActorMarker* marker, int32_t radius, int32_t kind) {
    return cubegrid_actors_near_first(marker, radius, kind);
}

int32_t marker_push_from_cube(ActorMarker* marker, int32_t radius, int32_t kind) {
    cubegrid_actors_near_next(marker, radius, kind, 0);
    return 0;
}

// Finds the floor below a point. On false, height and angles are zero and hit lies 2000 below the
// point.
bool touch_ray_floor(Vec3f* hit, Vec3f* angles, float* height, const Vec3f* point) {
    *height = 0.0f;
    *angles = { 0.0f, 0.0f, 0.0f };
    // Starting one unit higher lets a point resting exactly on the floor still cross it.
    const Vec3f top = { point->x, point->y + kFloorLift, point->z };
    Vec3f normal;
    *hit = { point->x, point->y - kFloorNear, point->z };
    // The short line is tried first, and the long one runs only when it misses.
    if (mapmodel_collision_line(&top, hit, &normal, 0) == nullptr) {
        *hit = { point->x, point->y - kFloorFar, point->z };
        if (mapmodel_collision_line(&top, hit, &normal, 0) == nullptr) {
            return false;
        }
    }
    // Height is measured from the raised hit. A point 50 above the floor gives 44, and one 3 above
    // gives 0 instead of a negative number.
    hit->y += kFloorRaise;
    *height = point->y - hit->y > 0.0f ? point->y - hit->y : 0.0f;
    float yaw = 0.0f;
    Vec3f tilt = { 0.0f, 0.0f, 0.0f };
    vec3f_yaw_and_tilt(&normal, &yaw, &tilt);
    // Only the x tilt and the yaw are passed on; angles z keeps the zero set at the start.
    angles->x = tilt.x;
    angles->y = yaw;
    return true;
}

// Builds the box around a segment thickened by radius, one axis at a time: x values 10 and 4 with
// radius 2 give 2 to 12. The outputs are written last, so they may be the same objects as the
// inputs.
void bounds_from_segment(const Vec3f* a, const Vec3f* b, float radius, Vec3f* min, Vec3f* max) {
    const float pa[3] = { a->x, a->y, a->z };
    const float pb[3] = { b->x, b->y, b->z };
    float lo[3];
    float hi[3];
    for (int i = 0; i < 3; i++) {
        lo[i] = (pa[i] < pb[i] ? pa[i] : pb[i]) - radius;
        hi[i] = (pa[i] < pb[i] ? pb[i] : pa[i]) + radius;
    }
    *min = { lo[0], lo[1], lo[2] };
    *max = { hi[0], hi[1], hi[2] };
}
