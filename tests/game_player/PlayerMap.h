#pragma once
// The player made for a world-kit map as the world layer makes it: the map's collision
// and cube grid with its node props in place, the map's box from the kit's cubes, then
// player_map_start through one of its entrances. The world reads as active, so
// player_frame_update runs the update. The player ends with the test.
#include "support/WorldKit.h"

#include <gtest/gtest.h>

namespace playertest {

// The world kit's map id unless a test says otherwise.
constexpr int32_t kKitMap = 31;

inline NodeProp EntryPoint(int32_t nodeId, Vec3i at, int32_t yaw = 0) {
    return qztest::KitEntryPoint(nodeId, at, yaw);
}

class PlayerMapTest : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The map is moved from.
    void Enter(qztest::WorldKitMap& map, int32_t entrance, int32_t mapId = kKitMap);
    void Enter(qztest::WorldKitMap&& map, int32_t entrance, int32_t mapId = kKitMap) { Enter(map, entrance, mapId); }
    // The kit's flat map, entered through entrance 1 at the point.
    void EnterFlatMap(Vec3i at = { 0, 0, 0 });
    // The map change's end of the map: the player ends and the map is freed.
    void Leave();
    // One frame through the world layer's gate.
    void Tick();
    static Vec3f Position();
};

} // namespace playertest
