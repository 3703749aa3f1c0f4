#include "support/GameLoopHarness.h"

#include "OS/OSCont.h"
#include "OS/OSMesg.h"
#include "OS/OSSignal.h"
#include "OS/OSThread.h"
#include "OS/OSThreadId.h"
#include "OS/OSTimer.h"
#include "OS/OSVI.h"
#include "OS/RetraceService.h"
#include "OS/ThreadRegistry.h"
#include "OS/TimerService.h"
#include "core1/graphics_thread.h"
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core2/map/gsworld.h"
#include "core2/map/warp.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Game.h"
#include "port/GameHostState.h"
#include "support/ProcessClock.h"
#include "support/TestQueues.h"
#include "support/ThreadActivity.h"
#include "support/WaitUntil.h"
#include "yarro/interpreter.h"
#include "yarro/interpreter_handlers.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <string_view>

namespace qztest {

namespace {

std::mutex sLogMutex;
// A deque: the log grows by dozens of calls a frame, and never moves what it holds.
std::deque<std::string> sLog;

SeamWorld* sWorld = nullptr;

void LogMapLoad(const char* name, void* record) {
    const auto* args = static_cast<MapLoadArgs*>(record);
    SeamLog::Add(fmt::format("{}({}, {}, {})", name, args->previousMap, args->map, args->exit));
}

void OnMapLoad(void* record) {
    LogMapLoad("OnMapLoad", record);
}
void OnMapLoaded(void* record) {
    LogMapLoad("OnMapLoaded", record);
}
void OnMapLoadStub(void*) {
    SeamLog::Add("OnMapLoadStub");
}
void OnWorldDraw(void*) {
    SeamLog::Add("OnWorldDraw");
}
void OnHudDraw(void*) {
    SeamLog::Add("OnHudDraw");
}
void OnPlayerDraw(void*) {
    SeamLog::Add("OnPlayerDraw");
}
void OnCubeDrawRange(void*) {
    SeamLog::Add("props");
}

struct EventSlot {
    EventID* id;
    const char* name;
    void (*listener)(void*);
};

// The events the harness registers, with the listener that logs each (none for the
// events tests only raise or listen to themselves).
const EventSlot kEvents[] = {
    { &PortEventIds::GameFrameUpdate, "GameFrameUpdate", nullptr },
    { &PortEventIds::OnControllerUpdate, "OnControllerUpdate", nullptr },
    { &PortEventIds::VanillaBehavior, "VanillaBehavior", nullptr },
    { &PortEventIds::OnMapLoad, "OnMapLoad", OnMapLoad },
    { &PortEventIds::OnMapLoaded, "OnMapLoaded", OnMapLoaded },
    { &PortEventIds::OnMapLoadStub, "OnMapLoadStub", OnMapLoadStub },
    { &PortEventIds::OnWorldDraw, "OnWorldDraw", OnWorldDraw },
    { &PortEventIds::OnHudDraw, "OnHudDraw", OnHudDraw },
    { &PortEventIds::OnPlayerDraw, "OnPlayerDraw", OnPlayerDraw },
    { &PortEventIds::MapModelXluScale, "MapModelXluScale", nullptr },
    { &PortEventIds::CubeDrawRange, "CubeDrawRange", OnCubeDrawRange },
};

bool HoldBit() {
    return (OSCall_GetSignalStatus() & OS_SIGNAL_HOLD) != 0;
}

constexpr int64_t kRetrace = HostOs::kRetracePeriodNs;

// How long the test thread sleeps at most when no thread has settled since it last
// looked: what wakes none of them (a render call the game thread posts) is seen this late.
constexpr auto kSettleLimit = std::chrono::microseconds(500);

} // namespace

void SeamLog::Add(std::string call) {
    std::lock_guard lock(sLogMutex);
    sLog.push_back(std::move(call));
}

std::vector<std::string> SeamLog::Calls() {
    std::lock_guard lock(sLogMutex);
    return { sLog.begin(), sLog.end() };
}

std::vector<std::string> SeamLog::CallsFrom(size_t first) {
    std::lock_guard lock(sLogMutex);
    if (first >= sLog.size()) {
        return {};
    }
    return { sLog.begin() + static_cast<std::ptrdiff_t>(first), sLog.end() };
}

size_t SeamLog::Size() {
    std::lock_guard lock(sLogMutex);
    return sLog.size();
}

std::vector<std::string> SeamLog::Calls(const std::vector<std::string>& names) {
    // Filtered under the lock: the log grows all run long, a copy of it costs more than
    // the frames a case waits on.
    std::lock_guard lock(sLogMutex);
    std::vector<std::string> calls;
    for (const std::string& call : sLog) {
        const std::string_view name = std::string_view(call).substr(0, call.find('('));
        if (std::find(names.begin(), names.end(), name) != names.end()) {
            calls.push_back(call);
        }
    }
    return calls;
}

std::vector<std::string> SeamLog::CallsStartingWith(const std::string& prefix) {
    std::lock_guard lock(sLogMutex);
    std::vector<std::string> calls;
    for (const std::string& call : sLog) {
        if (call.starts_with(prefix)) {
            calls.push_back(call);
        }
    }
    return calls;
}

size_t SeamLog::Count(const std::string& call) {
    std::lock_guard lock(sLogMutex);
    return static_cast<size_t>(std::count(sLog.begin(), sLog.end(), call));
}

void SeamLog::Clear() {
    std::lock_guard lock(sLogMutex);
    sLog.clear();
}

int32_t SeamWorld::LevelOf(int32_t map) const {
    const auto found = levelOfMap.find(map);
    return found != levelOfMap.end() ? found->second : 1;
}

SeamWorld& Seams() {
    if (sWorld == nullptr) {
        sWorld = new SeamWorld();
    }
    return *sWorld;
}

GameLoopHarness::GameLoopHarness() {
    mClock = ManualProcessClock();
    delete sWorld;
    sWorld = new SeamWorld();
    SeamLog::Clear();

    mContext.Get()->InitEventSystem();
    mContext.Get()->InitControlDeck(deck);
    for (const EventSlot& slot : kEvents) {
        *slot.id = EventSystemRegisterEvent(slot.name);
        if (slot.listener != nullptr) {
            EventSystemRegisterListener(*slot.id, slot.listener, EVENT_PRIORITY_NORMAL, __FILE__, __LINE__);
        }
    }

    mInterpreter = std::make_shared<Yarro::Interpreter>();
    Yarro::Interpreter::SetInstance(mInterpreter);
    Yarro::gfx_set_ucode(Yarro::kInitialUcode);
    mInterpreter->Init(&gfx.window, &gfx.api, "Test", false, gfx.window.width, gfx.window.height, 0, 0);
    mInterpreter->GameViewport = { 0, 0, gfx.window.width, gfx.window.height };
    ThreadActivity::Observe(true);
}

GameLoopHarness::~GameLoopHarness() {
    Shutdown();
    ThreadActivity::Observe(false);
    Yarro::Interpreter::SetInstance({});
    for (const EventSlot& slot : kEvents) {
        *slot.id = EVENT_ID_NONE;
    }
}

void GameLoopHarness::Boot() {
    Game_RegisterWithHost();
    game_boot();
    mBooted = true;
    // The retrace pulse has set up its grid on the clock, so every move by one period
    // from now on brings exactly one retrace.
    EXPECT_TRUE(mClock->Advance(0, 1));
    mBootNs = mNowNs = mClock->NowNs();
    // A client of the retrace manager of its own tells when a retrace has been counted.
    mCounted = NewQueue(60);
    vimgr_register_client(mCounted, 1);
    mGame = std::thread([this] { GameThread(); });
    ASSERT_TRUE(WaitUntil([this] { return mIdle.load(); }));
}

void GameLoopHarness::GameThread() {
    // Marked as the program marks its game thread: render work asked for here goes
    // through the render service, which the test thread serves while turns run.
    GameHost_EnterGameThread();
    mGameThreadId.store(OS_CurrentThreadId());
    std::unique_lock lock(mMutex);
    for (;;) {
        mIdle.store(mTurnsGranted == 0 && mActions.empty());
        ThreadActivity::Process().Note();
        mWake.wait(lock, [this] { return mStop || mTurnsGranted > 0 || !mActions.empty(); });
        mIdle.store(false);
        if (mStop) {
            break;
        }
        auto actions = std::move(mActions);
        mActions.clear();
        const bool turn = mTurnsGranted > 0;
        if (turn) {
            mTurnsGranted--;
        }
        lock.unlock();
        for (auto& action : actions) {
            action();
            mActionsDone++;
            ThreadActivity::Process().Note();
        }
        if (turn) {
            game_frame_tick();
            mTurnsDone++;
        }
        lock.lock();
    }
    mIdle.store(true);
}

void GameLoopHarness::OnGameThread(std::function<void()> action) {
    if (mGameThreadId.load() == OS_CurrentThreadId()) {
        action();
        return;
    }
    int posted = 0;
    {
        std::lock_guard lock(mMutex);
        mActions.push_back(std::move(action));
        posted = ++mActionsPosted;
    }
    mWake.notify_all();
    if (!mGame.joinable()) {
        return; // runs once the game thread starts
    }
    // Waits until it ran, so that what the case does next (and what its scope ends)
    // comes after it; render work the action asks for is served meanwhile.
    StallGuard guard;
    ThreadActivity& activity = ThreadActivity::Process();
    while (mActionsDone.load() < posted) {
        const uint64_t seen = activity.Count();
        DrainRenderService();
        if (mActionsDone.load() < posted) {
            activity.AwaitPast(seen, kSettleLimit);
        }
        if (guard.Stalled(mActionsDone.load())) {
            ADD_FAILURE() << "the game thread did not run an action";
            return;
        }
    }
}

bool GameLoopHarness::Press(uint16_t buttons, int turns) {
    deck->SetPad(0, buttons);
    const bool ran = RunTurns(turns);
    deck->SetPad(0, 0);
    return ran;
}

// Every thread of the game waits for the next retrace, or for what it brings: the
// retrace manager has counted every retrace so far, the scheduler and the controller
// thread wait, no task waits
// for the presenter, and the game thread waits for a retrace, a buffer swap or an idle
// graphics pipeline (or for its next turn).
bool GameLoopHarness::GameWaitsForTime() {
    if (!WaitsToReceive(vimgr_retrace_queue_get(), 0) || !WaitsToReceive(sched_queue_get(), 0) ||
        !WaitsToReceive(pad_si_queue_get(), 0)) {
        return false;
    }
    if (OS_PeekPendingTask() != nullptr && !HoldBit()) {
        return false;
    }
    return GameThreadWaits();
}

// The game thread waits for its next turn, a retrace, a buffer swap or an idle
// graphics pipeline, or for the controller lock, which the answer to the scheduler's
// pending read gives back (the rumble's stop takes it when a level is left).
bool GameLoopHarness::GameThreadWaits() {
    if (mIdle.load()) {
        return true;
    }
    const int32_t game = mGameThreadId.load();
    return WaitsToReceive(vimgr_frame_queue_get(), game) || WaitsToReceive(vimgr_swap_queue_get(), game) ||
           WaitsToReceive(sched_frame_done_queue_get(), game) || WaitsToReceive(pad_lock_queue_get(), game);
}

// The main thread's presentation: a pending task is taken unless the hold bit keeps
// it back, run once through the interpreter, and its display and processor done are
// posted.
void GameLoopHarness::Present() {
    if (OS_PeekPendingTask() == nullptr || HoldBit()) {
        return;
    }
    OSTask* task = OS_TakePendingTask();
    if (task == nullptr) {
        return;
    }
    mCommandCounts.push_back(static_cast<int>(task->dataSize / sizeof(Gfx)));
    // The game's display lists are drawn with microcode 2, as frame pacing selects it.
    Yarro::gfx_set_ucode(Yarro::UCODE_Y3DEX);
    mInterpreter->StartFrame();
    mInterpreter->Run(const_cast<Gfx*>(static_cast<const Gfx*>(task->dataPtr)), nullptr);
    mInterpreter->EndFrame();
    mPresented++;
    OS_SendEventMesg(OS_EVENT_DP);
    OS_SendEventMesg(OS_EVENT_SP);
}

// Moves the clock to the next timer deadline or, when none comes first, to the next
// retrace, so that what fires at one moment has been handled before the next fires: a
// controller poll timer due shortly before a retrace is not stopped by that retrace's
// rearming before it could fire.
void GameLoopHarness::AdvanceToNextEvent() {
    const int64_t retrace = mBootNs + (mRetraces + 1) * kRetrace;
    const std::optional<int64_t> timer = HostOs::Timers().NextDeadline();
    if (timer && *timer > mNowNs && *timer < retrace) {
        // Both the retrace thread and the timer thread wait again once the timer fired.
        EXPECT_TRUE(mClock->Advance(*timer - mNowNs, 2));
        mNowNs = *timer;
        return;
    }
    EXPECT_TRUE(mClock->Advance(retrace - mNowNs, 1));
    mNowNs = retrace;
    mRetraces++;
}

bool GameLoopHarness::EnterMap(int32_t map, int32_t entrance) {
    OnGameThread([map, entrance] { map_warp(map, entrance); });
    for (int turn = 0; turn < 150 && map_current_id() != map; turn++) {
        if (!RunTurns(1)) {
            return false;
        }
    }
    return map_current_id() == map && RunTurns(3);
}

bool GameLoopHarness::RunTurns(int count) {
    const int target = mTurnsDone.load() + count;
    {
        // The game thread is busy from the grant on, not from its waking: time moves only
        // once its frame waits for it, however late the thread is scheduled, so the frame
        // starts at the same moment and reads the same controller state on any machine.
        std::lock_guard lock(mMutex);
        mTurnsGranted += count;
        mIdle.store(false);
    }
    mWake.notify_all();
    StallGuard guard;
    // Turns are done once the game thread is idle again, every frame it submitted has
    // been presented and the retrace manager and the scheduler wait.
    const auto finished = [&] {
        return mTurnsDone.load() >= target && mIdle.load() && mPresented >= Seams().framesSubmitted.load() &&
               WaitsToReceive(vimgr_retrace_queue_get(), 0) && WaitsToReceive(sched_queue_get(), 0);
    };
    ThreadActivity& activity = ThreadActivity::Process();
    while (!finished()) {
        // Read before looking, so that a thread settling meanwhile ends the sleep below.
        const uint64_t seen = activity.Count();
        DrainRenderService();
        Present();
        mRetracesSeen += static_cast<int64_t>(Drain(mCounted).size());
        if (mRetracesSeen == mRetraces && GameWaitsForTime() && !finished()) {
            // A controller read is answered before time moves on, so the frame after it
            // copies what the deck held when the read was asked for.
            if (!OS_SiService()) {
                AdvanceToNextEvent();
            }
        } else {
            activity.AwaitPast(seen, kSettleLimit);
        }
        if (guard.Stalled(mTurnsDone.load() + mPresented + mRetraces + mRetracesSeen)) {
            ADD_FAILURE() << "stalled after " << mTurnsDone.load() << " turns and " << mRetraces << " retraces";
            return false;
        }
    }
    // A controller read asked for during the turns is answered from the deck as the
    // turns left it.
    while (OS_SiService()) {
    }
    return true;
}

std::vector<std::string> GameLoopHarness::UnknownCommandLines() const {
    std::vector<std::string> lines;
    for (const std::string& text : log.Texts()) {
        if (text.find("Unhandled OP code") != std::string::npos) {
            lines.push_back(text);
        }
    }
    return lines;
}

void GameLoopHarness::Shutdown() {
    if (!mBooted || mStopped) {
        return;
    }
    mStopped = true;
    {
        std::lock_guard lock(mMutex);
        mStop = true;
    }
    mWake.notify_all();
    // The exit sequence of the port's main.
    OS_RequestThreadsExit();
    OS_CloseAllQueues();
    if (mGame.joinable()) {
        mGame.join();
    }
    EXPECT_TRUE(WaitUntil([] { return HostOs::Threads().LiveCount() == 0; }))
        << HostOs::Threads().LiveCount() << " console threads still run";
    EXPECT_EQ(HostOs::Threads().JoinAll(), 0);
    OS_VI_StopRetraceThread();
    OS_StopAllTimers();
}

} // namespace qztest
