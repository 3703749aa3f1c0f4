#pragma once
// Fixtures of the seasons world's cases: its map ids, a wide kit map, the player put at
// a point, and the actors the cases read.
#include "WorldRun.h"

#include "core2/actor/actor.h"
#include "core2/actor/actor_array.h"
#include "core2/actor/actor_record.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/state/gameloop.h"
#include "core2/zv/player.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace woodtest {

constexpr int32_t kHub = 64;
constexpr int32_t kSpring = 67;
constexpr int32_t kSummer = 68;
constexpr int32_t kAutumn = 69;
constexpr int32_t kWinter = 70;
constexpr int32_t kOtherWorldMap = 2;

// A floor over x and z from -9000 to 9000 at height 0, with the player's entrances 1
// to 3 far from the middle (or entrance 1 at a point given).
inline std::shared_ptr<qztest::WorldKitMap> Wide(std::optional<Vec3i> firstEntrance = std::nullopt) {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -9, -3, -9 }, Vec3i { 8, 6, 8 });
    kit->Floor(-9000.0f, -9000.0f, 9000.0f, 9000.0f, 0.0f);
    for (int32_t entrance = 1; entrance <= 3; entrance++) {
        const Vec3i far { 6000, 0, 6000 + 300 * entrance };
        kit->Node(qztest::KitEntrance(entrance, entrance == 1 ? firstEntrance.value_or(far) : far));
    }
    return kit;
}

// A spawn node with its own node id, which a reload matches the actor's saved copy by.
inline void SpawnLinked(qztest::WorldKitMap& kit, int32_t actorId, Vec3i at, uint32_t nodeId) {
    NodeProp node = qztest::KitSpawn(actorId, at);
    node.linkWord = nodeId;
    kit.Node(node);
}

// One frame in which the player reads every open dialog away; false when the game
// stalled.
inline bool ReadOn(worldtest::WorldRun& world) {
    world.game.OnGameThread([] {
        if (dialog_is_open()) {
            dialog_close();
        }
    });
    return world.Step();
}

} // namespace woodtest
