#pragma once
// Fixtures of the valley's cases: its map ids, a wide floor with the player's entrances,
// spawn nodes with a spawn number, and the live actors of an id.
#include "BayWorld.h"
#include "WorldRun.h"

#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/qv/desert.h"

#include <memory>
#include <vector>

namespace deserttest {

constexpr int32_t kValleyMap = 18;
constexpr int32_t kPyramidMap = 21;
constexpr int32_t kChamberMap = 22;
constexpr float kFrame = 1.0f / 30.0f;

// A floor over x and z from -6000 to 9000 at height 0, with entrances 1 to 7 on it.
inline std::shared_ptr<qztest::WorldKitMap> Wide() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -6, -3, -6 }, Vec3i { 8, 3, 8 });
    kit->Floor(-6000.0f, -6000.0f, 9000.0f, 9000.0f, 0.0f);
    for (int32_t entrance = 1; entrance <= 7; entrance++) {
        kit->Node(qztest::KitEntrance(entrance, { -3000, 0, 300 * entrance }));
    }
    return kit;
}

// A spawn node of the actor whose spawn number is n, facing yaw.
inline NodeProp Numbered(int32_t actorId, Vec3i at, int32_t n, int32_t yaw = 0) {
    NodeProp node = qztest::KitSpawn(actorId, at, yaw);
    node.flags = static_cast<uint16_t>((node.flags & ~0x1FFu) | (n & 0x1FF));
    return node;
}

} // namespace deserttest
