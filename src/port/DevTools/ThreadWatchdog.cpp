// The thread watchdog's heartbeats, watcher thread and expected stalls.
#include "ThreadWatchdog.h"

#include "ThreadWatchdogSlots.h"
#include "corran/debug/CrashHandler.h"
#include "libquillon/bridge/consolevariablebridge.h"
#include "port/OS/OSThreadId.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#ifdef __linux__
#include <pthread.h>
#endif

namespace {

using namespace std::chrono_literals;

constexpr int64_t kNsPerMs = 1000000;
// Passes normally come about 500 ms apart. A gap above 2 s means the watcher itself did not run,
// so the silence it measured says nothing about the watched threads and their timers restart.
constexpr int64_t kWatcherHeldUpNs = 2000 * kNsPerMs;
// While a stall lasts, the report is repeated at this interval instead of on every pass.
constexpr int64_t kRepeatReportNs = 10000 * kNsPerMs;
constexpr auto kPollPeriod = 500ms;

// The stall bound in milliseconds, when set, of the slots bound to 5 s; the slots
// bound to 10 s keep twice it. A slower machine (a debugger, a loaded build host)
// sets a longer one.
constexpr const char* kStallBoundKey = "gDeveloperTools.WatchdogStallMs";
constexpr int64_t kDefaultStallBoundMs = 5000;
constexpr int64_t kShortestStallBoundMs = 1000;
constexpr int64_t kLongestStallBoundMs = 3600 * 1000;

// The order is the slot number that callers pass to ThreadWatchdog_Heartbeat, so a row can't move
// without its callers. The last value is the stall bound in milliseconds at the default setting;
// StallBoundMs scales it in proportion to kDefaultStallBoundMs.
const std::array<WatchdogSlotInfo, kWatchdogSlotCount> kSlotInfo = { {
    { "vi-ticker", "osCreateViManager ticker (OS_VI.cpp)", "sleep_until; OS_SendEventMesg -> sMesgMutex", 5000 },
    { "main-loop", "SDL_main service loop (Game.cpp)",
      "HandleEvents (SDL/window), ProcessGfxCommands (renderer present/DXGI wait), DrainRenderService callback, "
      "OS_SiService -> ControlDeck",
      5000 },
    { "game-tick", "push_frame -> mainLoop (Game.cpp)",
      "port_runOnRenderThread sSvcCv handoff; port_lockAudio (gAudioLock); ProcessGfxCommands std::async waits; "
      "map-load I/O",
      5000 },
    { "thread5", "thread5_entry (graphics_thread.c)", "sMesgMutex; a handler blocking in osSendMesg on a full queue",
      5000 },
    { "vimgr", "viMgr_entry (vimgr.c)", "sMesgMutex", 5000 },
    { "joy", "joy_main (joy.c)",
      "func_8024F450 -> D_802816E8 wait; port_shapeControllerInput; CALL_EVENT(OnControllerUpdate)", 10000 },
    { "audio-mgr", "audioManagerThread_entry (audio_manager.c)",
      "port_lockAudio (gAudioLock) in audioManager_handleFrameMsg", 10000 },
    { "rumble", "zvMotor_entry (zvmotor.c)",
      "func_8024F450 -> D_802816E8 wait via zvMotor_startMotor/stopMotor/reinitialize; __osMotorAccess -> ControlDeck "
      "rumble",
      5000 },
} };

std::array<WatchdogSlot, kWatchdogSlotCount> sSlots;
// The verdicts of the latest full pass, kept apart from the slots so that ThreadWatchdog_IsStalled
// can read them from other threads.
std::array<std::atomic<bool>, kWatchdogSlotCount> sStalled {};

// How many expected stalls are open. Anything above 0 makes a pass restart the timers instead of
// flagging slots.
std::atomic<int32_t> sExpectedDepth { 0 };
std::atomic<const char*> sExpectedReason { nullptr };

// The watcher's memory between passes.
struct WatcherState {
    int64_t previousPass = 0;
    bool reported = false;
    int64_t lastReport = 0;
    bool suppressedBefore = false;
};
WatcherState sWatcher;

int64_t SteadyNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::atomic<WatchdogClock> sClock { SteadyNow };

std::atomic<bool> sRunning { false };
std::mutex sWakeMutex;
std::condition_variable sWake;
std::thread sWatcherThread;

bool ValidSlot(int32_t slot) {
    return slot >= 0 && slot < kWatchdogSlotCount;
}

// How long the slot may go without a beat: its own bound, scaled to the configured
// one (0 or less: none configured).
int64_t StallBoundMs(int32_t slot, int32_t configured) {
    if (configured <= 0) {
        return kSlotInfo[slot].thresholdMs;
    }
    // A setting of 500 is raised to 1000, which gives a 5000 ms slot 1000 * 5000 / 5000 = 1000 ms
    // and a 10000 ms slot 2000 ms. A setting of 20000 gives them 20000 and 40000 ms.
    const int64_t bound = std::clamp<int64_t>(configured, kShortestStallBoundMs, kLongestStallBoundMs);
    return bound * kSlotInfo[slot].thresholdMs / kDefaultStallBoundMs;
}

void LogReportIfDue(const bool* stalled, int64_t now) {
    const int32_t first = ThreadWatchdog_FirstStalled(stalled);
    if (first < 0) {
        // Once no slot is flagged the episode is over, so the next stall is reported at once and
        // with a fresh stack, even within the repeat interval.
        sWatcher.reported = false;
        return;
    }
    if (sWatcher.reported && now - sWatcher.lastReport < kRepeatReportNs) {
        return;
    }
    std::string stack;
    // Only the first report of an episode carries a stack; repeats pass an empty one. The short
    // line is logged before the capture because the capture can wait on a thread that does not
    // answer, and the slot's name is then already in the log.
    if (!sWatcher.reported) {
        SPDLOG_ERROR("[Watchdog] {} stalled, collecting state", kSlotInfo[first].name);
        stack = ThreadWatchdog_CaptureStack(first);
    }
    SPDLOG_ERROR("{}", ThreadWatchdog_ReportStall(stalled, now, stack));
    sWatcher.reported = true;
    sWatcher.lastReport = now;
}

void Watch() {
#ifdef __linux__
    // Named for the tests, which count its passes.
    pthread_setname_np(pthread_self(), "watchdog");
#endif
    // Without this the first pass would measure its gap from an old or zero time and take the
    // watcher for held up.
    sWatcher.previousPass = sClock.load()();
    while (sRunning.load()) {
        {
            std::unique_lock lock(sWakeMutex);
            // The predicate ends the wait early when ThreadWatchdog_Stop clears the flag, and
            // keeps a spurious wakeup from cutting the period short.
            sWake.wait_for(lock, kPollPeriod, [] { return !sRunning.load(); });
        }
        if (!sRunning.load()) {
            break;
        }
        ThreadWatchdog_CheckNow();
    }
}

} // namespace

