// The player's journey played by the pad on a booted kit map: a run off a ledge that
// kills him, the first death's dialog closed by a press, and the game's own return to
// the map through the entrance he came in by.
#include "PadPlay.h"

#include "core1/joy.h"
#include "core2/gc/dialog.h"
#include "core2/map/gsworld.h"
#include "core2/state/gamestate.h"
#include "core2/zv/movestate.h"

#include <gtest/gtest.h>

namespace {

using worldtest::PadPlay;

constexpr int32_t kMap = 31;
constexpr float kDrop = 2400.0f;
constexpr int32_t kDeath = 65;
constexpr int32_t kFirstDeathDialog = 3969;

// A plateau 600 across at height 0, the entrance at its middle, above ground 2400
// lower that reaches the map's edges.
std::shared_ptr<qztest::WorldKitMap> LedgeMap() {
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -3, -2 }, Vec3i { 1, 0, 1 });
    kit->Floor(-300.0f, -300.0f, 300.0f, 300.0f, 0.0f);
    kit->Floor(-2000.0f, -2000.0f, 2000.0f, 2000.0f, -kDrop);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    return kit;
}

TEST(PlayerJourneyTest, DyingOfTheFallComesBackInAtTheEntranceOnceTheFirstDeathsDialogCloses) {
    worldtest::WorldRun world(LedgeMap(), kMap);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    world.game.OnGameThread([] {
        gamestate_item_set(ITEM_LIVES, 3);
        gamestate_item_set(ITEM_HEALTH_MAX, 8);
        gamestate_item_set(ITEM_HEALTH, 1);
    });
    PadPlay pad(world);
    // Off the plateau's edge and down.
    ASSERT_TRUE(pad.WalkUntil({ 0.0f, 0.0f, 1500.0f }, [] { return PadPlay::State() == kDeath; }, 300));
    EXPECT_EQ(gamestate_item_get(ITEM_HEALTH), 0);
    for (int frame = 0; frame < 200 && dialog_current_id() != kFirstDeathDialog; frame++) {
        ASSERT_TRUE(world.Step());
    }
    ASSERT_EQ(dialog_current_id(), kFirstDeathDialog);
    // The dialog read away by B; the game asks for the map again and loads it.
    for (int press = 0; press < 30 && dialog_is_open(); press++) {
        ASSERT_TRUE(pad.Press(PAD_BIT_B));
    }
    ASSERT_FALSE(dialog_is_open());
    ASSERT_TRUE(world.Step(60));
    EXPECT_EQ(map_current_id(), kMap);
    EXPECT_EQ(map_current_entrance(), 1);
    EXPECT_EQ(PadPlay::State(), 1) << "standing again";
    const Vec3f at = PadPlay::Position();
    EXPECT_NEAR(at.x, 0.0f, 0.01f);
    EXPECT_NEAR(at.y, 0.0f, 0.01f);
    EXPECT_NEAR(at.z, 0.0f, 0.01f);
}

} // namespace
