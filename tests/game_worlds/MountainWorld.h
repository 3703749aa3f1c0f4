#pragma once
// Fixtures of the mountain world's cases: its map id, a flat kit map and the trigger
// props of its totem and orange tiles.
#include "PlayerOverride.h"
#include "WorldRun.h"

#include "core2/world/cube.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace mountaintest {

constexpr int32_t kMountainMap = 2;

inline std::shared_ptr<qztest::WorldKitMap> Flat() {
    return std::make_shared<qztest::WorldKitMap>(qztest::WorldKitMap::Flat());
}

// A trigger prop (kind 3) of handler id, set off by markers whose kind gives trigger id
// triggerId (thrown eggs give 9), within radius of at on every axis.
inline NodeProp Trigger(int32_t handler, int32_t triggerId, Vec3i at, int32_t radius) {
    NodeProp node = qztest::KitNode(3, handler, at, radius);
    node.triggerId = static_cast<uint8_t>(triggerId);
    return node;
}

inline NodeProp TotemTrigger(Vec3i at, int32_t radius) {
    return Trigger(0, 9, at, radius);
}

using worldtest::Override;

using worldtest::Logged;

} // namespace mountaintest
