// The wading boots on the flat map: put on from a pad touch for the pad's time, taken
// off when it runs out or on B, and ended at once when the player leaves their states.
#include "PlayerMap.h"
#include "Seams.h"
#include "core2/state/timerslot.h"
#include "core2/zv/appearance.h"
#include "core2/zv/movestate.h"
#include "core2/zv/movestate_queries.h"
#include "core2/zv/player.h"
#include "core2/zv/playeranim.h"
#include "support/GameLoopHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace long_leg_state_test {

namespace {

constexpr int32_t kBootsSlot = 2;

class LongLegStateTest : public playertest::PlayerMapTest {
  protected:
    // The pad's touch: its time and player flag 14, which the standing player's choice
    // turns into the boots going on (37).
    void TouchPad(float seconds) {
        EnterFlatMap();
        Tick();
        longleg_duration_set(seconds);
        player_flag_set(14);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; i++) {
            Tick();
        }
    }
    void RunUntilIdle() {
        for (int i = 0; i < 90 && movestate_current() != 38; i++) {
            Tick();
        }
    }
};

// From standing the crouch (animation 22) comes first, then the boots (64) with the
// pad's time on slot 2; the idle wears them.
TEST_F(LongLegStateTest, APadTouchPutsTheBootsOnForItsTime) {
    TouchPad(12.0f);
    Tick();
    ASSERT_EQ(movestate_current(), 37);
    EXPECT_TRUE(player_anim_is(22));
    EXPECT_EQ(timer_slot_running(kBootsSlot), 0);
    EXPECT_FALSE(player_flag_test(14));
    RunUntilIdle();
    ASSERT_EQ(movestate_current(), 38);
    EXPECT_GT(timer_slot_remaining(kBootsSlot), 10.0f);
    EXPECT_LT(timer_slot_remaining(kBootsSlot), 12.0f);
    EXPECT_EQ(player_ripsy_boots_get(), 1);
}

// Arriving from the trot the boots go on at once, without the crouch.
TEST_F(LongLegStateTest, FromTheTrotTheBootsGoOnWithoutTheCrouch) {
    TouchPad(12.0f);
    playertest::ShoulderButtons() = std::array<int32_t, 3> { 5, 0, 0 };
    movestate_set(21);
    player_flag_set(14);
    Tick();
    ASSERT_EQ(movestate_current(), 37);
    EXPECT_TRUE(player_anim_is(64));
    EXPECT_NEAR(timer_slot_remaining(kBootsSlot), 12.0f, 0.05f);
}

// When the time runs out the boots come off (41, animation 64 backward) and the player
// stands; the appearance is put back.
TEST_F(LongLegStateTest, TheBootsComeOffWhenTheTimeRunsOut) {
    TouchPad(2.0f);
    Tick();
    RunUntilIdle();
    ASSERT_EQ(movestate_current(), 38);
    for (int i = 0; i < 90 && movestate_current() == 38; i++) {
        Tick();
    }
    ASSERT_EQ(movestate_current(), 41);
    EXPECT_TRUE(player_anim_is(64));
    for (int i = 0; i < 90 && movestate_current() == 41; i++) {
        Tick();
    }
    EXPECT_EQ(movestate_current(), 1);
    EXPECT_EQ(player_ripsy_boots_get(), 0);
}

// B while standing still ends the boots: the boots come off on the next frame.
TEST_F(LongLegStateTest, BStandingStillTakesTheBootsOff) {
    TouchPad(30.0f);
    Tick();
    RunUntilIdle();
    ASSERT_EQ(movestate_current(), 38);
    qztest::Seams().faceButtons = std::array<int32_t, 6> { 0, 1, 0, 0, 0, 0 };
    Tick();
    qztest::Seams().faceButtons = std::array<int32_t, 6> {};
    EXPECT_EQ(timer_slot_running(kBootsSlot), 0);
    EXPECT_EQ(movestate_current(), 41);
}

// Leaving the long-leg states for another family ends the boots with time left.
TEST_F(LongLegStateTest, LeavingTheFamilyEndsTheBoots) {
    TouchPad(30.0f);
    Tick();
    RunUntilIdle();
    ASSERT_EQ(movestate_current(), 38);
    movestate_set(47);
    EXPECT_EQ(timer_slot_running(kBootsSlot), 0);
    EXPECT_EQ(player_ripsy_boots_get(), 0);
    EXPECT_FALSE(player_flag_test(3));
}

// The jump's descent: from the frame it passes phase 0.4 below 70 units the animation is
// held and its phase follows the height above the floor, rising toward 0.6703 as the
// player comes down; the landing plays on and the idle follows.
TEST_F(LongLegStateTest, TheJumpsLandingFollowsTheHeightAboveTheFloor) {
    TouchPad(30.0f);
    Tick();
    RunUntilIdle();
    ASSERT_EQ(movestate_current(), 38);
    int32_t heldFrames = 1;
    qztest::Seams().faceButtons = std::array<int32_t, 6> { heldFrames, 0, 0, 0, 0, 0 };
    Tick();
    ASSERT_EQ(movestate_current(), 40);
    EXPECT_TRUE(player_anim_is(61));
    // A stays held through the jump, so that it rises to its full height.
    std::vector<std::pair<float, float>> held;
    for (int i = 0; i < 90 && movestate_current() == 40; i++) {
        qztest::Seams().faceButtons = std::array<int32_t, 6> { ++heldFrames, 0, 0, 0, 0, 0 };
        Tick();
        const float h = Position().y;
        if (player_anim_stopped() && player_velocity_y_get() < 0.0f && h > 1.5f) {
            held.emplace_back(h, player_anim_phase_get());
        }
    }
    qztest::Seams().faceButtons = std::array<int32_t, 6> {};
    EXPECT_EQ(movestate_current(), 38);
    ASSERT_GE(held.size(), 3u);
    EXPECT_LT(held.front().first, 70.0f);
    EXPECT_GT(held.front().second, 0.4f);
    for (size_t i = 1; i < held.size(); i++) {
        EXPECT_LT(held[i].first, held[i - 1].first);
        EXPECT_GT(held[i].second, held[i - 1].second) << "height " << held[i].first;
        EXPECT_LE(held[i].second, 0.6703f);
    }
}

} // namespace

}  // namespace long_leg_state_test
