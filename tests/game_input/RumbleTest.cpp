// The rumble pulses: one decision per retrace, from the strength of the current rumble,
// switching the motor of controller 0 through the deck.
#include "core1/joy.h"
#include "core1/zvmotor.h"
#include "core2/state/delaycall.h"
#include "core2/state/frametime.h"
#include "core2/hud/text_menus_hud.h"
#include "game_input/InputFixture.h"
#include "port/GameShims.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rumble_test {

namespace {

using qztest::InputTest;

class RumbleTest : public InputTest {
  protected:
    void SetUp() override {
        InputTest::SetUp();
        rumble_init();
        frametime_reset();
    }
    void TearDown() override {
        delaycall_free();
        frametime_reset();
        InputTest::TearDown();
    }

    // Frames of game time pass, each 1/30 s.
    static void Frames(int count) {
        frametime_set_retraces(2);
        for (int i = 0; i < count; i++) {
            rumble_update();
            delaycall_update();
        }
    }

    // Whether the motor runs after each of count retraces.
    std::vector<bool> Retraces(int count) {
        std::vector<bool> running;
        for (int i = 0; i < count; i++) {
            zvMotor_handleRetrace();
            running.push_back(mDeck->Rumble(0).running.load());
        }
        return running;
    }

    // The retraces between runs of the motor, checked to be regular; 1 when it runs
    // throughout, 0 when it never runs.
    static int Period(const std::vector<bool>& running) {
        std::vector<int> on;
        for (int i = 0; i < static_cast<int>(running.size()); i++) {
            if (running[i]) {
                on.push_back(i);
            }
        }
        if (on.size() < 2) {
            return on.empty() ? 0 : -1;
        }
        const int period = on[1] - on[0];
        for (size_t i = 2; i < on.size(); i++) {
            EXPECT_EQ(on[i] - on[i - 1], period);
        }
        return period;
    }

    // The pulse period of a rumble of strength s before the port's factor.
    static int ExpectedPeriod(float strength) {
        const float scaled = std::min(port_getRumbleStrength() * strength, 1.0f);
        return std::max(static_cast<int>((1.0 - scaled) * 8.0 + 1.0), 1);
    }

    // Runs the rumble in for a period so the motor state reflects it.
    std::vector<bool> Pattern() {
        Retraces(10);
        return Retraces(45);
    }
};

TEST_F(RumbleTest, MotorPulsesAtThePeriodOfTheStrength) {
    rumble_start(1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Period(Pattern()), ExpectedPeriod(1.0f));
}

TEST_F(RumbleTest, ZeroStrengthPulsesOneRetraceInNine) {
    rumble_start(1.0f, 1.0f, 0.05f); // replaceable at once: 0.1 s or less left
    rumble_start(0.0f, 0.0f, 1.0f);
    const std::vector<bool> running = Pattern();
    EXPECT_EQ(Period(running), 9);
    EXPECT_EQ(std::count(running.begin(), running.end(), true), 5);
}

TEST_F(RumbleTest, MotorSwitchesOnlyWhenTheDecisionChanges) {
    rumble_start(0.0f, 0.0f, 1.0f);
    rumble_start(1.0f, 1.0f, 1.0f);
    Retraces(18);
    const int starts = mDeck->Rumble(0).starts.load();
    const int stops = mDeck->Rumble(0).stops.load();
    const std::vector<bool> running = Retraces(18);
    const int pulses = static_cast<int>(std::count(running.begin(), running.end(), true));
    const int period = ExpectedPeriod(1.0f);
    if (period >= 2) {
        // One start and one stop per pulse.
        EXPECT_EQ(mDeck->Rumble(0).starts.load() - starts, pulses);
        EXPECT_EQ(mDeck->Rumble(0).stops.load() - stops, pulses);
    } else {
        EXPECT_EQ(mDeck->Rumble(0).starts.load(), starts);
    }
}

TEST_F(RumbleTest, ZeroDurationChangesNothing) {
    rumble_start(1.0f, 1.0f, 1.0f);
    rumble_start(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(Period(Pattern()), ExpectedPeriod(1.0f));
}

TEST_F(RumbleTest, WeakerRequestWaitsWhileMoreThanATenthOfASecondIsLeft) {
    rumble_start(1.0f, 1.0f, 0.2f);
    rumble_start(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Period(Pattern()), ExpectedPeriod(1.0f));
}

TEST_F(RumbleTest, WeakerRequestReplacesARumbleAboutToEnd) {
    rumble_start(1.0f, 1.0f, 0.05f);
    rumble_start(0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Period(Pattern()), 9);
}

TEST_F(RumbleTest, RumbleEndsWhenItsDurationHasPassed) {
    rumble_start(1.0f, 1.0f, 1.0f);
    Frames(29);
    const std::vector<bool> before = Pattern();
    EXPECT_GT(std::count(before.begin(), before.end(), true), 0);
    Frames(2);
    const std::vector<bool> after = Pattern();
    EXPECT_EQ(std::count(after.begin(), after.end(), true), 0);
}

TEST_F(RumbleTest, StrengthMovesFromStartToEndOverTheDuration) {
    rumble_start(1.0f, 1.0f, 0.05f);
    rumble_start(0.0f, 1.0f, 1.0f);
    EXPECT_EQ(Period(Pattern()), 9);
    Frames(12); // 0.4 s
    EXPECT_EQ(Period(Pattern()), ExpectedPeriod(0.4f));
}

TEST_F(RumbleTest, EnvelopeRunsItsStagesAsDelayedCalls) {
    delaycall_init();
    rumble_start(1.0f, 1.0f, 0.05f);
    rumble_start_envelope(1.0f, 0.0f, 0.25f, 0.3f, 0.5f, 0.5f);
    // The first stage rises from nothing.
    Frames(1);
    EXPECT_EQ(Period(Pattern()), 9);
    // At 0.25 s the second stage falls from full strength.
    Frames(7);
    EXPECT_EQ(Period(Pattern()), ExpectedPeriod(1.0f));
    // At 0.55 s the third holds nothing, pulsing one retrace in nine.
    Frames(9);
    EXPECT_EQ(Period(Pattern()), 9);
}

TEST_F(RumbleTest, StopSwitchesTheMotorOff) {
    rumble_start(1.0f, 1.0f, 1.0f);
    Retraces(20);
    rumble_stop();
    EXPECT_FALSE(mDeck->Rumble(0).running.load());
    EXPECT_FALSE(pad_lock_state_get());
}

TEST_F(RumbleTest, LeavingALevelSwitchesTheMotorOff) {
    rumble_start(1.0f, 1.0f, 1.0f);
    Retraces(20);
    ASSERT_TRUE(mDeck->Rumble(0).running.load());
    level_leave_cleanup(0);
    EXPECT_FALSE(mDeck->Rumble(0).running.load());
    EXPECT_FALSE(pad_lock_state_get());
}

TEST_F(RumbleTest, MotorCallsLeaveTheControllerLockFree) {
    rumble_start(1.0f, 1.0f, 1.0f);
    Retraces(20);
    EXPECT_FALSE(pad_lock_state_get());
    EXPECT_EQ(pad_lock_queue_get()->validCount, 1);
}

TEST_F(RumbleTest, OtherPortsNeverRumble) {
    rumble_start(1.0f, 1.0f, 1.0f);
    Retraces(20);
    for (int port = 1; port < OS_MAX_CONTROLLERS; port++) {
        EXPECT_EQ(mDeck->Rumble(port).starts.load(), 0);
    }
}

} // namespace

}  // namespace rumble_test
