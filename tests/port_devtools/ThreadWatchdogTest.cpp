// The thread watchdog's passes, reports and expected stalls, on a clock the test moves.
#include "port/DevTools/ThreadWatchdog.h"
#include "port/DevTools/ThreadWatchdogReport.h"
#include "port/DevTools/ThreadWatchdogSlots.h"
#include "core1/graphics_thread.h"
#include "port/OS/OSMesg.h"
#include "port/OS/OSThreadId.h"
#include "corran/Context.h"
#include "corran/debug/CrashHandler.h"
#include "corran/utils/ErrorBox.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "support/ContextFixture.h"
#include "support/LogCapture.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <thread>

namespace thread_watchdog_test {

namespace {

// Drives the watchdog by hand: heartbeats mark a slot as alive, the test moves its own clock, and
// each ThreadWatchdog_CheckNow compares the slots with that clock. No real time has to pass, so a
// stall of a minute or an hour is checked at once. A gap is counted from the pass that first saw
// the last beat, not from the beat itself, which is why most tests run one 500 ms pass before they
// measure a threshold. Reports are read from captured log messages or from the text
// ThreadWatchdog_ReportStall returns. Two tests use real threads: one starts the watcher itself,
// the other parks a worker on a queue.
constexpr int64_t kMs = 1000000;
// The clock counts nanoseconds, so this start is 1,000,000 ms, or 1000 s.
constexpr int64_t kStart = 1000000 * kMs;
// The game thread's slot.
constexpr int32_t kWatchdogGameSlotForTest = 2;

// Atomic because the watcher thread reads it through TestClock while the test moves it.
std::atomic<int64_t> sNow { kStart };

int64_t TestClock() {
    return sNow.load();
}

class ThreadWatchdogTest : public testing::Test {
  protected:
    // The clock is set back and installed before the reset, so each test begins with empty slots
    // at the same time.
    void SetUp() override {
        sNow = kStart;
        ThreadWatchdog_SetClock(TestClock);
        ThreadWatchdog_Reset();
    }
    void TearDown() override {
        ThreadWatchdog_Reset();
        ThreadWatchdog_SetClock(nullptr);
    }

    // Runs watcher passes every 500 ms of the test clock for the given time.
    static void PassFor(int64_t ms) {
        for (int64_t elapsed = 0; elapsed < ms; elapsed += 500) {
            // The clock moves before the pass, so the last pass sees the full time. PassFor(5000)
            // makes ten passes, the tenth exactly 5000 ms on. Steps of 500 ms also stay well below
            // the two seconds at which the watcher counts as held up.
            sNow += 500 * kMs;
            ThreadWatchdog_CheckNow();
        }
    }

    // Joins the full reports, which open with a row of equals signs. The one-line "[Watchdog] ...
    // collecting state" errors are left out.
    static std::string ErrorReports(const qztest::LogCapture& log) {
        std::string text;
        for (const auto& message : log.Messages()) {
            if (message.level == spdlog::level::err && message.text.starts_with("=====")) {
                text += message.text + "\n#####\n";
            }
        }
        return text;
    }

    // A fault reported while the game's slot beats; the box exits with 0 when the game's
    // slot was not found stalled for the 30 s it showed.
    static void CrashWhileTheGameSlotBeats() {
        auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
        context->InitCrashHandler();
        // The beat and one pass arm the slot before the fault. A slot that never beat is never
        // flagged, and the test would then pass for the wrong reason.
        ThreadWatchdog_Heartbeat(kWatchdogGameSlotForTest);
        PassFor(500);
        // Stands in for the error box and runs inside the crash handler. It makes 60 passes, far
        // beyond the game slot's 5 s, and then ends the process with the verdict as its exit code.
        Corran::SetErrorBoxHandler([](const char*, const char*) {
            PassFor(30000);
            std::_Exit(ThreadWatchdog_IsStalled(kWatchdogGameSlotForTest) ? 1 : 0);
        });
        // No real fault is raised: the filter is called directly with a record that carries only
        // the exception code.
        EXCEPTION_RECORD record {};
        record.ExceptionCode = STATUS_ACCESS_VIOLATION;
        CONTEXT state {};
        EXCEPTION_POINTERS pointers { &record, &state };
        Corran::CrashHandler::ExceptionFilter(&pointers);
        // Reached only when the box handler did not end the process. Code 2 tells that apart from
        // 1, a slot found stalled.
        std::_Exit(2);
    }

