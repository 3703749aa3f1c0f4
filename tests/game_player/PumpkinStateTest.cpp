// The pumpkin form on the flat map: its top walk speed, the jump cut short by letting
// go of A, the fall that keeps its speed, and the drain that spins, shrinks and sinks
// the pumpkin into the point that drew it in.
#include "FormMap.h"
#include "core2/util/heading.h"
#include "core2/zv/fallslide.h"
#include "core2/zv/playermodel.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pumpkin_state_test {

namespace {

constexpr MoveStateId kIdle = 72;
constexpr MoveStateId kWalk = 73;
constexpr MoveStateId kJump = 74;
constexpr MoveStateId kFall = 75;
constexpr MoveStateId kDrain = 64;

class PumpkinStateTest : public playertest::FormMapTest {
  protected:
    void SetUp() override {
        FormMapTest::SetUp();
        EnterForm(3, kIdle);
    }
};

TEST_F(PumpkinStateTest, FullStickWalksAt500) {
    Stick(0.0f, 1.0f);
    TickFor(2.0f);
    EXPECT_EQ(movestate_current(), kWalk);
    EXPECT_NEAR(player_horizontal_speed(), 500.0f, 5.0f);
}

// Letting go of A at once gives the default gravity while rising: a lower jump.
TEST_F(PumpkinStateTest, LettingGoEarlyCutsTheJumpShort) {
    const float full = JumpPeak(kJump, kIdle, 30);
    const float cut = JumpPeak(kJump, kIdle, 0);
    EXPECT_GT(full, 150.0f);
    EXPECT_LT(cut, full - 40.0f);
}

// A fall keeps the target speed it started with: full stick does not raise it.
TEST_F(PumpkinStateTest, TheFallKeepsItsSpeed) {
    PlaceAt({ 0.0f, 600.0f, 0.0f });
    player_velocity_set_yaw_speed(0.0f, 200.0f);
    player_target_speed_set(200.0f);
    movestate_set(kFall);
    Stick(0.0f, 1.0f);
    Ticks(5);
    EXPECT_EQ(movestate_current(), kFall);
    EXPECT_FLOAT_EQ(player_target_speed_get(), 200.0f);
}

// Interrupt 47 with a point drains the pumpkin into it: after 2.3 s it is at 0.3 of its
// size, 50 below the point, and turns 45 degrees a frame; it never leaves the state by
// itself. A hurt origin left from before is not the point.
TEST_F(PumpkinStateTest, TheDrainShrinksSinksAndSpinsIntoThePoint) {
    const Vec3f stale = { 900.0f, 0.0f, 900.0f };
    player_hurt_origin_set(&stale);
    const Vec3f point = { 40.0f, 0.0f, -30.0f };
    player_interrupt_with_point(47, &point);
    ASSERT_EQ(movestate_current(), kDrain);
    TickFor(2.3f);
    EXPECT_EQ(movestate_current(), kDrain);
    EXPECT_NEAR(player_model_scale_get(), 0.3f, 1e-4f);
    const std::vector<std::string> offsets = qztest::SeamLog::Calls({ "player_offset_to" });
    ASSERT_FALSE(offsets.empty());
    EXPECT_EQ(offsets.back(), "player_offset_to(40, -50, -30)");
    const float before = heading_current();
    Tick();
    float turned = heading_current() - before;
    if (turned < 0.0f) {
        turned += 360.0f;
    }
    EXPECT_NEAR(turned, 45.0f, 0.01f);
    movestate_set(kIdle);
    EXPECT_FLOAT_EQ(player_model_scale_get(), 1.0f);
}

} // namespace

}  // namespace pumpkin_state_test
