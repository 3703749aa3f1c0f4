// The probe's sweep: the player's sphere (its centre `height` above the feet) moves
// from the previous position toward the requested one in up to five passes; each pass
// lands the feet on the tracked floor and slides the sphere off what it hits.
#include "core2/ch/playerprobe_internal.h"

#include "core2/ch/playerprobe.h"
#include "core2/world/groundprobe.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

#include <cmath>

namespace {

constexpr int32_t kPasses = 5;
constexpr int32_t kSweepSteps = 3;
constexpr float kLandNormalY = 0.432f;
constexpr float kSteepNormalY = 0.9f;
constexpr float kFollowSteep = 30.0f;
constexpr float kFollowFlat = 5.0f;
constexpr float kWallNormalY = 0.02f;
constexpr float kFallingWallNormalY = 0.01f;
constexpr float kFlatFaceNormalY = 0.999f;

struct Triangle {
    Vec3f vertex[3];
};

// The vertices of the last hit triangle, in world space.
Triangle LastTriangle(void) {
    float v[9];
    collision_last_triangle_get(v);
    return { { { v[0], v[1], v[2] }, { v[3], v[4], v[5] }, { v[6], v[7], v[8] } } };
}

Vec3f Offset(const Vec3f& a, const Vec3f& b, float length) {
    Vec3f d;
    vec3f_sub(&d, &a, &b);
    vec3f_set_length(&d, length);
    return d;
}

class Sweep {
  public:
    explicit Sweep(GroundProbe& probe) : p(probe), mask(player_collision_mask_get() | WATER_SURFACE_BITS) {}

    // One pass; false when its sphere met nothing, which ends the sweep at `to`.
    bool Pass(int32_t i, const Vec3f& from, Vec3f& to) {
        StopAtLine(from, to);
        const bool landed = Land(to);
        Vec3f h = {};
        const QZCollisionTri* hit =
            collision_swept_sphere_raised(&from, &to, p.height, p.radius, &h, kSweepSteps, mask);
        if (hit == nullptr) {
            return false;
        }
        Triangle tri = LastTriangle();
        p.hitCount++;
        Record(hit, h);
        mHits[i] = hit;
        mNormals[i] = h;
        if (i == 2) {
            RepeatedWall(hit, h, tri, to);
        }
        if (!landed && hit != nullptr && p.plannedMove.y < 0.0f && std::fabs(h.y) < kFallingWallNormalY) {
            SlideDownWall(hit, h, tri, to);
        }
        Resolve(hit, h, tri, from, to);
        return true;
    }

    uint32_t Mask() const { return mask; }

  private:
    // A long move first stops at what a widened line meets, unless the surface faces
    // away from the motion; a near-vertical wall keeps the requested height.
    void StopAtLine(const Vec3f& from, Vec3f& to) {
        const Vec3f saved = to;
        Vec3f d;
        vec3f_sub(&d, &to, &from);
        const float reach = 2.0f * p.radius - 4.0f;
        if (vec3f_dot(&d, &d) <= reach * reach) {
            return;
        }
        Vec3f n = {};
        if (collision_line_padded_raised(&from, &to, &n, mask, p.radius - 1.0f, p.height) == nullptr) {
            return;
        }
        Vec3f direction;
        vec3f_normalize_to(&direction, &d);
        if (vec3f_dot(&direction, &n) > 0.0f) {
            to = saved;
        } else if (n.y >= 0.0f && n.y < kWallNormalY) {
            to.y = saved.y;
        }
    }

    // Feeds the tracker and puts the feet on its floor when they reach it (or, for a
    // player that stood and moves down, when the floor lies just below).
    bool Land(Vec3f& to) {
        FloorTracker* t = p.tracker;
        floortracker_set_point(t, &to);
        floortracker_set_mask(t, player_collision_mask_get());
        floortracker_update(t);
        const float f = t->floorHeight;
        const Vec3f& fn = t->floorNormal;
        const bool was = p.onFloor != 0;
        p.onFloor = 0;
        if (fn.y < kLandNormalY) {
            return false;
        }
        bool land = f >= to.y;
        if (!land && was && p.plannedMove.y < 0.0f) {
            land = f + (fn.y < kSteepNormalY ? kFollowSteep : kFollowFlat) > to.y;
        }
        if (land) {
            to.y = f;
            p.onFloor = 1;
        }
        return land;
    }