    // Counts first reports and repeats alike, since both carry this heading.
    static size_t ReportCount(const qztest::LogCapture& log) {
        return log.CountContaining(spdlog::level::err, "===== Thread Watchdog: STALL DETECTED =====");
    }
};

TEST_F(ThreadWatchdogTest, FormatsDurationsInMillisecondsBelowOneSecond) {
    struct Case {
        int64_t ms;
        const char* text;
    };
    // 999 and 1000 are the two sides of the change of unit. 59999 rounds up to 60.0s and is not
    // turned into minutes.
    for (const Case& c : { Case { 0, "0ms" }, Case { 999, "999ms" }, Case { 1000, "1.0s" }, Case { 12345, "12.3s" },
                           Case { 59999, "60.0s" } }) {
        EXPECT_EQ(FormatDuration(c.ms), c.text) << c.ms;
    }
}

TEST_F(ThreadWatchdogTest, FlagsASlotOnlyOnceItsGapExceedsTheThreshold) {
    struct Case {
        int32_t slot;
        int64_t thresholdMs;
    };
    // Slots 5 and 6 have twice the bound of slots 1 and 7.
    for (const Case& c : { Case { 1, 5000 }, Case { 5, 10000 }, Case { 6, 10000 }, Case { 7, 5000 } }) {
        // Clears the slot of the previous case, which would otherwise go on ageing through this
        // one.
        ThreadWatchdog_Reset();
        ThreadWatchdog_Heartbeat(c.slot);
        PassFor(500); // arms the slot and records its change
        PassFor(c.thresholdMs);
        // With the change recorded at 500 ms, slot 1 has a gap of exactly 5000 ms at 5500 ms,
        // which is not yet a stall. The next pass makes it 5500 ms and flags it.
        EXPECT_FALSE(ThreadWatchdog_IsStalled(c.slot)) << "exactly at the threshold, slot " << c.slot;
        PassFor(500);
        EXPECT_TRUE(ThreadWatchdog_IsStalled(c.slot)) << "past the threshold, slot " << c.slot;
        ThreadWatchdog_Heartbeat(c.slot);
        PassFor(500);
        EXPECT_FALSE(ThreadWatchdog_IsStalled(c.slot)) << "beating again, slot " << c.slot;
    }
}

// While a crash's box is up (here in a process of its own, the box a stand-in that
// looks), the thread it holds is no stall: the watchdog stands still, and neither
// reports nor logs into the log the report has shut.
TEST_F(ThreadWatchdogTest, WhileACrashsBoxIsUpTheWatchdogStandsStill) {
    // In this style the child process runs the test binary afresh instead of going on from a bare
    // fork, which suits a program that may have other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(CrashWhileTheGameSlotBeats(), testing::ExitedWithCode(0), "");
}

// The configured stall bound replaces the 5 s one and doubles for the controller and
// audio slots; a bound past the limits is held to them, and none (or 0) keeps the
// defaults.
TEST_F(ThreadWatchdogTest, AConfiguredStallBoundScalesEverySlot) {
    // Comes first because the console variable set below needs a context.
    qztest::ContextScope context;
    struct Case {
        int32_t configured;
        int32_t slot;
        int64_t boundMs;
    };
    // 30000 counts as it is for slot 2 and doubled for slot 6. 0 and -4 leave the defaults, 5000
    // and 10000. 200 is raised to 1000, and 2000000000 is held to 3600000, one hour.
    for (const Case& c : { Case { 30000, 2, 30000 }, Case { 30000, 6, 60000 }, Case { 0, 1, 5000 },
                           Case { -4, 5, 10000 }, Case { 200, 1, 1000 }, Case { 2000000000, 7, 3600000 } }) {
        // Set before the reset and the first beat, so the whole case runs under one bound.
        CVarSetInteger("gDeveloperTools.WatchdogStallMs", c.configured);
        ThreadWatchdog_Reset();
        ThreadWatchdog_Heartbeat(c.slot);
        PassFor(500);
        PassFor(c.boundMs);
        EXPECT_FALSE(ThreadWatchdog_IsStalled(c.slot)) << c.configured << ", slot " << c.slot;
        PassFor(500);
        EXPECT_TRUE(ThreadWatchdog_IsStalled(c.slot)) << c.configured << ", slot " << c.slot;
    }
}

TEST_F(ThreadWatchdogTest, SlotsThatNeverBeatAreNeverFlagged) {
    qztest::LogCapture log;
    // A minute is far beyond the longest default bound of 10 s, so a slot that counted from the
    // start would show up here.
    PassFor(60000);
    for (int32_t slot = 0; slot < kWatchdogSlotCount; slot++) {
        EXPECT_FALSE(ThreadWatchdog_IsStalled(slot));
    }
    EXPECT_EQ(ReportCount(log), 0u);
}

TEST_F(ThreadWatchdogTest, TwoStallsReportTheOlderFirstThenRepeatWithoutStackEveryTenSeconds) {
    qztest::LogCapture log;
    // audio-mgr (10 s) stops first, main-loop (5 s) five seconds later: both cross
    // their thresholds at the same pass.
    ThreadWatchdog_Heartbeat(6);
    // audio-mgr's one beat is seen at 0.5 s. These eleven rounds keep main-loop alive until its
    // last beat is seen at 5.5 s.
    for (int i = 0; i < 11; i++) {
        ThreadWatchdog_Heartbeat(1);
        PassFor(500);
    }
    // Now at 10.5 s: the gaps are 10.0 s and 5.0 s, both exactly on their bounds. One more pass
    // makes them 10.5 s and 5.5 s, the figures in the report.
    PassFor(5000);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(6));
    EXPECT_FALSE(ThreadWatchdog_IsStalled(1));
    PassFor(500);
    ASSERT_TRUE(ThreadWatchdog_IsStalled(6));
    ASSERT_TRUE(ThreadWatchdog_IsStalled(1));

