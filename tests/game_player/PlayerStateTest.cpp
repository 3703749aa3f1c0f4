// The player flags, the lock stack with the interrupts it sends, the player timers and
// hurt immunity.
#include "core2/zv/playerstate.h"
#include "core2/state/frametime.h"
#include "core2/state/timerslot.h"
#include "core2/zv/movestate.h"
#include "core2/zv/player.h"

#include <gtest/gtest.h>

#include <vector>

namespace player_state_test {

namespace {

std::vector<int32_t> sInterrupts;
int32_t sAnswer;

// A state that records every interrupt and answers sAnswer.
constexpr int32_t kRecordingState = 1;

class PlayerStateTest : public testing::Test {
  protected:
    void SetUp() override {
        frametime_reset();
        frametime_set_step(1.0f / 30.0f);
        timer_slot_clear_all();
        sInterrupts.clear();
        sAnswer = MOVESTATE_HANDLED;
        movestate_table_clear();
        movestate_reset();
        movestate_interrupt_fn_set(kRecordingState, [] {
            sInterrupts.push_back(movestate_interrupt_id());
            movestate_interrupt_result_set(sAnswer);
        });
        movestate_set(kRecordingState);
        player_lock_reset();
        player_hurt_immunity_reset();
    }

    // One frame of what the update does with locks and immunity.
    void Frame() {
        // The same relative order as in player_update: locks first, then the timers, and the
        // immunity step once the timers have moved on.
        player_lock_apply();
        timer_slot_update_all();
        player_hurt_immunity_step();
    }
};

TEST_F(PlayerStateTest, LocksSendTheirKindsInterruptOnceAndLastPopGivesImmunity) {
    player_lock_push(1);
    Frame();
    Frame();
    player_lock_push(2);
    Frame();
    player_lock_pop();
    Frame();
    // Lock 1 sends 30 on its first frame and nothing on its second; lock 2 on top sends 28;
    // popping it uncovers lock 1, which sends 30 again.
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 30, 28, 30 }));
    EXPECT_EQ(player_hurt_immunity_get(), PLAYER_HURT_NORMAL);
    player_lock_pop();
    EXPECT_EQ(player_lock_top_kind(), 0);
    EXPECT_EQ(player_hurt_immunity_get(), PLAYER_HURT_IMMUNE);
    // 1.2 s is 36 frames.
    for (int i = 0; i < 35; i++) {
        Frame();
    }
    EXPECT_EQ(player_hurt_immunity_get(), PLAYER_HURT_IMMUNE);
    // 35 frames make about 1.167 s, still inside 1.2 s. Two further frames leave room for rounding
    // at the 36th.
    Frame();
    Frame();
    EXPECT_EQ(player_hurt_immunity_get(), PLAYER_HURT_NORMAL);
}

TEST_F(PlayerStateTest, ARefusedLockIsSentAgainEachFrameUntilAccepted) {
    sAnswer = MOVESTATE_REFUSED;
    player_lock_push(3);
    Frame();
    Frame();
    sAnswer = MOVESTATE_HANDLED;
    Frame();
    Frame();
    // Two refusals and one acceptance give three sends; the fourth frame is silent because the
    // lock has been accepted.
    EXPECT_EQ(sInterrupts, (std::vector<int32_t> { 29, 29, 29 }));
    // Makes the accepted lock count as unsent, so the next frame sends it a fourth time.
    player_lock_reapply();
    Frame();
    EXPECT_EQ(sInterrupts.size(), 4u);
}

TEST_F(PlayerStateTest, KindsWithoutAnInterruptApplyAtOnce) {
    player_lock_push(4);
    player_lock_push(7);
    Frame();
    Frame();
    EXPECT_TRUE(sInterrupts.empty());
}

