// The game booted headless on the host OS services: its console threads start with
// their ids and priorities, a presenter in the place of the main thread takes each
// graphics task and reports it done, 300 frames turn on a manual clock with at least
// two retraces each, controller reads come from the deck, and shutdown joins every
// thread.
//
// The test is the main thread. It moves the clock one retrace at a time, and only once
// every game thread waits for time to pass, so each frame's retraces are counted
// exactly.
#include "OS/OSCont.h"
#include "OS/OSSignal.h"
#include "OS/OSThread.h"
#include "OS/OSThreadId.h"
#include "OS/OSTimer.h"
#include "OS/OSVI.h"
#include "OS/RetraceService.h"
#include "OS/ThreadRegistry.h"
#include "core1/audio.h"
#include "core1/graphics_thread.h"
#include "core1/init.h"
#include "core1/joy.h"
#include "core1/vimgr.h"
#include "core1/zvmotor.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Game.h"
#include "support/ContextFixture.h"
#include "support/FakeControlDeck.h"
#include "support/LogCapture.h"
#include "support/ProcessClock.h"
#include "support/TestQueues.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace game_boot_test {

namespace {

constexpr int kFrames = 300;
constexpr int64_t kRetrace = HostOs::kRetracePeriodNs;

std::atomic<int> sFrameUpdates { 0 };
std::atomic<int> sControllerUpdates { 0 };

void CountFrameUpdate(void*) {
    sFrameUpdates++;
}

void CountControllerUpdate(void*) {
    sControllerUpdates++;
}

class GameBootTest : public testing::Test {
  protected:
    void SetUp() override {
        mClock = qztest::ManualProcessClock();
        mContext.Get()->InitEventSystem();
        mContext.Get()->InitControlDeck(mDeck);
        PortEventIds::GameFrameUpdate = EventSystemRegisterEvent("GameFrameUpdate");
        PortEventIds::OnControllerUpdate = EventSystemRegisterEvent("OnControllerUpdate");
        EventSystemRegisterListener(PortEventIds::GameFrameUpdate, CountFrameUpdate, EVENT_PRIORITY_NORMAL, __FILE__,
                                    __LINE__);
        EventSystemRegisterListener(PortEventIds::OnControllerUpdate, CountControllerUpdate, EVENT_PRIORITY_NORMAL,
                                    __FILE__, __LINE__);
        mDeck->SetPad(0, PAD_BIT_A, 33, 61);
        mDeck->SetPad(1, 0, 59, -61);
    }

    // The game thread: each turn a frame tick, in which the game loop draws and submits
    // the frame (the first swap token was posted when the game started at boot).
    void GameThread() {
        mGameThreadId.store(OS_CurrentThreadId());
        for (int frame = 0; frame < kFrames; frame++) {
            game_frame_tick();
            mSwapTimes.push_back(OS_VI_GetSwapTime());
            mFramesSubmitted++;
        }
        mGameDone.store(true);
    }

    bool HoldBit() { return (OSCall_GetSignalStatus() & OS_SIGNAL_HOLD) != 0; }

    // The main thread's presentation: a pending task is taken unless the hold bit
    // keeps it back, drawn once, and its display and processor done are posted.
    void Present() {
        if (OS_PeekPendingTask() == nullptr || HoldBit()) {
            return;
        }
        OSTask* task = OS_TakePendingTask();
        if (task == nullptr) {
            return;
        }
        EXPECT_EQ(task->type, 1u);
        EXPECT_GT(task->dataSize, 0u);
        EXPECT_EQ(task->dataSize % 8, 0u);
        mPresented++;
        OS_SendEventMesg(OS_EVENT_DP);
        OS_SendEventMesg(OS_EVENT_SP);
    }

    // Every thread of the game waits for the next retrace, or for what it brings. The
    // retrace manager has counted every retrace so far (the caller checks its client
    // queue). Then each link of the chain from a retrace to the game thread is checked
    // after the one before it, so none can set the next one moving afterwards: the
    // scheduler, the presenter (this thread), the game thread.
    bool WaitsForTime() {
        if (!qztest::WaitsToReceive(vimgr_retrace_queue_get(), 0) || !qztest::WaitsToReceive(sched_queue_get(), 0)) {
            return false;
        }
        if (OS_PeekPendingTask() != nullptr && !HoldBit()) {
            return false;
        }
        if (mGameDone.load()) {
            return true;
        }
        const int32_t game = mGameThreadId.load();
        return qztest::WaitsToReceive(vimgr_frame_queue_get(), game) ||
               qztest::WaitsToReceive(vimgr_swap_queue_get(), game);
    }