    // Both slots stall in one pass, yet only the older one is announced and a single report covers
    // the two.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "[Watchdog] audio-mgr stalled, collecting state"), 1u);
    ASSERT_EQ(ReportCount(log), 1u);
    const std::string report = ErrorReports(log);
    // The beats come from this thread, so the report names this thread's id for the slot.
    const std::string tid = std::to_string(OS_CurrentThreadId());
    EXPECT_NE(report.find("audio-mgr has not reported for 10.5s (tid " + tid + "), 2 stalled total, this one first\n"
                          "In loop: audioManagerThread_entry (audio_manager.c)\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  audio-mgr   STALLED"), std::string::npos) << report;
    EXPECT_NE(report.find("  main-loop   STALLED   5.5s"), std::string::npos) << report;
    EXPECT_NE(report.find("  rumble      never started\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\nContext: map="), std::string::npos) << report;

    // The first report came at 11.0 s. Nineteen passes lead to 20.5 s, still too early, and the
    // next one at 21.0 s brings the repeat.
    PassFor(9500);
    EXPECT_EQ(ReportCount(log), 1u) << "a repeat waits ten seconds";
    PassFor(500);
    ASSERT_EQ(ReportCount(log), 2u);
    // Still one: a repeat collects no state again, which goes with its missing stack.
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "stalled, collecting state"), 1u);
    const auto messages = log.Messages();
    EXPECT_EQ(messages.back().text.find("Stack:"), std::string::npos) << "a repeat carries no stack";

    // Both slots recover at the next pass, which ends the episode and with it the ten-second
    // repeats.
    ThreadWatchdog_Heartbeat(6);
    ThreadWatchdog_Heartbeat(1);
    PassFor(500);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(6));
    ThreadWatchdog_Heartbeat(6);
    // Six seconds exceed main-loop's bound but not audio-mgr's 10 s. main-loop therefore stalls
    // alone and is announced under its own name for the first time.
    PassFor(6000);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "[Watchdog] main-loop stalled, collecting state"), 1u)
        << "a new episode starts with a new first report";
}