    void Record(const QZCollisionTri* hit, const Vec3f& h) {
        p.lastHit = hit;
        p.hitNormal = h;
    }

    // The third pass meets the first pass's triangle again: blend the normals, or when
    // the sphere is caught on it every time, step back off its plane.
    void RepeatedWall(const QZCollisionTri*& hit, Vec3f& h, Triangle& tri, Vec3f& to) {
        if (hit != mHits[0]) {
            return;
        }
        if (hit != mHits[1]) {
            vec3f_add(&h, &h, &mNormals[1]);
            vec3f_normalize(&h);
            return;
        }
        Vec3f q;
        tri_project_point_to_plane(&q, &to, tri.vertex);
        const Vec3f off = Offset(to, q, p.radius + 1.0f);
        vec3f_add(&q, &q, &off);
        if ((hit->flags & COLLISION_TRI_TWO_SIDED) != 0) {
            to = q;
            return;
        }
        hit = collision_swept_sphere_raised(&q, &to, p.height, p.radius, &h, kSweepSteps, mask);
        Replaced(hit, h, tri);
    }

    // Falling along a vertical wall: slide down it from just off its plane.
    void SlideDownWall(const QZCollisionTri*& hit, Vec3f& h, Triangle& tri, Vec3f& to) {
        Vec3f q;
        tri_project_point_to_plane(&q, &to, tri.vertex);
        Vec3f start;
        vec3f_scale(&start, &h, p.radius + 1.0f);
        vec3f_add(&start, &start, &q);
        hit = collision_swept_sphere_raised(&start, &q, p.height, p.radius, &h, kSweepSteps, mask);
        Replaced(hit, h, tri);
        to.x = q.x;
        to.z = q.z;
    }

    void Replaced(const QZCollisionTri* hit, const Vec3f& h, Triangle& tri) {
        if (hit != nullptr) {
            Record(hit, h);
            tri = LastTriangle();
        }
    }

    // Off a flat face sideways past its nearest edge; off anything else along its
    // normal by at least 5.
    void Resolve(const QZCollisionTri* hit, const Vec3f& h, const Triangle& tri, const Vec3f& from, Vec3f& to) {
        if (h.y > kFlatFaceNormalY && hit != nullptr) {
            Vec3f c;
            tri_closest_edge_point(&c, &to, tri.vertex);
            const Vec3f flatTo = { to.x, c.y, to.z };
            const Vec3f off = Offset(flatTo, c, p.radius + 1.0f);
            to.x = c.x + off.x;
            to.z = c.z + off.z;
        } else if (vec3f_is_nonzero(&h)) {
            const Vec3f raisedFrom = { from.x, from.y + p.height, from.z };
            const Vec3f raisedTo = { to.x, to.y + p.height, to.z };
            collision_push_along_normal(&from, &to, &raisedFrom, &raisedTo, &h);
        }
    }

    GroundProbe& p;
    const uint32_t mask;
    const QZCollisionTri* mHits[kPasses] = {};
    Vec3f mNormals[kPasses] = {};
};

} // namespace

void groundprobe_sweep(void) {
    GroundProbe& p = gGroundProbe;
    Sweep sweep(p);
    Vec3f pushFrom = p.prevPos;
    Vec3f push;
    collision_sphere_push_to(&pushFrom, &push, p.radius, p.height, true, sweep.Mask());
    Vec3f to = p.targetPos;
    for (int32_t i = 0; i < kPasses; i++) {
        if (!sweep.Pass(i, p.prevPos, to)) {
            p.targetPos = to;
            return;
        }
    }
    // Caught in every pass: back to the previous position, pushed free.
    if (!p.onFloor && p.lastHit != nullptr && p.prevPos.y > p.targetPos.y) {
        p.stuckFalling = 1;
    }
    p.targetPos = push;
}
