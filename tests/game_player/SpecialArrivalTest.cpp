// State 51 on the flat map: dropped from a height the player bounces twice, then
// stands up while global flag 157 holds and stays down without it; no interrupt but a
// change of transformation reaches it.
#include "PlayerMap.h"
#include "core2/state/flags_bitfield.h"
#include "core2/zv/movestate.h"
#include "core2/zv/physics.h"
#include "core2/zv/player.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <vector>

namespace special_arrival_test {

namespace {

constexpr MoveStateId kArrival = 51;
constexpr int32_t kSpecialFormFlag = 157;
constexpr PlayerInterruptId kChangeTransform = 10;

using qztest::SeamLog;

class SpecialArrivalTest : public playertest::PlayerMapTest {
  protected:
    void SetUp() override {
        PlayerMapTest::SetUp();
        EnterFlatMap();
        Tick();
        ASSERT_EQ(movestate_current(), 1);
    }
    void Drop(bool flag) {
        flags_global_set(kSpecialFormFlag, flag ? 1 : 0);
        const Vec3f above = { 0.0f, 150.0f, 0.0f };
        player_pos_and_prev_set(&above);
        movestate_set(kArrival);
        ASSERT_EQ(movestate_current(), kArrival);
    }
    // The upward launches seen over frames: each landing's bounce.
    std::vector<float> Bounces(int frames) {
        std::vector<float> launches;
        for (int frame = 0; frame < frames; frame++) {
            const float before = player_velocity_y_get();
            Tick();
            const float after = player_velocity_y_get();
            if (after > 0.0f && before <= 0.0f) {
                launches.push_back(after);
            }
        }
        return launches;
    }
};

TEST_F(SpecialArrivalTest, TwoBouncesThenStandingUpWhileTheFlagHolds) {
    Drop(true);
    SeamLog::Clear();
    const std::vector<float> launches = Bounces(150);
    ASSERT_EQ(launches.size(), 2u);
    // Launched at 400 and then 300, each seen after one frame of gravity.
    EXPECT_NEAR(launches[0] - launches[1], 100.0f, 0.5f);
    for (int frame = 0; frame < 150 && movestate_current() == kArrival; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(SeamLog::Count("sfx_source_new(299)"), 0u);
}

// Left down, the player sighs now and then until a change of transformation arrives,
// which is passed on.
TEST_F(SpecialArrivalTest, DownThePlayerSighsUntilTheFormChanges) {
    Drop(false);
    SeamLog::Clear();
    for (int frame = 0; frame < 300; frame++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), kArrival);
    EXPECT_GE(SeamLog::Count("sfx_source_new(299)"), 2u);
    EXPECT_EQ(player_interrupt(kChangeTransform), MOVESTATE_HANDLED);
    EXPECT_NE(movestate_current(), kArrival);
}

TEST_F(SpecialArrivalTest, WithoutTheFlagThePlayerStaysDown) {
    Drop(false);
    for (int frame = 0; frame < 300; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), kArrival);
    flags_global_set(kSpecialFormFlag, 1);
    for (int frame = 0; frame < 60; frame++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), kArrival);
}

// A hit and a talk are left unanswered and change nothing.
TEST_F(SpecialArrivalTest, OtherInterruptsAreLeftUnanswered) {
    Drop(false);
    for (PlayerInterruptId interrupt : { 46, 8 }) {
        EXPECT_EQ(player_interrupt(interrupt), MOVESTATE_NO_HANDLER) << interrupt;
        EXPECT_EQ(movestate_current(), kArrival);
    }
}

} // namespace

}  // namespace special_arrival_test
