#pragma once
// What the eating contest's three kinds share: their actor ids, the bout's map flag,
// their set-up bit and the lookups and distances they make.
#include "core1/vec3.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"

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

// The point at height 0.
inline Vec3f Ground(Vec3f p) {
    p.y = 0.0f;
    return p;
}

} // namespace swamp
