/*
 * Checks the pulse timing twice: first the pure grid arithmetic with parameter tables, then a
 * running RetraceService on a manual clock. The fixture directs the VI event to a queue, starts
 * the pulse thread and moves time in steps, so that a test can count the messages and compare the
 * reported times to the nanosecond. Planned pulse times and actual wake-up times are kept apart
 * throughout: the grid follows the first, framebuffer changes are stamped with the second.
 */
#include "OS/RetraceService.h"
#include "support/ManualClock.h"
#include "support/TestQueues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace retrace_service_test {

namespace {

using HostOs::kRetracePeriodNs;
using HostOs::RetraceService;
using qztest::Drain;
using qztest::NewQueue;

constexpr int64_t P = kRetracePeriodNs;
constexpr int64_t kMs = 1'000'000;
constexpr int64_t L = 5'000'000'000;

// A zero in last or time stands for "not known yet" and gives 0 instead of a grid point.
struct GridCase {
    int64_t last;
    int64_t time;
    int64_t next;
};

class NextRetrace : public testing::TestWithParam<GridCase> {};

TEST_P(NextRetrace, IsTheFirstGridPointStrictlyAfter) {
    EXPECT_EQ(HostOs::NextRetraceTime(GetParam().last, GetParam().time), GetParam().next);
}

// The grid runs both ways from last, so times before it need rounding down, not toward zero: L - 1
// gives L, and L - P - 1 gives L - P. A time exactly on a point moves on to the next: L + P gives
// L + 2P.
INSTANTIATE_TEST_SUITE_P(Grid, NextRetrace,
                         testing::Values(GridCase { 0, L, 0 }, GridCase { L, 0, 0 }, GridCase { L, L, L + P },
                                         GridCase { L, L + 1, L + P }, GridCase { L, L + P - 1, L + P },
                                         GridCase { L, L + P, L + 2 * P }, GridCase { L, L + 10 * P + 5, L + 11 * P },
                                         GridCase { L, L - 1, L }, GridCase { L, L - P, L },
                                         GridCase { L, L - P - 1, L - P }, GridCase { L, L - 3 * P, L - 2 * P }),
                         [](const testing::TestParamInfo<GridCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

struct LateCase {
    int64_t late;
    int64_t next; // relative to the planned pulse
};

class FollowingRetrace : public testing::TestWithParam<LateCase> {};

TEST_P(FollowingRetrace, KeepsTheGridUnlessMoreThan100msLate) {
    EXPECT_EQ(HostOs::FollowingRetrace(L, L + GetParam().late) - L, GetParam().next);
}

// The limit itself still keeps the grid: 100 ms late plans L + P. One nanosecond more restarts it
// from the wake-up, so the next pulse is a full period after that moment.
INSTANTIATE_TEST_SUITE_P(Lateness, FollowingRetrace,
                         testing::Values(LateCase { 0, P }, LateCase { 5 * kMs, P }, LateCase { 100 * kMs, P },
                                         LateCase { 100 * kMs + 1, 100 * kMs + 1 + P },
                                         LateCase { 150 * kMs, 150 * kMs + P }),
                         [](const testing::TestParamInfo<LateCase>& info) {
                             // The lateness can serve as the test name because the values are
                             // distinct and not negative; a minus sign is not allowed there.
                             return "Late" + std::to_string(info.param.late) + "ns";
                         });

// The pulse thread runs on the manual clock; after each step it has posted every pulse
// the clock allowed and sleeps again.
class RetraceServiceTest : public testing::Test {
  protected:
    // The event queue is set before the thread starts, so the first pulse has somewhere to go.
    // Step(0) then lets the thread reach its first sleep before any time passes, which puts the
    // first pulse at mStart + P.
    void SetUp() override {
        mQueue = NewQueue(60);
        OSCall_SetEventQueue(OS_EVENT_VI, mQueue, 0x56);
        mStart = mClock->NowNs();
        mRetrace.Start();
        Step(0);
    }
    void TearDown() override {
        mRetrace.Stop();
        OSCall_SetEventQueue(OS_EVENT_VI, nullptr, 0);
    }

    void Step(int64_t ns) { ASSERT_TRUE(mClock->Advance(ns, 1)); }
    // Empties the queue, so each call counts the pulses since the one before.
    size_t Pulses() { return Drain(mQueue).size(); }

    std::shared_ptr<qztest::ManualClock> mClock = std::make_shared<qztest::ManualClock>();
    RetraceService mRetrace { mClock };
    MesgQueue* mQueue = nullptr;
    int64_t mStart = 0;
};

TEST_F(RetraceServiceTest, PulsesOnAFixedGrid) {
    EXPECT_EQ(mRetrace.LastRetraceTime(), 0);
    Step(P - 1);
    EXPECT_EQ(Pulses(), 0u);
    Step(1);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(mRetrace.LastRetraceTime(), mStart + P);
    Step(3 * kMs); // a short delay is absorbed by the grid
    Step(P - 3 * kMs);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(mRetrace.LastRetraceTime(), mStart + 2 * P);
    EXPECT_EQ(mRetrace.NextRetraceAfter(mStart + 2 * P), mStart + 3 * P);
}

TEST_F(RetraceServiceTest, AWakeUp5msLateKeepsTheGrid) {
    Step(P + 5 * kMs);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(mRetrace.LastRetraceTime(), mStart + P);
    Step(P - 5 * kMs - 1);
    EXPECT_EQ(Pulses(), 0u);
    Step(1);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(mRetrace.LastRetraceTime(), mStart + 2 * P);
}

// The late pulse is still recorded under its planned time, mStart + P, but the next comes at woke
// + P. The periods missed in between are dropped, not posted in a burst.
TEST_F(RetraceServiceTest, AWakeUp150msLatePostsOnePulseAndMovesTheGrid) {
    Step(P + 150 * kMs);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(mRetrace.LastRetraceTime(), mStart + P);
    const int64_t woke = mStart + P + 150 * kMs;
    Step(P - 1);
    EXPECT_EQ(Pulses(), 0u);
    Step(1);
    EXPECT_EQ(Pulses(), 1u);
    EXPECT_EQ(mRetrace.LastRetraceTime(), woke + P);
}

// A swap is stamped when it is queued, at mStart + 1000, and takes effect at the next pulse.
// LastSwapTime is the moment the thread woke, not the grid point: the last change reads 3P + 2 ms
// after the start, although that pulse was planned for 3P.
TEST_F(RetraceServiceTest, ShowsTheQueuedFramebufferFromTheNextPulse) {
    uint16_t buffers[2][4] {};
    Step(1000);
    mRetrace.SwapFramebuffer(buffers[0]);
    EXPECT_EQ(mRetrace.SwapTime(), mStart + 1000);
    EXPECT_EQ(mRetrace.QueuedFramebuffer(), buffers[0]);
    EXPECT_EQ(mRetrace.ShownFramebuffer(), nullptr);
    EXPECT_EQ(mRetrace.LastSwapTime(), 0);

    Step(P - 1000);
    EXPECT_EQ(mRetrace.ShownFramebuffer(), buffers[0]);
    EXPECT_EQ(mRetrace.LastSwapTime(), mStart + P);

    Step(P); // nothing new queued: the change time stays
    EXPECT_EQ(mRetrace.LastSwapTime(), mStart + P);

    mRetrace.SwapFramebuffer(buffers[1]);
    Step(P + 2 * kMs);
    EXPECT_EQ(mRetrace.ShownFramebuffer(), buffers[1]);
    EXPECT_EQ(mRetrace.LastSwapTime(), mStart + 3 * P + 2 * kMs);
}

// Five pulses meet room for two messages. The surplus is dropped without blocking the pulse
// thread, which has to be asleep again for each Step to succeed.
TEST_F(RetraceServiceTest, AFullQueueDoesNotPileUpRetraces) {
    MesgQueue* small = NewQueue(2);
    OSCall_SetEventQueue(OS_EVENT_VI, small, 1);
    for (int i = 0; i < 5; i++) {
        Step(P);
    }
    EXPECT_EQ(small->validCount, 2);
}

// TearDown stops the service once more, and being woken by Stop does not count as a pulse.
TEST_F(RetraceServiceTest, StartAndStopAreIdempotentAndStopNeedsNoTimeToPass) {
    mRetrace.Start();
    mRetrace.Stop(); // wakes the sleeping thread without any time passing
    mRetrace.Stop();
    EXPECT_EQ(Pulses(), 0u);
}

TEST(RetraceBlackScreen, IsAPlainFlag) {
    RetraceService retrace(std::make_shared<qztest::ManualClock>());
    EXPECT_FALSE(retrace.IsBlack());
    retrace.SetBlackScreen(true);
    EXPECT_TRUE(retrace.IsBlack());
    retrace.SetBlackScreen(false);
    EXPECT_FALSE(retrace.IsBlack());
}

} // namespace

}  // namespace retrace_service_test