TEST_F(ThreadWatchdogTest, ExpectedStallsSuspendReportingAndRestartTheTimersAfterwards) {
    qztest::LogCapture log;
    ThreadWatchdog_Heartbeat(2);
    PassFor(500);
    ThreadWatchdog_BeginExpectedStall("reason A");
    // The calls nest: suppression lasts until both have ended, here the inner one first.
    ThreadWatchdog_BeginExpectedStall("reason B");
    PassFor(20000);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(2));
    ThreadWatchdog_EndExpectedStall("reason B");
    PassFor(1000);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(2)) << "still nested";
    ThreadWatchdog_EndExpectedStall("reason A");
    // Two passes: the first restarts the timers and the second brings the gap to 500 ms. The 4500
    // ms that follow make it exactly 5000, not yet a stall, and one more pass goes over.
    PassFor(1000);
    PassFor(4500);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(2)) << "timers restarted one pass after the end";
    PassFor(500);
    EXPECT_TRUE(ThreadWatchdog_IsStalled(2));

    // Only the outermost pair is logged, so reason B leaves no line at all.
    EXPECT_EQ(log.Count(spdlog::level::debug, "[Watchdog] stall reporting suppressed: reason A"), 1u);
    EXPECT_EQ(log.Count(spdlog::level::debug, "[Watchdog] stall reporting resumed: reason A"), 1u);
    EXPECT_EQ(log.CountContaining(spdlog::level::debug, "reason B"), 0u);
}

TEST_F(ThreadWatchdogTest, EndWithoutBeginWarnsAndTheNextBeginStillSuppresses) {
    qztest::LogCapture log;
    // An unmatched End must leave no debt behind. If it took the nesting to -1, the Begin below
    // would only bring it back to 0, and slot 0 would be flagged during the 20 s.
    ThreadWatchdog_EndExpectedStall(nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::warn, "[Watchdog] ThreadWatchdog_EndExpectedStall without a matching Begin"));
    ThreadWatchdog_Heartbeat(0);
    PassFor(500);
    // A null reason is allowed and is logged as a question mark.
    ThreadWatchdog_BeginExpectedStall(nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "[Watchdog] stall reporting suppressed: ?"));
    PassFor(20000);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(0));
    ThreadWatchdog_EndExpectedStall(nullptr);
    EXPECT_TRUE(log.Has(spdlog::level::debug, "[Watchdog] stall reporting resumed: ?"));
}

TEST_F(ThreadWatchdogTest, AWatcherHeldUpBeyondTwoSecondsBlamesNoThread) {
    ThreadWatchdog_Heartbeat(3);
    PassFor(500);
    sNow += 30000 * kMs; // the machine slept
    // One pass after a jump of 30 s, where PassFor would have made sixty. The watcher itself was
    // late, so the pass restarts the timers instead of flagging slot 3, and the full 5 s bound
    // runs again from here.
    ThreadWatchdog_CheckNow();
    EXPECT_FALSE(ThreadWatchdog_IsStalled(3));
    PassFor(5000);
    EXPECT_FALSE(ThreadWatchdog_IsStalled(3));
    PassFor(500);
    EXPECT_TRUE(ThreadWatchdog_IsStalled(3));
}

TEST_F(ThreadWatchdogTest, ASnapshotBeforeStartShowsEveryThreadNeverStarted) {
    qztest::LogCapture log;
    ThreadWatchdog_DumpNow();
    const auto messages = log.Messages();
    // Asserted, not expected, because the next lines index the first message.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].level, spdlog::level::info);
    const std::string& text = messages[0].text;
    EXPECT_TRUE(text.starts_with("===== Thread Watchdog: snapshot, no stall =====\n")) << text;
    // The names stand in slot order from 0, as the other tests show for 1 main-loop, 3 thread5, 6
    // audio-mgr and 7 rumble. Each is padded to eleven characters, so the spacing is checked too.
    for (const char* name :
         { "vi-ticker", "main-loop", "game-tick", "thread5", "vimgr", "joy", "audio-mgr", "rumble" }) {
        EXPECT_NE(text.find(fmt::format("  {:<11} never started\n", name)), std::string::npos) << name;
    }
    EXPECT_NE(text.find("\nPipeline: sUnkFlag1="), std::string::npos) << text;
    EXPECT_NE(text.find("\nFrame pacing: D_802808D8="), std::string::npos) << text;
    EXPECT_NE(text.find("\nSI/audio: joyBusy="), std::string::npos) << text;
}