WatchdogSlot& ThreadWatchdog_Slot(int32_t slot) {
    return sSlots[slot];
}

const WatchdogSlotInfo& ThreadWatchdog_SlotInfo(int32_t slot) {
    return kSlotInfo[slot];
}

int32_t ThreadWatchdog_FirstStalled(const bool* stalled) {
    int32_t first = -1;
    for (int32_t slot = 0; stalled != nullptr && slot < kWatchdogSlotCount; slot++) {
        // The strict comparison leaves the lower slot in place on a tie. A null array skips the
        // loop and gives -1, which callers use for a snapshot without a stall.
        if (stalled[slot] && (first < 0 || sSlots[slot].lastChange.load() < sSlots[first].lastChange.load())) {
            first = slot;
        }
    }
    return first;
}

void ThreadWatchdog_Heartbeat(int32_t slot) {
    if (!ValidSlot(slot)) {
        return;
    }
    WatchdogSlot& entry = sSlots[slot];
    entry.beats.fetch_add(1);
    // The thread id is looked up only until one is stored. The slot keeps its first thread's id
    // until ThreadWatchdog_Reset, even if another thread beats it later.
    if (entry.threadId.load(std::memory_order_relaxed) == 0) {
        entry.threadId.store(OS_CurrentThreadId());
    }
}

