// The eyelid channels, the blink sequences and the spaced timer slots.
#include "core2/zv/eyelids.h"
#include "core2/state/frametime.h"
#include "core2/zv/appearance.h"

#include <gtest/gtest.h>

namespace eyelids_test {

namespace {

// Steps the blink code by hand with fixed frame times and checks three parts that keep their state
// between calls: timed sequences that raise eyelid channels, channels that turn a raise into an
// eye value going from 0 (open) to 1 (shut) and back, and countdown slots that must stay a set
// distance apart. Channel 1 drives the right eye and channel 0 the left. A sequence only starts a
// raise, and the value moves in player_appearance_channels_update, so the sequence tests read
// modes and the lid tests read values.
class EyelidsTest : public testing::Test {
  protected:
    // The state belongs to free functions, not to the fixture, so a blink or slot left by one test
    // would reach the next without these resets.
    void SetUp() override {
        frametime_reset();
        player_appearance_reset();
        player_appearance_channels_reset();
        player_sequence_clear();
        spaced_slots_clear();
    }

    // Sequence updates of dt seconds each.
    static void Run(int frames, float dt = 0.01f) {
        frametime_set_step(dt);
        for (int i = 0; i < frames; i++) {
            player_sequence_update();
        }
    }
};

TEST_F(EyelidsTest, IdleBlinkShutsTheRightEyeFirstAfterTwoSeconds) {
    player_sequence_start();
    // Stops at 1.99, then at 2.01, so rounding in the summed steps can't decide the result at
    // exactly 2.0.
    Run(199);
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_IDLE);
    Run(2);
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_RISE);
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_IDLE);
    Run(3); // 2.04
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_RISE);
}

TEST_F(EyelidsTest, AFrameLongerThanAWaitCarriesItsOvershootIntoTheNextEntry) {
    player_sequence_start();
    Run(40, 0.049f); // 1.96
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_IDLE);
    Run(1, 0.05f); // 2.01
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_RISE);
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_IDLE);
    Run(1, 0.05f); // 2.06: the left eye's 0.034 passed inside this frame
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_RISE);
}

TEST_F(EyelidsTest, TheIdleCycleRepeatsAfter1337Seconds) {
    player_sequence_start();
    Run(1340);
    // Run never updates the channels, so the first cycle's raises would still show. The reset
    // makes the next RISE proof of a new blink, due at 13.37 + 2.0 = 15.37.
    player_appearance_channels_reset();
    Run(196); // 15.36: the new cycle's first wait of 2.0 has not passed
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_IDLE);
    Run(2);
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_RISE);
    EXPECT_TRUE(player_sequence_running());
}

TEST_F(EyelidsTest, SingleBlinkStopsAfterItsTwoEntries) {
    player_sequence_start_alt();
    // No two-second wait here: the right eye rises on the first step, and the left follows once
    // 0.034 has passed, within 0.05.
    Run(1);
    EXPECT_EQ(player_appearance_channel_mode(1), CHANNEL_RISE);
    Run(4);
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_RISE);
    EXPECT_FALSE(player_sequence_running());
}

TEST_F(EyelidsTest, ARaiseClosesTheEyeHoldsItOneFrameAndOpensIt) {
    frametime_set_step(0.05f);
    // A raise of 0.1 at steps of 0.05 moves the lid by half per update: 0.5, 1.0, 1.0 held, 0.5,
    // 0.0.
    player_appearance_channel_raise(0, 0.1f);
    player_appearance_channels_update();
    EXPECT_FLOAT_EQ(player_eye_left_get(), 0.5f);
    player_appearance_channels_update();
    EXPECT_FLOAT_EQ(player_eye_left_get(), 1.0f);
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_HOLD);
    player_appearance_channels_update();
    EXPECT_FLOAT_EQ(player_eye_left_get(), 1.0f);
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_FALL);
    player_appearance_channels_update();
    player_appearance_channels_update();
    EXPECT_FLOAT_EQ(player_eye_left_get(), 0.0f);
    EXPECT_EQ(player_appearance_channel_mode(0), CHANNEL_IDLE);
    EXPECT_FLOAT_EQ(player_eye_right_get(), 0.0f);
}

TEST_F(EyelidsTest, ClosedEyesStayClosedUntilOpened) {
    frametime_set_step(0.1f);
    player_eyes_close();
    // A plain raise would have begun to fall within these five updates; a close has to stay at
    // 1.0.
    for (int i = 0; i < 5; i++) {
        player_appearance_channels_update();
    }
    EXPECT_FLOAT_EQ(player_eye_left_get(), 1.0f);
    EXPECT_FLOAT_EQ(player_eye_right_get(), 1.0f);
    player_eyes_open();
    player_appearance_channels_update();
    EXPECT_FLOAT_EQ(player_eye_left_get(), 0.0f);
    EXPECT_FLOAT_EQ(player_eye_right_get(), 0.0f);
}

TEST_F(EyelidsTest, ChannelsWithoutAValueAndOutOfRangeChannelsChangeNoEye) {
    frametime_set_step(0.05f);
    // Channel 2 is accepted but moves neither eye, while 7 and -1 must be ignored, and reading the
    // mode of 7 gives IDLE.
    player_appearance_channel_raise(2, 0.1f);
    player_appearance_channel_raise(7, 0.1f);
    player_appearance_channel_raise(-1, 0.1f);
    player_appearance_channels_update();
    EXPECT_FLOAT_EQ(player_eye_left_get(), 0.0f);
    EXPECT_FLOAT_EQ(player_eye_right_get(), 0.0f);
    EXPECT_EQ(player_appearance_channel_mode(7), CHANNEL_IDLE);
}

TEST_F(EyelidsTest, ASlotTooCloseToAnotherWaitsUntilItHasCountedDown) {
    spaced_slots_enable(1);
    EXPECT_TRUE(spaced_slot_add(0.8f));
    // 1.0 is only 0.2 from 0.8, under the 0.25 spacing, so it is refused and kept as pending.
    EXPECT_FALSE(spaced_slot_add(1.0f));
    EXPECT_FLOAT_EQ(spaced_slot_pending_get(), 1.0f);
    frametime_set_step(0.04f);
    spaced_slots_update(); // 0.76: still within 0.25
    EXPECT_EQ(spaced_slots_count(), 1);
    spaced_slots_update(); // 0.72
    EXPECT_EQ(spaced_slots_count(), 2);
    EXPECT_FLOAT_EQ(spaced_slot_pending_get(), 0.0f);
    // The pending value enters in full: the update that places it does not also count it down.
    EXPECT_FLOAT_EQ(spaced_slot_get(1), 1.0f);
}

TEST_F(EyelidsTest, FullSlotsKeepTheValuePendingAndDisablingClearsThem) {
    spaced_slots_enable(1);
    // Values 1.0 apart clear the spacing rule, so each of these adds needs nothing but a free
    // slot.
    for (int i = 0; i < SPACED_SLOT_COUNT; i++) {
        EXPECT_TRUE(spaced_slot_add(1.0f + static_cast<float>(i)));
    }
    EXPECT_FALSE(spaced_slot_add(9.0f));
    EXPECT_FLOAT_EQ(spaced_slot_pending_get(), 9.0f);
    spaced_slots_enable(0);
    EXPECT_EQ(spaced_slots_count(), 0);
    EXPECT_FLOAT_EQ(spaced_slot_pending_get(), 0.0f);
}

} // namespace

}  // namespace eyelids_test