    std::shared_ptr<qztest::ManualClock> mClock;
    qztest::ContextScope mContext;
    std::shared_ptr<qztest::FakeControlDeck> mDeck = std::make_shared<qztest::FakeControlDeck>();
    std::atomic<int32_t> mGameThreadId { 0 };
    std::atomic<bool> mGameDone { false };
    std::atomic<int> mFramesSubmitted { 0 };
    int mPresented = 0;
    std::vector<int64_t> mSwapTimes; // game thread
};

const HostOs::ThreadRegistry::Snapshot* FindThread(const std::vector<HostOs::ThreadRegistry::Snapshot>& threads,
                                                   int32_t id) {
    for (const auto& thread : threads) {
        if (thread.id == id) {
            return &thread;
        }
    }
    return nullptr;
}

// No game archive is loaded: the asset layer reports the missing manifest and each
// asset id the game asks for, with the id's backtrace.
bool IsMissingAssetReport(const std::string& text) {
    return text == "Failed to load asset manifest from v2k" || text.starts_with("[AssetTrace] invalid asset id ") ||
           text.starts_with("    #") || text.starts_with("[Audio] soundfont descriptor '") ||
           text.starts_with("music: asset ");
}

TEST_F(GameBootTest, BootsRunsThreeHundredFramesAndShutsDown) {
    qztest::LogCapture log;
    Game_RegisterWithHost();
    game_boot();
    EXPECT_EQ(game_state_get(), CORE_STATE_GAME);

    const auto threads = HostOs::Threads().List();
    struct Expected {
        int32_t id;
        int32_t priority;
        OSThreadEntry entry;
    };
    for (const Expected& expected : { Expected { 0, 80, viMgr_entry }, Expected { 5, 60, thread5_entry },
                                      Expected { 4, 50, audioManagerThread_entry }, Expected { 7, 40, joy_main }, Expected { 8, 25, zvMotor_entry } }) {
        const auto* thread = FindThread(threads, expected.id);
        ASSERT_NE(thread, nullptr) << "thread " << expected.id;
        EXPECT_EQ(thread->priority, expected.priority) << "thread " << expected.id;
        EXPECT_EQ(thread->entry, expected.entry) << "thread " << expected.id;
        EXPECT_TRUE(thread->started) << "thread " << expected.id;
    }

    // The retrace pulse has set up its grid on the clock, so every move by one period
    // from now on brings exactly one retrace.
    ASSERT_TRUE(mClock->Advance(0, 1));

    // A client of the retrace manager of its own tells the test when a retrace has
    // been counted.
    MesgQueue* counted = qztest::NewQueue(60);
    vimgr_register_client(counted, 1);

    std::thread game([this] { GameThread(); });
    int64_t retraces = 0;
    int64_t seen = 0;
    qztest::StallGuard guard;
    bool stalled = false;
    while (mFramesSubmitted.load() < kFrames || mPresented < kFrames) {
        OS_SiService();
        Present();
        seen += static_cast<int64_t>(qztest::Drain(counted).size());
        if (seen == retraces && WaitsForTime()) {
            ASSERT_TRUE(mClock->Advance(kRetrace, 1));
            retraces++;
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (guard.Stalled(mFramesSubmitted.load() + mPresented + retraces)) {
            ADD_FAILURE() << "stalled after " << mFramesSubmitted.load() << " frames and " << retraces << " retraces";
            stalled = true;
            break;
        }
    }
    const bool finished = !stalled;
    if (finished) {
        game.join();
    }

    EXPECT_EQ(mFramesSubmitted.load(), kFrames);
    EXPECT_EQ(mPresented, kFrames);
    EXPECT_GE(retraces, 2 * kFrames);
    if (finished) {
        ASSERT_EQ(mSwapTimes.size(), static_cast<size_t>(kFrames));
        for (size_t i = 1; i < mSwapTimes.size(); i++) {
            EXPECT_GE(mSwapTimes[i] - mSwapTimes[i - 1], 2 * kRetrace) << "frame " << i;
        }
        EXPECT_EQ(sFrameUpdates.load(), kFrames);
        EXPECT_EQ(sControllerUpdates.load(), kFrames);
        EXPECT_EQ(game_frame_count(), kFrames);

        // The reads came from the deck through the main thread's service.
        EXPECT_GT(mDeck->writes.load(), 0);
        float stick[2];
        pad_stick_get(0, stick);
        EXPECT_FLOAT_EQ(stick[0], 0.5f);
        EXPECT_FLOAT_EQ(stick[1], 1.0f);
        pad_stick_get(1, stick);
        EXPECT_FLOAT_EQ(stick[0], 1.0f);
        EXPECT_FLOAT_EQ(stick[1], -1.0f);
        std::array<int32_t, 6> face {};
        pad_face_buttons_get(0, face.data());
        EXPECT_GT(face[PAD_A], 0);
    }

    // The exit sequence of the port's main.
    OS_RequestThreadsExit();
    OS_CloseAllQueues();
    if (!finished) {
        game.detach();
    }
    ASSERT_TRUE(qztest::WaitUntil([] { return HostOs::Threads().LiveCount() == 0; }))
        << HostOs::Threads().LiveCount() << " console threads still run";
    EXPECT_EQ(HostOs::Threads().JoinAll(), 0);
    OS_VI_StopRetraceThread();
    OS_StopAllTimers();

    for (const auto& message : log.Messages()) {
        if (!IsMissingAssetReport(message.text)) {
            EXPECT_LT(message.level, spdlog::level::warn) << message.text;
        }
    }
}

} // namespace

}  // namespace game_boot_test