TEST_F(ThreadWatchdogTest, ASnapshotShowsBeatingSlotsOk) {
    ThreadWatchdog_Heartbeat(6);
    ThreadWatchdog_Heartbeat(6);
    PassFor(500);
    // Moves the clock without a pass, so the change stays recorded 1.5 s back and the report has
    // to work out the age from the time it is given.
    sNow += 1500 * kMs;
    // With no stall array the result is a plain snapshot, and the slot reads ok with its two
    // beats.
    const std::string text = ThreadWatchdog_ReportStall(nullptr, TestClock(), "");
    const std::string expected =
        fmt::format("  {:<11} {:<7} {:>6} tid {:<6} {} beats\n", "audio-mgr", "ok", "1.5s", OS_CurrentThreadId(), 2);
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(ThreadWatchdogTest, KnownQueuesAreNamedAndOthersAreUnmapped) {
    const WatchdogQueueInfo scheduler = ThreadWatchdog_DescribeQueue(sched_queue_get());
    EXPECT_TRUE(scheduler.known);
    EXPECT_STREQ(scheduler.name, "sThread5MesgQueue (graphics_thread.c)");
    // A queue is recognised by its address, so a fresh one on the stack matches none. Its name and
    // producers are still readable words that a report can print.
    MesgQueue other = {};
    const WatchdogQueueInfo unknown = ThreadWatchdog_DescribeQueue(&other);
    EXPECT_FALSE(unknown.known);
    EXPECT_STREQ(unknown.name, "unmapped queue");
    EXPECT_STREQ(unknown.producers, "unknown");
}

// Whether a watcher pass has run at the test clock's current time (slot 1 beats).
bool PassedNow() {
    // A pass stores the clock here only when it finds a new beat, so the caller has to beat slot 1
    // first and then leave the clock alone.
    return ThreadWatchdog_Slot(1).lastChange.load() == sNow.load();
}

// The threads this process runs now.
size_t ProcessThreads() {
    // Linux keeps one entry per thread in this directory, so counting the entries counts the
    // threads.
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<size_t>(std::distance(begin(tasks), end(tasks)));
}

TEST_F(ThreadWatchdogTest, StartTwiceAndStopTwiceAreHarmless) {
    // Stops a watcher that may already be running, which would otherwise be counted in the base
    // number below.
    ThreadWatchdog_Stop();
    const size_t threads = ProcessThreads();
    ThreadWatchdog_Heartbeat(1);
    ThreadWatchdog_Start();
    ThreadWatchdog_Start();
    EXPECT_EQ(ProcessThreads(), threads + 1) << "one watcher";
    EXPECT_TRUE(qztest::WaitUntil(PassedNow)) << "the watcher runs its passes";
    ThreadWatchdog_Stop();
    ThreadWatchdog_Stop();
    // Stopped and joined: it starts again with one watcher.
    sNow += 100 * kMs;
    // Both the moved clock and the new beat are needed. Without the first, PassedNow would be true
    // at once from the earlier run; without the second, a pass would have no change to record.
    ThreadWatchdog_Heartbeat(1);
    ThreadWatchdog_Start();
    EXPECT_TRUE(qztest::WaitUntil(PassedNow)) << "started again after the stops";
    // Ends the watcher before TearDown resets the slots and takes the test clock away.
    ThreadWatchdog_Stop();
}

} // namespace

