/*
 * Checks the conversion between console ticks and nanoseconds, then the timer service that posts a
 * message to a queue when a countdown ends. Time comes from a manual clock shared by the test and
 * the service, so a deadline passes only when a test advances it. The usual path is Set, which
 * fixes a deadline from the clock, then Settle, which moves the clock and waits for the timer
 * thread, then Drain, which takes what arrived. Draining without settling first would race with
 * that thread.
 */
#include "OS/TimerService.h"
#include "support/ManualClock.h"
#include "support/TestQueues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace timer_service_test {

namespace {

using HostOs::TicksToNs;
using HostOs::TimerService;
using qztest::Drain;
using qztest::NewQueue;

struct TickCase {
    uint64_t ticks;
    uint64_t ns;
};

class TickConversion : public testing::TestWithParam<TickCase> {};

TEST_P(TickConversion, MultipliesBy64AndDividesBy3) {
    EXPECT_EQ(TicksToNs(GetParam().ticks), GetParam().ns);
}

// The quotient is cut, not rounded: 1 tick is 64 / 3 = 21 ns. In the last case (2^58 + 3) * 64 is
// 2^64 + 192, which wraps to 192 and gives 64.
INSTANTIATE_TEST_SUITE_P(Ticks, TickConversion,
                         testing::Values(TickCase { 0, 0 }, TickCase { 1, 21 }, TickCase { 3, 64 },
                                         TickCase { 280'000, 5'973'333 }, TickCase { 694'444, 14'814'805 },
                                         // the product wraps from 2^58 ticks on
                                         TickCase { 1ull << 58, 0 }, TickCase { (1ull << 58) + 3, 64 }),
                         [](const testing::TestParamInfo<TickCase>& info) {
                             // gtest needs a unique name per case, so two cases may not share a
                             // tick count.
                             return "Ticks" + std::to_string(info.param.ticks);
                         });

TEST(ConsoleClock, TicksOfNanosecondsTruncate) {
    EXPECT_EQ(HostOs::NsToTicks(0), 0);
    EXPECT_EQ(HostOs::NsToTicks(64), 3);
    EXPECT_EQ(HostOs::NsToTicks(63), 2);
    EXPECT_EQ(HostOs::NsToTicks(1'000'000'000), 46'875'000);
    EXPECT_EQ(HostOs::NsToTicks(-64), -3);
}

// Every test drives the timer thread through the manual clock: after each step the
// thread has done all the work the clock allowed and sleeps again.
class TimerServiceTest : public testing::Test {
  protected:
    void SetUp() override { mQueue = NewQueue(16); }

    // Lets the timer thread settle after an arm, a disarm or a move of the clock.
    void Settle(int64_t advanceNs = 0) { ASSERT_TRUE(mClock->Advance(advanceNs, 1)); }

    // A multiple of 3 ticks converts without a remainder, so 100 * kTicks is exactly 6400 ns and
    // deadlines can be tested to the nanosecond.
    static constexpr uint64_t kTicks = 3; // 64 ns
    // Declared before mTimers because members are initialised in this order and the service takes
    // the clock in its initialiser.
    std::shared_ptr<qztest::ManualClock> mClock = std::make_shared<qztest::ManualClock>();
    TimerService mTimers { mClock };
    MesgQueue* mQueue = nullptr;
    OSTimer mTimer[2] {};
};

TEST_F(TimerServiceTest, ACountdownOfZeroFiresOnTheNextPassAndOnceOnly) {
    mTimers.Set(&mTimer[0], 0, 0, mQueue, 11);
    Settle();
    EXPECT_EQ(Drain(mQueue), std::vector<OSMesg> { 11 });
    EXPECT_EQ(mTimers.ArmedCount(), 0u);
    Settle(1'000'000'000);
    EXPECT_TRUE(Drain(mQueue).empty());
}

TEST_F(TimerServiceTest, TheNextDeadlineIsTheEarliestArmedOne) {
    const int64_t start = mClock->NowNs();
    EXPECT_FALSE(mTimers.NextDeadline().has_value());
    mTimers.Set(&mTimer[0], 300 * kTicks, 0, mQueue, 1);
    mTimers.Set(&mTimer[1], 100 * kTicks, 0, mQueue, 2);
    EXPECT_EQ(mTimers.NextDeadline(), start + 6400);
    mTimers.Stop(&mTimer[1]);
    EXPECT_EQ(mTimers.NextDeadline(), start + 19200);
}

TEST_F(TimerServiceTest, AOneShotFiresWhenItsDeadlinePasses) {
    const int64_t start = mClock->NowNs();
    mTimers.Set(&mTimer[0], 100 * kTicks, 0, mQueue, 5);
    EXPECT_EQ(mTimers.Find(&mTimer[0])->deadline, start + 6400);
    // One nanosecond short of the deadline; the next step lands exactly on it, so a deadline equal
    // to the current time counts as passed.
    Settle(6399);
    EXPECT_TRUE(Drain(mQueue).empty());
    Settle(1);
    EXPECT_EQ(Drain(mQueue), std::vector<OSMesg> { 5 });
    EXPECT_FALSE(mTimers.Find(&mTimer[0]).has_value());
}

TEST_F(TimerServiceTest, ReArmingReplacesEverythingAndTheOldDeadlineDoesNotFire) {
    MesgQueue* other = NewQueue(4);
    mTimers.Set(&mTimer[0], 10 * kTicks, 0, mQueue, 1);
    Settle();
    mTimers.Set(&mTimer[0], 100 * kTicks, 50 * kTicks, other, 2);
    Settle(640); // past the first deadline
    EXPECT_TRUE(Drain(mQueue).empty());
    EXPECT_TRUE(Drain(other).empty());
    // Brings the total to 6400 ns, the second deadline: the clock had not yet moved when the timer
    // was armed again.
    Settle(6400 - 640);
    EXPECT_EQ(Drain(other), std::vector<OSMesg> { 2 });
    EXPECT_TRUE(Drain(mQueue).empty());
    EXPECT_EQ(mTimers.Find(&mTimer[0])->interval, 3200);
}

TEST_F(TimerServiceTest, ALatePeriodicTimerCatchesUpOncePerInterval) {
    const int64_t start = mClock->NowNs();
    mTimers.Set(&mTimer[0], 10 * kTicks, 10 * kTicks, mQueue, 9); // every 640 ns
    Settle();
    Settle(640 * 4 + 100); // deadlines 640, 1280, 1920 and 2560 have passed
    EXPECT_EQ(Drain(mQueue), (std::vector<OSMesg> { 9, 9, 9, 9 }));
    // The next deadline follows the grid, not the time the thread woke.
    EXPECT_EQ(mTimers.Find(&mTimer[0])->deadline, start + 640 * 5);
    // 2660 + 540 = 3200 ns, the fifth deadline on the grid.
    Settle(540);
    EXPECT_EQ(Drain(mQueue), std::vector<OSMesg> { 9 });
}

TEST_F(TimerServiceTest, EqualDeadlinesFireInRecordAddressOrder) {
    // Armed in reverse with the clock standing still, so the deadlines are equal and the order of
    // arming cannot explain the result.
    mTimers.Set(&mTimer[1], 10 * kTicks, 0, mQueue, 1);
    mTimers.Set(&mTimer[0], 10 * kTicks, 0, mQueue, 0);
    Settle();
    Settle(640);
    EXPECT_EQ(Drain(mQueue), (std::vector<OSMesg> { 0, 1 }));
}

TEST_F(TimerServiceTest, EarlierDeadlinesFireFirst) {
    mTimers.Set(&mTimer[0], 20 * kTicks, 0, mQueue, 0);
    mTimers.Set(&mTimer[1], 10 * kTicks, 0, mQueue, 1);
    Settle();
    // Both deadlines, 640 and 1280, pass in one step, so the service has to sort them; address
    // order would put 0 first.
    Settle(1280);
    EXPECT_EQ(Drain(mQueue), (std::vector<OSMesg> { 1, 0 }));
}

TEST_F(TimerServiceTest, ADisarmedTimerNeverFires) {
    mTimers.Set(&mTimer[0], 10 * kTicks, 10 * kTicks, mQueue, 1);
    Settle();
    mTimers.Stop(&mTimer[0]);
    Settle(1'000'000);
    EXPECT_TRUE(Drain(mQueue).empty());
    EXPECT_EQ(mTimers.ArmedCount(), 0u);
}

TEST_F(TimerServiceTest, AFullQueueLosesTheMessageAndBlocksNothing) {
    MesgQueue* full = NewQueue(1);
    // Takes the only slot, so message 1 has nowhere to go; message 2 arriving later shows that the
    // thread went on.
    ASSERT_EQ(osSendMesg(full, 77, OS_MESG_NOBLOCK), 0);
    mTimers.Set(&mTimer[0], 0, 0, full, 1);
    mTimers.Set(&mTimer[1], 10 * kTicks, 0, mQueue, 2);
    Settle();
    Settle(640);
    EXPECT_EQ(Drain(full), std::vector<OSMesg> { 77 });
    EXPECT_EQ(Drain(mQueue), std::vector<OSMesg> { 2 });
}

TEST_F(TimerServiceTest, NothingArmsAfterTheStop) {
    mTimers.Set(&mTimer[0], 10 * kTicks, 0, mQueue, 1);
    Settle();
    mTimers.StopAll();
    EXPECT_EQ(mTimers.ArmedCount(), 0u);
    mTimers.Set(&mTimer[1], 0, 0, mQueue, 2);
    EXPECT_EQ(mTimers.ArmedCount(), 0u);
    mTimers.StopAll(); // a second stop does nothing
    EXPECT_TRUE(Drain(mQueue).empty());
}

// Stopping a service that has armed nothing leaves it usable, unlike the stop in
// NothingArmsAfterTheStop, which follows a Set.
TEST(TimerServiceStop, BeforeAnyTimerDoesNotPreventArming) {
    auto clock = std::make_shared<qztest::ManualClock>();
    TimerService timers(clock);
    timers.StopAll();
    OSTimer timer {};
    MesgQueue* queue = NewQueue(2);
    timers.Set(&timer, 0, 0, queue, 3);
    ASSERT_TRUE(clock->Advance(0, 1));
    EXPECT_EQ(Drain(queue), std::vector<OSMesg> { 3 });
}

} // namespace

}  // namespace timer_service_test
