// The plain OS functions on the real steady clock. These checks only wait, with
// generous guards, for things to happen; they never assert how long anything took.
// They run in this order: the last two go through the exit sequence, for good.
#include "LogCapture.h"
#include "OS/OSMesg.h"
#include "OS/OSThread.h"
#include "OS/OSTimer.h"
#include "OS/OSVI.h"
#include "OS/TimerService.h"
#include "support/TestQueues.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace real_clock_smoke_test {

namespace {

using qztest::NewQueue;

// Receives without waiting, retrying until a message comes or the guard runs out.
bool ReceiveSoon(MesgQueue* queue, OSMesg* message) {
    return qztest::WaitUntil([&] { return osRecvMesg(queue, message, OS_MESG_NOBLOCK) == 0; });
}

int64_t SteadyNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TEST(RealClock, TheConsoleClockFollowsTheSteadyClock) {
    const int64_t before = HostOs::NsToTicks(SteadyNs());
    const int64_t ticks = OSCall_GetTime();
    const int64_t after = HostOs::NsToTicks(SteadyNs());
    EXPECT_GE(ticks, before);
    EXPECT_LE(ticks, after);
    EXPECT_GE(OSCall_GetTickCount(), ticks);
}

TEST(RealClock, TimersFire) {
    MesgQueue* queue = NewQueue(8);
    OSTimer once {}, periodic {};
    osSetTimer(&once, 46'875, 0, queue, 1); // 1 ms
    osSetTimer(&periodic, 0, 46'875, queue, 2);
    OSMesg message = 0;
    int seenOnce = 0, seenPeriodic = 0;
    while (seenOnce == 0 || seenPeriodic < 3) {
        ASSERT_TRUE(ReceiveSoon(queue, &message));
        (message == 1 ? seenOnce : seenPeriodic)++;
    }
    EXPECT_EQ(OSCall_StopTimer(&periodic), 0);
    EXPECT_EQ(seenOnce, 1);
}

TEST(RealClock, TheRetracePulseShowsTheQueuedFramebuffer) {
    MesgQueue* queue = NewQueue(60);
    OSCall_SetRetraceEvent(queue, 0x56);
    OS_VI_StartRetraceThread();
    OS_VI_StartRetraceThread();
    uint16_t framebuffer[4] {};
    OSCall_SwapFramebuffer(framebuffer);
    EXPECT_EQ(OSCall_GetQueuedFramebuffer(), framebuffer);
    EXPECT_GT(OS_VI_GetSwapTime(), 0);

    OSMesg message = 0;
    for (int pulse = 0; pulse < 3; pulse++) {
        ASSERT_TRUE(ReceiveSoon(queue, &message));
        EXPECT_EQ(message, 0x56u);
    }
    EXPECT_EQ(OSCall_GetShownFramebuffer(), framebuffer);
    EXPECT_GT(OS_VI_GetLastSwapTime(), 0);
    const int64_t now = SteadyNs();
    EXPECT_GT(OS_VI_NextRetraceTime(now), now);

    OSCall_SetBlackScreen(true);
    EXPECT_TRUE(OS_VI_IsBlack());
    OSCall_SetBlackScreen(false);
    OS_VI_StopRetraceThread();
    OS_VI_StopRetraceThread();
    OSCall_SetRetraceEvent(nullptr, 0);
}

// A console thread loop as the game writes them: wait for a message, then test the
// exit flag.
struct LoopingThread {
    OSThread record {};
    MesgQueue* queue = nullptr;
    std::atomic<int32_t> turns { 0 };
    std::atomic<bool> returned { false };
};

void LoopingEntry(void* argument) {
    LoopingThread& self = *static_cast<LoopingThread*>(argument);
    for (;;) {
        osRecvMesg(self.queue, nullptr, OS_MESG_BLOCK);
        if (OS_ShouldThreadsExit()) {
            break;
        }
        self.turns++;
    }
    self.returned = true;
}

TEST(RealClockExit, ClosingTheQueuesReleasesTheThreadsAndTheJoinIsQuiet) {
    static LoopingThread threads[2];
    OS_RegisterThreadEntry(LoopingEntry);
    for (int32_t i = 0; i < 2; i++) {
        threads[i].queue = NewQueue(4);
        OSCall_CreateThread(&threads[i].record, 4 + i, LoopingEntry, &threads[i], nullptr, 50);
    }
    ASSERT_EQ(osSendMesg(threads[0].queue, 1, OS_MESG_BLOCK), 0); // one turn before it waits
    OSCall_StartThread(&threads[0].record);
    OSCall_StartThread(&threads[1].record);
    ASSERT_TRUE(qztest::AwaitBlockedWaits(threads[0].queue, 1));
    ASSERT_TRUE(qztest::AwaitBlockedWaits(threads[1].queue, 1));
    EXPECT_EQ(threads[0].turns, 1);

    qztest::LogCapture log;
    OS_RequestThreadsExit();
    EXPECT_TRUE(OS_ShouldThreadsExit());
    OS_CloseAllQueues();
    OS_JoinDecompThreads();
    EXPECT_TRUE(threads[0].returned);
    EXPECT_TRUE(threads[1].returned);
    EXPECT_EQ(log.Text().find("detaching"), std::string::npos) << log.Text();

    OSTimer pending {}, late {};
    osSetTimer(&pending, 46'875'000, 0, NewQueue(2), 1); // the timer thread runs
    OS_StopAllTimers();
    OS_StopAllTimers();
    EXPECT_EQ(osSetTimer(&late, 0, 0, NewQueue(2), 1), 0); // after the stop: does nothing
    EXPECT_EQ(HostOs::Timers().ArmedCount(), 0u);
}

// A thread that never reaches its exit check: its gate is never opened, and never
// destroyed, so the detached thread has nothing freed under it when the process ends.
void StuckEntry(void* argument) {
    auto* gate = static_cast<std::pair<std::mutex, std::condition_variable>*>(argument);
    std::unique_lock<std::mutex> lock(gate->first);
    gate->second.wait(lock, [] { return false; });
}

TEST(RealClockExit, AThreadThatNeverReturnsIsDetachedWithAWarning) {
    static auto* gate = new std::pair<std::mutex, std::condition_variable>();
    static OSThread record {};
    OS_RegisterThreadEntry(StuckEntry);
    OSCall_CreateThread(&record, 8, StuckEntry, gate, nullptr, 25);
    OSCall_StartThread(&record);

    qztest::LogCapture log;
    OS_RequestThreadsExit();
    OS_CloseAllQueues();
    OS_JoinDecompThreads(); // waits out the 2 s bound
    EXPECT_NE(log.Text().find("1 decomp thread(s) did not reach their exit check; detaching"), std::string::npos)
        << log.Text();
    // The process then ends with the thread still waiting, without terminating.
}

} // namespace

}  // namespace real_clock_smoke_test
