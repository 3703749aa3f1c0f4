// The storybook in the running game: on a book map, the stick pushed right turns the
// page (the player moves 2500 along x), at most once every 50 frames, and the game
// itself sees no stick.
#include "MansionWorld.h"

#include "port/Romhack/HackRegistrations.h"
#include "port/Romhack/HackShared.h"

#include <gtest/gtest.h>

namespace storybook_page_test {

namespace {

constexpr int32_t kBookMap = 55;

float PlayerX(worldtest::WorldRun& world) {
    float x = 0.0f;
    world.game.OnGameThread([&] {
        Vec3f at;
        player_pos_get(&at);
        x = at.x;
    });
    return x;
}

TEST(StorybookPageTest, PushingRightTurnsOnePageEvery50Frames) {
    // Pages side by side along x, the player starting on the first.
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -4, -1, -4 }, Vec3i { 8, 3, 3 });
    kit->Floor(-4000.0f, -4000.0f, 9000.0f, 4000.0f, 0.0f);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 500 }));
    worldtest::WorldRun world(kit, kBookMap);
    Jelvitch_Register();
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    const float start = PlayerX(world);
    // Up and right: no turn.
    world.game.deck->SetPad(0, 0, 80, 60);
    ASSERT_TRUE(world.Step(60));
    EXPECT_NEAR(PlayerX(world), start, 1.0f);
    // Right: one turn now, the next only after 50 frames.
    world.game.deck->SetPad(0, 0, 80, 0);
    ASSERT_TRUE(world.Step(30));
    EXPECT_NEAR(PlayerX(world), start + 2500.0f, 1.0f);
    ASSERT_TRUE(world.Step(30));
    EXPECT_NEAR(PlayerX(world), start + 5000.0f, 1.0f);
    world.game.deck->SetPad(0, 0);
    ASSERT_TRUE(world.Step(60));
    EXPECT_NEAR(PlayerX(world), start + 5000.0f, 1.0f);
    HackShared_Reset();
}

} // namespace

}  // namespace storybook_page_test