// A watched thread that parks on a queue nobody posts to; exported, so its name shows
// in the stack the watchdog takes.
extern "C" __attribute__((noinline)) void WatchdogTest_ParkedWorker(MesgQueue* queue) {
    // One beat arms slot 3, thread5, under this thread's id. The thread then blocks and never
    // beats again.
    ThreadWatchdog_Heartbeat(3);
    osRecvMesg(queue, nullptr, OS_MESG_BLOCK);
    // Keeps the wait from becoming a tail call, which would leave this frame off the stack.
    asm volatile("" ::: "memory");
}

namespace {

TEST_F(ThreadWatchdogTest, ABlockedThreadsReportNamesItsQueueAndItsFunction) {
    OSMesg slots[1];
    MesgQueue queue = {};
    OSCall_CreateQueue(&queue, slots, 1);
    OS_SetQueueOpen(&queue, true);
    // Atomic because the worker writes it while the test thread reads it in the wait below.
    std::atomic<int32_t> workerId { 0 };
    std::thread worker([&] {
        workerId = OS_CurrentThreadId();
        WatchdogTest_ParkedWorker(&queue);
    });
    // Waits until the worker is really parked. If the passes started earlier, the slot might not
    // be armed or the report might find no queue wait.
    ASSERT_TRUE(qztest::WaitUntil([&] {
        BlockedWait waits[OS_BLOCKED_WAIT_SLOTS] = {};
        const int32_t count = OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS);
        for (int32_t i = 0; i < count; i++) {
            // Both queue and thread must match, so a wait by another thread is not taken for the
            // worker's.
            if (waits[i].queue == &queue && waits[i].threadId == workerId.load()) {
                return true;
            }
        }
        return false;
    }));

    qztest::LogCapture log;
    // The change is seen at 0.5 s, and the twelfth pass at 6 s finds a gap of 5.5 s, so the report
    // is written while the worker is still parked.
    PassFor(6000);
    // The message releases the worker, and the join follows before the queue and its slot on this
    // stack go away.
    osSendMesg(&queue, 0, OS_MESG_NOBLOCK);
    worker.join();

    const std::string report = ErrorReports(log);
    EXPECT_NE(report.find("thread5 has not reported for"), std::string::npos) << report;
    // 0/1 means no message held and room for one.
    EXPECT_NE(report.find("Parked at: osRecvMesg (empty) on unmapped queue 0/1\nProducers: unknown\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  recv unmapped queue 0/1"), std::string::npos) << report;
    EXPECT_NE(report.find("\nStack:\n  #00 "), std::string::npos) << report;
    EXPECT_NE(report.find(" WatchdogTest_ParkedWorker+0x"), std::string::npos) << report;
    OS_SetQueueOpen(&queue, false);
}

TEST_F(ThreadWatchdogTest, AStalledThreadWithoutQueueOrStackGetsTheCandidatesLine) {
    ThreadWatchdog_Heartbeat(7);
    PassFor(6000);
    bool stalled[kWatchdogSlotCount] = {};
    // Marks slot 7 by hand, so the text is built for this one slot whatever the passes logged.
    stalled[7] = true;
    const std::string report = ThreadWatchdog_ReportStall(stalled, TestClock(), "");
    EXPECT_NE(report.find("rumble has not reported for 5.5s (tid " + std::to_string(OS_CurrentThreadId()) + ")\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("Parked at: no queue wait, so loop/mutex/condvar. Candidates: func_8024F450 -> D_802816E8 "
                          "wait via zvMotor_startMotor/stopMotor/reinitialize; __osMotorAccess -> ControlDeck rumble\n"),
              std::string::npos)
        << report;
    // Given a stack, the same stall points to it instead of listing candidates, and the stack
    // closes the report.
    const std::string withStack = ThreadWatchdog_ReportStall(stalled, TestClock(), "Stack:\n  #00 x+0x1\n");
    EXPECT_NE(withStack.find("Parked at: no queue wait; see Stack below\n"), std::string::npos) << withStack;
    EXPECT_TRUE(withStack.ends_with("\nStack:\n  #00 x+0x1\n")) << withStack;
}

} // namespace

}  // namespace thread_watchdog_test
