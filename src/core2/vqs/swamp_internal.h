#pragma once
// What the swamp's kinds share: the eating contest's actor ids and the bout's map
// flag, the set-up bit, the lookups, distances and bearings they make.
#include "core1/vec3.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/zv/player.h"

#include <cmath>
#include <cstdint>

namespace swamp {

constexpr int32_t kControllerId = 312;
constexpr int32_t kHoleId = 313;
constexpr int32_t kDraspId = 314;
// Set exactly while an eating bout runs: holes may rise.
constexpr int32_t kBoutRunsFlag = 6;
constexpr uint32_t kSetUp = 0x400u;

// The marker of the actor of id nearest the actor; null when the map has none.
inline ActorMarker* Nearest(const ActorRecord* from, int32_t actorId) {
    ActorRecord* found = actor_find_closest_by_id(&from->position, actorId, -1, nullptr);
    return found != nullptr ? found->marker : nullptr;
}

inline ActorRecord* Resolve(ActorMarker* marker) {
    return marker != nullptr ? marker_get_actor(marker) : nullptr;
}

inline float DistanceXZ(const Vec3f& a, const Vec3f& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

inline float Distance(const Vec3f& a, const Vec3f& b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Distance, forward component (cosine) and side (sine) of a point against the facing.
struct Bearing {
    float distance;
    float forward;
    float side;
};

inline Bearing BearingOf(const ActorRecord* actor, const Vec3f& point) {
    const float dx = point.x - actor->position.x;
    const float dz = point.z - actor->position.z;
    const float distance = std::hypot(dx, dz);
    if (distance <= 0.0f) {
        return { 0.0f, 0.0f, 0.0f };
    }
    Vec3f facing = { 0.0f, 0.0f, 0.0f };
    vec3f_from_yaw(&facing, actor->yaw, 1.0f);
    const float nx = dx / distance;
    const float nz = dz / distance;
    return { distance, facing.x * nx + facing.z * nz, nx * facing.z - nz * facing.x };
}

inline Vec3f PlayerAt() {
    Vec3f at;
    player_pos_get(&at);
    return at;
}

// The point at height 0.
inline Vec3f Ground(Vec3f p) {
    p.y = 0.0f;
    return p;
}

} // namespace swamp
