// Frame pacing between the game and the presenter: the retraces the game asks for per
// logic frame, the count of logic frames the presenter waits on, the cutscene sync that
// holds two cutscene maps at the console's pace during fixed frame windows, and the
// valley lobby's frame rate.
#include "port/Patches/FramePacingPatches.h"

#include "port/Enhancements/Events/PortEvents.h"
#include "port/Enhancements/GameServices.h"
#include "port/Enhancements/PortFeature.h"
#include "port/InitRegistry.h"

#include "core1/vimgr.h"
#include "core2/nc/camera.h"
#include "core2/nc/camera_script.h"
#include "core2/state/gameloop.h"

#include "libquillon/bridge/consolevariablebridge.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <iterator>
#include <mutex>

namespace {

constexpr int32_t kMaxDivisor = 15;
constexpr int32_t kSpecialDivisor = 3;
constexpr int32_t kMapPeakCave = 127;
constexpr int32_t kMapCharmerChamber = 146;
constexpr int32_t kMapValleyLobby = 110;
constexpr int32_t kCameraStatic = 3;

// A map's cutscene-sync windows: start frame and length, ordered by start.
struct SyncWindow {
    // A window covers start up to but not including start + length: { 269, 4 } is frames 269 to
    // 272. At least one frame must lie between windows, because moving on to the next one uses up
    // a call.
    int32_t start;
    int32_t length;
};
struct SyncTable {
    int32_t map;
    const SyncWindow* windows;
    int32_t count;
};

constexpr SyncWindow kVexaStart[] = { { 269, 4 }, { 521, 4 },  { 583, 4 },  { 663, 4 }, { 769, 4 },
                                      { 959, 4 }, { 1155, 4 }, { 1182, 4 }, { 1214, 4 } };
constexpr SyncWindow kTollopIntro[] = { { 258, 6 }, { 300, 5 }, { 350, 5 }, { 400, 5 }, { 450, 4 }, { 500, 4 },
                                        { 550, 4 }, { 600, 4 }, { 650, 4 }, { 700, 4 }, { 750, 4 }, { 800, 4 },
                                        { 850, 4 }, { 900, 4 }, { 950, 4 }, { 1000, 4 } };
constexpr SyncTable kSyncTables[] = {
    { 30, kVexaStart, static_cast<int32_t>(std::size(kVexaStart)) },
    { 123, kTollopIntro, static_cast<int32_t>(std::size(kTollopIntro)) },
};

std::atomic<int32_t> sGameDivisor { 0 };
std::atomic<uint32_t> sFrameCounter { 0 };
std::mutex sPacingMutex;
std::condition_variable sPacingWake;
std::atomic<int32_t> sSlowdown { 0 };

struct CutsceneSync {
    // Counts update calls since the last reset, not retraces; the first call after a reset sees
    // frame 0.
    int32_t frames = 0;
    // -1 once every window of the map is done.
    int32_t nextStart = 0;
    int32_t window = 0;
};
CutsceneSync sSync;

const SyncTable* TableOf(int32_t map) {
    for (const SyncTable& table : kSyncTables) {
        if (table.map == map) {
            return &table;
        }
    }
    return nullptr;
}

void ResetCutsceneSync(void*) {
    // The window index belongs to one map's table. Carried over from the 16 windows of map 123, it
    // could run past the 9 of map 30.
    sSync = CutsceneSync {};
    sSlowdown.store(0);
}

ListenerID sMapLoad = LISTENER_ID_NONE;
void FramePacingPatches_Init() {
    PortFeature_Switch(&sMapLoad, PortEventIds::OnMapLoad, ResetCutsceneSync, EVENT_PRIORITY_NORMAL, true, __FILE__,
                       __LINE__);
}
RegisterInitFunc sFramePacingInit(FramePacingPatches_Init, {});

// The valley lobby runs at the console's pace while its camera holds a fixed view.
void LobbyFramerate(void*) {
    // On other maps the minimum is left as it was, so this listener does not override what they
    // set.
    if (GameServices_Get()->currentMap() != kMapValleyLobby) {
        return;
    }
    const bool held = camera_get_mode() == kCameraStatic || !camera_script_is_idle();
    // At 60 retraces a second, 3 gives 20 frames a second and 2 gives 30.
    vimgr_min_retraces_set(held ? 3 : 2);
}

ListenerID sLobbyFramerate = LISTENER_ID_NONE;
void LobbyFramerateFix_Init() {
    PortFeature_Switch(&sLobbyFramerate, PortEventIds::GameFrameUpdate, LobbyFramerate, EVENT_PRIORITY_NORMAL,
                       CVarGetInteger("gEnhancements.Fix.QVLobbyFramerate", 1) != 0, __FILE__, __LINE__);
}
RegisterInitFunc sLobbyFramerateInit(LobbyFramerateFix_Init, { "gEnhancements.Fix.QVLobbyFramerate" });

} // namespace

