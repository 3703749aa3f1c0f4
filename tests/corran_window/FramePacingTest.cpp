/*
 * Drives a FramePacer with a StepClock, whose time moves under the test's control and which
 * records sleeps and pauses. Times are in units of 100 ns, so a second is 10,000,000 and a frame
 * at 60 fps is 166,666. WaitForNextFrame sleeps until shortly before the target, spins for the
 * rest and stores a presentation time from which the next target is counted. The tests check when
 * it sleeps or spins and whether it stores the ideal or the actual time. The conversion of
 * counters to these units and the system clock are tested at the end.
 */
#include "support/StepClock.h"
#include "yarro/backends/gfx_pacing.h"

#include <gtest/gtest.h>
#include <vector>

namespace frame_pacing_test {

namespace {

using qztest::StepClock;
using Yarro::FramePacer;

class FramePacingTest : public testing::Test {
  protected:
    FramePacingTest() : mClock(std::make_shared<StepClock>()), mPacer(mClock) {}

    std::shared_ptr<StepClock> mClock;
    FramePacer mPacer;
};

TEST_F(FramePacingTest, FirstFramePresentsAtOnce) {
    mPacer.WaitForNextFrame(60);
    EXPECT_TRUE(mClock->sleeps.empty());
    EXPECT_EQ(mClock->pauses, 0);
    // With no earlier frame to count from, the pacer records the clock's present time.
    EXPECT_EQ(mPacer.GetPreviousPresentTime(), 50'000'000u);
}

TEST_F(FramePacingTest, PacedFramesHoldTheTargetRate) {
    mPacer.WaitForNextFrame(60);
    const uint64_t start = mPacer.GetPreviousPresentTime();
    for (int frame = 1; frame <= 600; frame++) {
        // 5 ms of work per frame.
        mClock->now += 50'000;
        mPacer.WaitForNextFrame(60);
        // Exact over 600 frames because a punctual frame stores its target and not the wake-up
        // time; small delays would otherwise add up.
        ASSERT_EQ(mPacer.GetPreviousPresentTime(), start + frame * 166'666u) << "frame " << frame;
    }
    // Each frame slept for all but the last 1.5 ms of its period.
    EXPECT_EQ(mClock->sleeps.front(), 166'666 - 50'000 - 15'000);
}

struct PeriodCase {
    uint32_t fps;
    uint64_t period;
};

// Takes WithParamInterface and not TestWithParam, because the fixture already derives from
// testing::Test and a second such base would clash.
class FramePeriodTest : public FramePacingTest, public testing::WithParamInterface<PeriodCase> {};

// The period is 10,000,000 / fps rounded down: 144 gives 69,444 and drops the fraction.
TEST_P(FramePeriodTest, PeriodIsTheIntegerShareOfASecond) {
    mPacer.WaitForNextFrame(GetParam().fps);
    const uint64_t start = mPacer.GetPreviousPresentTime();
    mPacer.WaitForNextFrame(GetParam().fps);
    EXPECT_EQ(mPacer.GetPreviousPresentTime() - start, GetParam().period);
}

INSTANTIATE_TEST_SUITE_P(Rates, FramePeriodTest,
                         testing::Values(PeriodCase { 60, 166'666 }, PeriodCase { 30, 333'333 },
                                         PeriodCase { 20, 500'000 }, PeriodCase { 144, 69'444 }));

TEST_F(FramePacingTest, LateFrameNeitherSleepsNorSpins) {
    mPacer.WaitForNextFrame(60);
    const uint64_t start = mPacer.GetPreviousPresentTime();
    // 33,334 units past the target of start + 166,666. The actual time is stored, so the following
    // frame gets a full period instead of a shortened one to catch up.
    mClock->now = start + 200'000;
    mPacer.WaitForNextFrame(60);
    EXPECT_TRUE(mClock->sleeps.empty());
    EXPECT_EQ(mClock->pauses, 0);
    EXPECT_EQ(mPacer.GetPreviousPresentTime(), start + 200'000);
}

TEST_F(FramePacingTest, FrameOneMillisecondEarlySpinsAndTakesTheActualTime) {
    mPacer.WaitForNextFrame(60);
    const uint64_t target = mPacer.GetPreviousPresentTime() + 166'666;
    // 10,000 units remain, less than the 15,000 kept back for spinning, so there is no sleep. A
    // frame that only spins stores the actual time, which the stepping clock carries past the
    // target.
    mClock->now = target - 10'000;
    mPacer.WaitForNextFrame(60);
    EXPECT_TRUE(mClock->sleeps.empty());
    EXPECT_GT(mClock->pauses, 0);
    EXPECT_GE(mClock->now, target);
    EXPECT_NE(mClock->now, target);
    EXPECT_EQ(mPacer.GetPreviousPresentTime(), mClock->now);
}

struct WakeUpCase {
    // How late the timer wakes, in 100-ns units.
    uint64_t lateness;
    // How far after the target the recorded presentation lies.
    uint64_t recordedAfterTarget;
};

class WakeUpTest : public FramePacingTest, public testing::WithParamInterface<WakeUpCase> {};

// The timer wakes at target - 15,000 + lateness. A lateness of 24,999 ends 9,999 past the target
// and still stores the target; 25,000 ends 10,000 past it, which is 1 ms, and from there on the
// actual time is stored.
TEST_P(WakeUpTest, TimelyWakeUpKeepsTheIdealTimeLateOneTheActual) {
    mPacer.WaitForNextFrame(60);
    const uint64_t target = mPacer.GetPreviousPresentTime() + 166'666;
    mClock->lateness = GetParam().lateness;
    mPacer.WaitForNextFrame(60);
    ASSERT_EQ(mClock->sleeps.size(), 1u);
    EXPECT_EQ(mPacer.GetPreviousPresentTime(), target + GetParam().recordedAfterTarget);
}

// The sleep ends 1.5 ms before the target plus the lateness.
INSTANTIATE_TEST_SUITE_P(Cases, WakeUpTest,
                         testing::Values(WakeUpCase { 0, 0 }, WakeUpCase { 20'000, 0 }, WakeUpCase { 24'999, 0 },
                                         WakeUpCase { 25'000, 10'000 }, WakeUpCase { 40'000, 25'000 }));

// A rate of zero must neither divide by zero nor wait, even when just one unit has passed.
TEST_F(FramePacingTest, ZeroRateDoesNotWait) {
    mPacer.WaitForNextFrame(0);
    mClock->now += 1;
    mPacer.WaitForNextFrame(0);
    EXPECT_TRUE(mClock->sleeps.empty());
    EXPECT_EQ(mClock->pauses, 0);
    EXPECT_EQ(mPacer.GetPreviousPresentTime(), mClock->now);
}

struct CounterCase {
    uint64_t counter;
    uint64_t frequency;
    uint64_t units;
};

class CounterConversionTest : public testing::TestWithParam<CounterCase> {};

// Fractions are cut off: 1,500,000,099 ns gives 15,000,000 units, without the last 99 ns. A
// frequency of zero gives 0 instead of a division by zero.
TEST_P(CounterConversionTest, ConvertsWithoutOverflow) {
    EXPECT_EQ(Yarro::PacingCounterToUnits(GetParam().counter, GetParam().frequency), GetParam().units);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CounterConversionTest,
    testing::Values(CounterCase { 0, 1'000'000'000, 0 }, CounterCase { 1'000'000'000, 1'000'000'000, 10'000'000 },
                    CounterCase { 1'500'000'099, 1'000'000'000, 15'000'000 }, CounterCase { 1, 3, 3'333'333 },
                    CounterCase { 10'000'000, 10'000'000, 10'000'000 },
                    // A year of nanoseconds would overflow a plain counter × 10,000,000.
                    CounterCase { 31'536'000'000'000'000ull, 1'000'000'000, 315'360'000'000'000ull },
                    CounterCase { 12345, 0, 0 }));

TEST(SystemPacingClockTest, SleepsAtLeastTheAskedTime) {
    auto clock = Yarro::CreateSystemPacingClock();
    const uint64_t before = clock->Now();
    clock->Sleep(20'000);
    // Just a lower bound of 2 ms, since the system may wake a sleeper later than asked.
    EXPECT_GE(clock->Now() - before, 20'000u);
}

} // namespace

}  // namespace frame_pacing_test
