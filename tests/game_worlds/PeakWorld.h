#pragma once
// Fixtures of the peak's cases: its map ids and the race course of map 39 as a kit map
// (the 39 gates' posts, the racer on his spline path down the course and the player's
// entrance before the start line), the player moved by hand, and the racer and posts
// read back.
#include "WorldRun.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/zp/zilbery.h"
#include "core2/zv/player.h"
#include "support/PathNodes.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace peaktest {

constexpr int32_t kPeakMap = 39;
constexpr int32_t kIglooMap = 65;
constexpr int32_t kRacer = 200;
constexpr int32_t kLeftPost = 353;
constexpr int32_t kRightPost = 354;
constexpr int32_t kGates = 39;
// Gate n stands across the course at z = kGapZ x n, its posts at x -+kHalfWidth.
constexpr int32_t kGapZ = 400;
constexpr int32_t kHalfWidth = 200;
constexpr int32_t kCourseEnd = kGapZ * (kGates + 2);

inline int32_t GateZ(int32_t gate) {
    return kGapZ * gate;
}

struct Course {
    // Gate numbers of the posts the map places, left and right alike.
    std::vector<int32_t> gates;
    bool racer = true;
};

inline Course FullCourse() {
    Course course;
    for (int32_t gate = 1; gate <= kGates; gate++) {
        course.gates.push_back(gate);
    }
    return course;
}

// A floor under the whole course, the player's entrance behind the start line and,
// when asked, the racer at the start of a straight path down the middle of the course.
inline std::shared_ptr<qztest::WorldKitMap> CourseKit(const Course& course = FullCourse()) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -3, -1, -2 }, Vec3i { 2, 1, kCourseEnd / 1000 + 1 });
    kit->Floor(-3000.0f, -2000.0f, 3000.0f, static_cast<float>(kCourseEnd + 1000), 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 600, 0, -300 }, 0));
    for (const int32_t gate : course.gates) {
        kit->Node(qztest::KitNode(6, kLeftPost, { -kHalfWidth, 0, GateZ(gate) }, gate));
        kit->Node(qztest::KitNode(6, kRightPost, { kHalfWidth, 0, GateZ(gate) }, gate));
    }
    if (course.racer) {
        kit->Spawn(kRacer, { 0, 0, 0 });
        constexpr int32_t kNodes = 6;
        for (int32_t n = 1; n <= kNodes; n++) {
            const int32_t z = kCourseEnd * (n - 1) / (kNodes - 1);
            kit->Node(qztest::KitPathNode(n, n < kNodes ? n + 1 : 0, { 0, 0, static_cast<int16_t>(z) }));
        }
    }
    return kit;
}

inline ActorRecord* Racer() {
    return actor_find_by_id(kRacer);
}

inline int32_t RacerState() {
    const ActorRecord* racer = Racer();
    return racer != nullptr ? actor_state_get(racer) : -1;
}

// Live posts of the kind (removals pending left out).
inline int32_t Posts(int32_t actorId) {
    int32_t count = 0;
    for (int32_t slot = 0; slot < actor_array_count(); slot++) {
        const ActorRecord* actor = actor_array_at(slot);
        if (actor != nullptr && !actor_removal_pending(actor) && actor_id_of(actor) == actorId) {
            count++;
        }
    }
    return count;
}

// The player's velocity as the peak's kinds read it while set (PeakSeams.cpp); a case
// that sets it clears it before it ends.
std::optional<Vec3f>& PlayerVelocity();

using worldtest::Seen;

} // namespace peaktest
