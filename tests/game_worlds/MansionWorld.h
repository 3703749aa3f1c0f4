#pragma once
// Fixtures of the mansion's cases: its map ids, kit maps and the actors the cases read.
#include "WorldRun.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mansiontest {

constexpr int32_t kMansionMap = 27;
constexpr int32_t kChurchMap = 28;
constexpr int32_t kOtherWorldMap = 2;

// A floor over x and z from -4000 to 4000 at height y, with the player's entrances 1 to
// 3 on it.
inline std::shared_ptr<qztest::WorldKitMap> Flat(float y = 0.0f) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -4, -1, -4 }, Vec3i { 3, 3, 3 });
    kit->Floor(-4000.0f, -4000.0f, 4000.0f, 4000.0f, y);
    for (int32_t entrance = 1; entrance <= 3; entrance++) {
        kit->Node(qztest::KitEntrance(entrance, { 0, static_cast<int32_t>(y), 500 * entrance }));
    }
    return kit;
}

} // namespace mansiontest