void FramePacing_SetGameDivisor(int32_t divisor) {
    // Only the upper end is limited: 20 becomes 15, while zero and negative values are stored as
    // they are. Storing before the count goes up means that a thread which sees the new count also
    // sees this divisor, despite the relaxed order.
    sGameDivisor.store(std::min(divisor, kMaxDivisor), std::memory_order_relaxed);
    {
        // The count changes under the mutex so that the step cannot fall between a waiter's check
        // and its sleep, which would lose the wake-up.
        std::lock_guard<std::mutex> lock(sPacingMutex);
        sFrameCounter.fetch_add(1);
    }
    sPacingWake.notify_all();
}

uint32_t FramePacing_GetFrameCounter(void) {
    return sFrameCounter.load();
}

bool FramePacing_WaitFrames(uint32_t seen, int32_t timeoutUs) {
    using Clock = std::chrono::steady_clock;
    std::unique_lock<std::mutex> lock(sPacingMutex);
    const Clock::time_point now = Clock::now();
    // A timeout of zero or less makes the call a poll: it returns true if the count already
    // differs and false at once otherwise.
    const Clock::time_point deadline =
        timeoutUs > 0 ? now + std::chrono::microseconds(timeoutUs) : now;
    // Testing for a difference rather than a larger value keeps working when the counter wraps to
    // 0. The loop also absorbs spurious wake-ups, and the fixed deadline keeps them from extending
    // the wait.
    while (sFrameCounter.load() == seen) {
        const Clock::time_point at = Clock::now();
        if (at >= deadline) {
            return false;
        }
        // Whole milliseconds, a started one counted as full.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - at);
        // With 400 microseconds left this sleeps up to a full millisecond, so a timeout may end
        // slightly late. Rounding down would give a zero wait and spin until the deadline.
        sPacingWake.wait_for(lock, std::min(left, std::chrono::milliseconds(std::chrono::hours(24))));
    }
    return true;
}

int32_t FramePacingPatches_GetGameDivisor(void) {
    return sGameDivisor.load(std::memory_order_relaxed);
}

int32_t FramePacingPatches_GetCutsceneSlowdown(void) {
    return sSlowdown.load();
}

int32_t FramePacingPatches_GetCutsceneDivisor(void) {
    // The flag serves as the amount too: an active window adds 1 retrace.
    return sSlowdown.load();
}

int32_t FramePacingPatches_AdjustDivisor(int32_t divisor) {
    const int32_t map = GameServices_Get()->currentMap();
    // Both the mode and the map must match; otherwise the divisor passes through unchanged,
    // without the limit of 15.
    if (GameServices_Get()->gameMode() == GAME_MODE_INTRO && (map == kMapPeakCave || map == kMapCharmerChamber)) {
        return kSpecialDivisor;
    }
    return divisor;
}

void FramePacingPatches_UpdateCutsceneSync(void) {
    // Cleared first, so that each early return below leaves the slowdown off.
    sSlowdown.exchange(0);
    // While the setting is off the frame count stands still, so switching it back on within a map
    // resumes from the old count.
    if (CVarGetInteger("gEnhancements.Fix.CutsceneSync", 1) == 0) {
        return;
    }
    const SyncTable* table = TableOf(GameServices_Get()->currentMap());
    if (table == nullptr) {
        return;
    }
    // This test has to come before the one below, where -1 would count as less than the first
    // start and begin the table again.
    if (sSync.nextStart == -1) {
        sSync.frames++;
        return;
    }
    // Takes effect on the first call after a reset, when nextStart is still 0; later starts are
    // already at or above the first.
    if (sSync.nextStart < table->windows[0].start) {
        sSync.nextStart = table->windows[0].start;
    }
    const int32_t start = sSync.nextStart;
    if (sSync.frames >= start && sSync.frames < start + table->windows[sSync.window].length) {
        sSlowdown.exchange(1);
    } else if (sSync.frames > start) {
        // For map 30, frames 269 to 272 are slowed; frame 273 lands here and selects window 1 with
        // start 521. After the last window, frame 1218 raises the index to 9, equal to the count,
        // and nextStart becomes -1.
        sSync.window++;
        sSync.nextStart = sSync.window < table->count ? table->windows[sSync.window].start : -1;
    }
    sSync.frames++;
}
