// The air meter as the player meets water by the pad: treading at the surface keeps it
// full, a dive with B spends it and kicking back up (A, the stick pulled back) refills it. (The air arithmetic
// itself is GameStateUpdateTest's.)
#include "PadPlay.h"
#include "WorldRun.h"

#include "core1/joy.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

namespace water_air_test {

namespace {

constexpr int32_t kTreading = 45;

// Deep water over the whole map, a floor far below, the entrance at the surface.
std::shared_ptr<qztest::WorldKitMap> OpenWater() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -4, -2, -4 }, Vec3i { 3, 0, 3 });
    kit->Floor(-4000, -4000, 4000, 4000, -1500).Water(-4000, -4000, 4000, 4000, 0);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    return kit;
}

int32_t Air(worldtest::WorldRun& world) {
    int32_t air = 0;
    world.game.OnGameThread([&air] { air = gamestate_item_get(ITEM_AIR); });
    return air;
}

MoveStateId State(worldtest::WorldRun& world) {
    MoveStateId state = 0;
    world.game.OnGameThread([&state] { state = movestate_current(); });
    return state;
}

TEST(WaterAirTest, ADiveByThePadSpendsAirAndSurfacingRefillsIt) {
    worldtest::WorldRun world(OpenWater());
    ASSERT_TRUE(world.Boot());
    worldtest::LearnEveryMove(world);
    worldtest::PadPlay pad(world);
    for (int frame = 0; frame < 150 && State(world) != kTreading; frame++) {
        ASSERT_TRUE(pad.Idle(1));
    }
    ASSERT_EQ(State(world), kTreading) << "the player did not take to the water";
    ASSERT_TRUE(pad.Idle(30));
    const int32_t atTheSurface = Air(world);

    ASSERT_TRUE(pad.Hold(PAD_BIT_B, 60));
    EXPECT_NE(State(world), kTreading) << "B did not dive";
    const int32_t down = Air(world);
    EXPECT_LT(down, atTheSurface) << "the dive spent no air";

    // A kicks upward with the stick pulled back, until the surface.
    for (int frame = 0; frame < 300 && State(world) != kTreading; frame++) {
        ASSERT_TRUE(pad.Hold(PAD_BIT_A, 1, 0.0f, -1.0f));
    }
    ASSERT_EQ(State(world), kTreading) << "the player did not come back up";
    ASSERT_TRUE(pad.Idle(30));
    EXPECT_GT(Air(world), down) << "surfacing refilled no air";
}

} // namespace

}  // namespace water_air_test
