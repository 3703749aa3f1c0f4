// The real player walking a kit floor: each step sounds by the floor's surface kind.
#include "PadPlay.h"
#include "WorldRun.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace player_steps_test {

namespace {

struct FloorCase {
    // The value that floor flags with bit 31 set carry in bits 8 to 12, and the step
    // sound of the surface kind it names.
    uint32_t value;
    int32_t kind;
    int32_t sound;
};

class PlayerStepsTest : public testing::TestWithParam<FloorCase> {};

TEST_P(PlayerStepsTest, WalkingAFloorSoundsItsSurfaceKindsStep) {
    const FloorCase& c = GetParam();
    auto kit = std::make_shared<qztest::WorldKitMap>(Vec3i { -2, -1, -2 }, Vec3i { 1, 0, 1 });
    kit->Floor(-2000, -2000, 2000, 2000, 0.0f, 0x80000000u | c.value << 8);
    kit->Node(qztest::KitEntryPoint(1, { 0, 0, 0 }));
    worldtest::WorldRun world(kit, 13);
    ASSERT_TRUE(world.Boot());
    ASSERT_TRUE(world.Step(5));
    world.ClearTrace();
    // The stick held fully forward on the controller for two seconds.
    ASSERT_TRUE(worldtest::PadPlay(world).Hold(0, 60, 0.0f, 1.0f));
    const auto sounds = world.TraceOf("sound");
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "sound(" + std::to_string(c.sound) + ")"), 2)
        << "kind " << c.kind;
}

INSTANTIATE_TEST_SUITE_P(Kinds, PlayerStepsTest,
                         testing::Values(FloorCase { 0, 1, 8 }, FloorCase { 5, 3, 11 }, FloorCase { 3, 6, 6 },
                                         FloorCase { 7, 8, 5 }, FloorCase { 2, 9, 152 }));

} // namespace

}  // namespace player_steps_test