TEST_F(PlayerStateTest, ANinthPushReplacesTheTopLockAndThePointBelongsToTheTop) {
    // The stack holds eight. Kind 9 overwrites kind 8, so the pop further down uncovers 7.
    for (int32_t kind = 1; kind <= 9; kind++) {
        player_lock_push(kind);
    }
    EXPECT_EQ(player_lock_count(), PLAYER_LOCK_CAPACITY);
    EXPECT_EQ(player_lock_top_kind(), 9);
    Vec3f point = { 1.0f, 2.0f, 3.0f };
    Vec3f out = {};
    EXPECT_EQ(player_lock_point_get(&out), 0);
    // The point is stored with the lock on top and goes with it: after the pop, kind 7 has none.
    player_lock_point_set(&point);
    ASSERT_EQ(player_lock_point_get(&out), 1);
    EXPECT_EQ(out.y, 2.0f);
    player_lock_pop();
    EXPECT_EQ(player_lock_top_kind(), 7);
    EXPECT_EQ(player_lock_point_get(&out), 0);
}

TEST_F(PlayerStateTest, APopOnAnEmptyStackDoesNothing) {
    // Immunity comes from removing the last lock; a pop with nothing to remove must not grant it.
    player_lock_pop();
    EXPECT_EQ(player_lock_count(), 0);
    EXPECT_EQ(player_hurt_immunity_get(), PLAYER_HURT_NORMAL);
}

TEST_F(PlayerStateTest, TheFlagResetKeepsFlagZeroAndNumbersOutsideAreIgnored) {
    player_flag_set(0);
    player_flag_set(27);
    // Valid numbers run from 0 to 27, so 28 and -1 are dropped, and testing 28 answers false.
    player_flag_set(28);
    player_flag_set(-1);
    EXPECT_FALSE(player_flag_test(28));
    player_flags_reset();
    EXPECT_TRUE(player_flag_test(0));
    EXPECT_TRUE(player_flag_not_set(27));
    player_flag_clear(0);
    EXPECT_FALSE(player_flag_test(0));
}

TEST_F(PlayerStateTest, ATimerSteppingPastZeroAnswersTrueAndKeepsThePreviousValue) {
    player_timer_set(2, 0.01f);
    // A step of 1/30 would take 0.01 below zero: the value is held at 0 while the previous one
    // stays 0.01. A timer already at 0 does not answer true again.
    EXPECT_TRUE(player_timer_step(2));
    EXPECT_EQ(player_timer_get(2), 0.0f);
    EXPECT_EQ(player_timer_previous_get(2), 0.01f);
    EXPECT_FALSE(player_timer_step(2));
    EXPECT_TRUE(player_timer_stopped(2));
}

TEST_F(PlayerStateTest, AnUpCountingTimerCrossesEachPointOnce) {
    player_timer_set(1, 0.0f);
    int32_t crossings = 0;
    for (int i = 0; i < 30; i++) {
        player_timer_count_up(1);
        // Thirty steps reach about 1.0 and pass 0.5 about halfway; rounding may shift the frame,
        // but a single frame has the point between its previous and current value.
        crossings += player_timer_crossed(1, 0.5f) ? 1 : 0;
    }
    EXPECT_EQ(crossings, 1);
    // The names speak of the point, not the timer: with the timer near 1.0, 0.9 lies below it and
    // 1.1 above.
    EXPECT_TRUE(player_timer_below(1, 0.9f));
    EXPECT_TRUE(player_timer_above(1, 1.1f));
    EXPECT_TRUE(player_timer_running(1));
}

TEST_F(PlayerStateTest, TimerIndicesOutsideTheEightTouchNothing) {
    player_timer_set(3, 2.0f);
    player_timer_set(8, 5.0f);
    player_timer_add(-1, 1.0f);
    // Reading an index out of range answers 0; timer 3 is read as well to show that the stray
    // writes left it alone.
    EXPECT_EQ(player_timer_get(8), 0.0f);
    EXPECT_EQ(player_timer_get(3), 2.0f);
}

} // namespace

}  // namespace player_state_test