void ThreadWatchdog_CheckNow(void) {
    // The crash's box holds a thread up for as long as it shows: no stall to report, and
    // the log is shut.
    if (Corran::CrashHandler::IsReporting()) {
        return;
    }
    const int64_t now = sClock.load()();
    const int32_t depth = sExpectedDepth.load();
    // Three cases restart every timer: the watcher was held up, an expected stall is open, or one
    // was open at the previous pass. If the last End falls between passes A and B, B still
    // restarts the timers and C is the first pass that can flag a slot again.
    const bool reset = now - sWatcher.previousPass > kWatcherHeldUpNs || depth > 0 || sWatcher.suppressedBefore;
    // Updated only after the line above has read the previous pass's value.
    sWatcher.suppressedBefore = depth > 0;
    const int32_t configuredBound = CVarGetInteger(kStallBoundKey, 0);
    bool stalled[kWatchdogSlotCount] = {};
    for (int32_t slot = 0; slot < kWatchdogSlotCount; slot++) {
        WatchdogSlot& entry = sSlots[slot];
        const uint64_t count = entry.beats.load();
        // A slot that has not beaten yet is skipped, so a thread that was not started is not
        // reported as stalled. The first beat arms it, and since lastSeen is still 0 the same pass
        // also starts its timer.
        if (!entry.armed) {
            if (count == 0) {
                continue;
            }
            entry.armed = true;
        }
        if (count != entry.lastSeen || reset) {
            entry.lastSeen = count;
            // The timer runs from the pass that noticed the change, not from the beat itself, so a
            // stall is measured with the coarseness of the poll period.
            entry.lastChange.store(now);
        } else if (now - entry.lastChange.load() > StallBoundMs(slot, configuredBound) * kNsPerMs) {
            // The silence must exceed the bound: at 5000 ms, exactly 5000000000 ns is not yet a
            // stall. The local array starts out false on each pass, so a slot that beats again
            // loses its flag without further work.
            stalled[slot] = true;
        }
    }
    // A pass that returned early for the crash box does not get here. If the box stays up for more
    // than 2 s, the next full pass sees the long gap and restarts the timers.
    sWatcher.previousPass = now;
    for (int32_t slot = 0; slot < kWatchdogSlotCount; slot++) {
        sStalled[slot].store(stalled[slot]);
    }
    LogReportIfDue(stalled, now);
}

void ThreadWatchdog_SetClock(WatchdogClock clock) {
    sClock.store(clock != nullptr ? clock : SteadyNow);
}

void ThreadWatchdog_Reset(void) {
    for (int32_t slot = 0; slot < kWatchdogSlotCount; slot++) {
        sSlots[slot].beats.store(0);
        sSlots[slot].threadId.store(0);
        sSlots[slot].lastChange.store(0);
        sSlots[slot].lastSeen = 0;
        sSlots[slot].armed = false;
        sStalled[slot].store(false);
    }
    sExpectedDepth.store(0);
    sExpectedReason.store(nullptr);
    sWatcher = WatcherState {};
    // Has to follow the line above, which puts previousPass back to 0.
    sWatcher.previousPass = sClock.load()();
}

void ThreadWatchdog_Start(void) {
    // The exchange lets one caller through; a second Start while the watcher runs does nothing,
    // and does not assign over a joinable thread.
    if (sRunning.exchange(true)) {
        return;
    }
    sWatcherThread = std::thread(Watch);
}

void ThreadWatchdog_Stop(void) {
    // A thread can't join itself. The test comes before the running flag is touched, so the
    // watcher keeps running when this throws.
    if (sWatcherThread.joinable() && sWatcherThread.get_id() == std::this_thread::get_id()) {
        throw std::system_error(std::make_error_code(std::errc::resource_deadlock_would_occur));
    }
    if (!sRunning.exchange(false) || !sWatcherThread.joinable()) {
        return;
    }
    {
        // The empty lock closes a gap: the watcher may have tested the flag under this mutex but
        // not yet begun to wait. Once the lock is obtained it is either waiting, and gets the
        // notification, or will read the cleared flag. Without it the wakeup could be lost and the
        // join would last until the wait timed out.
        const std::lock_guard lock(sWakeMutex);
    }
    sWake.notify_all();
    sWatcherThread.join();
}

bool ThreadWatchdog_IsStalled(int32_t slot) {
    return ValidSlot(slot) && sStalled[slot].load();
}

void ThreadWatchdog_BeginExpectedStall(const char* reason) {
    // fetch_add gives the depth before the call, so only the outermost Begin stores its reason and
    // logs; nested ones just count.
    if (sExpectedDepth.fetch_add(1) == 0) {
        sExpectedReason.store(reason);
        SPDLOG_DEBUG("[Watchdog] stall reporting suppressed: {}", reason != nullptr ? reason : "?");
    }
}

void ThreadWatchdog_EndExpectedStall(const char*) {
    const int32_t before = sExpectedDepth.fetch_sub(1);
    if (before <= 0) {
        // The subtraction has already taken the depth below 0. It is put back, or the next Begin
        // would not count as the outermost one and its stall would not be suppressed.
        sExpectedDepth.store(0);
        SPDLOG_WARN("[Watchdog] ThreadWatchdog_EndExpectedStall without a matching Begin");
    } else if (before == 1) {
        // The exchange reads the outermost reason for the log line and clears it in one step.
        const char* reason = sExpectedReason.exchange(nullptr);
        SPDLOG_DEBUG("[Watchdog] stall reporting resumed: {}", reason != nullptr ? reason : "?");
    }
}

void ThreadWatchdog_DumpNow(void) {
    // With no flags and no stack the report takes its snapshot form. The stall flags and the
    // repeat timer are left as they are.
    SPDLOG_INFO("{}", ThreadWatchdog_ReportStall(nullptr, sClock.load()(), ""));
}
