// The scheduler's message handling, run message by message on the test thread, with
// the test in the place of the main thread's presenter.
#include "OS/OSSignal.h"
#include "OS/OSVI.h"
#include "OS/RetraceService.h"
#include "OS/TimerService.h"
#include "core1/graphics_thread.h"
#include "core1/vimgr.h"
#include "support/ProcessClock.h"
#include "support/TestQueues.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace scheduler_test {

namespace {

using qztest::Drain;
using qztest::NewQueue;

constexpr int64_t kMs = 1'000'000;

enum DebugField {
    PROCESSOR_STATE,
    SAVED_DISPLAY_STATE,
    DISPLAY_STATE,
    SYNC_COUNTER,
    HOLD_GFX,
    GFX_READ,
    GFX_WRITE,
    AUDIO_READ,
    AUDIO_WRITE,
    QUEUE_COUNT,
    QUEUE_CAPACITY,
    SYNC_COUNT,
    SYNC_CAPACITY,
};

class SchedulerTest : public testing::Test {
  protected:
    void SetUp() override {
        qztest::ManualProcessClock();
        vimgr_init();
        sched_init();
        // As the port's main does, except for the two queues that a waiting call would
        // block on: this test answers for the scheduler thread itself.
        OS_SetQueueOpen(sched_task_lock_queue_get(), true);
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
        OS_TakePendingTask();
        Drain(vimgr_swap_queue_get());
    }
    void TearDown() override {
        OSCall_SetEventQueue(OS_EVENT_DP, nullptr, 0);
        OSCall_SetEventQueue(OS_EVENT_SP, nullptr, 0);
        OS_TakePendingTask();
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
    }

    // Runs every message the scheduler queue holds, and those they post, in order.
    void Pump() {
        OSMesg message;
        while (osRecvMesg(sched_queue_get(), &message, OS_MESG_NOBLOCK) == 0) {
            thread5_handleMessage(message);
        }
    }
    void Post(OSMesg message) {
        ASSERT_EQ(osSendMesg(sched_queue_get(), message, OS_MESG_NOBLOCK), 0);
        Pump();
    }
    // The main thread presents the pending graphics task and posts display and
    // processor done; answers the task it took.
    OSTask* Present() {
        OSTask* task = OS_TakePendingTask();
        if (task != nullptr) {
            OS_SendEventMesg(OS_EVENT_DP);
            OS_SendEventMesg(OS_EVENT_SP);
            Pump();
        }
        return task;
    }
    std::array<int32_t, 13> State() {
        std::array<int32_t, 13> record {};
        sched_debug_state_get(record.data());
        return record;
    }
    bool Hold() { return (OSCall_GetSignalStatus() & OS_SIGNAL_HOLD) != 0; }
    size_t SyncAnswers() { return Drain(sched_frame_done_queue_get()).size(); }

    std::array<uint64_t, 4> mList {};
    std::array<uint64_t, 4> mOtherList {};
};

TEST_F(SchedulerTest, StartsIdleWithItsQueues) {
    const auto state = State();
    EXPECT_EQ(state[PROCESSOR_STATE], SCHED_NO_TASK);
    EXPECT_EQ(state[DISPLAY_STATE], SCHED_DISPLAY_IDLE);
    EXPECT_EQ(state[SAVED_DISPLAY_STATE], SCHED_DISPLAY_IDLE);
    EXPECT_EQ(state[SYNC_COUNTER], 0);
    EXPECT_EQ(state[QUEUE_CAPACITY], 20);
    EXPECT_EQ(state[SYNC_CAPACITY], 10);
}

TEST_F(SchedulerTest, GraphicsTaskGoesToTheHostAsItsCommandList) {
    sched_submit_gfx_task_swap(mList.data(), reinterpret_cast<uint8_t*>(mList.data()) + 29);
    Pump();
    const OSTask* task = OS_PeekPendingTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->type, 1u);
    EXPECT_EQ(task->dataPtr, mList.data());
    EXPECT_EQ(task->dataSize, 24u); // rounded down to whole 8-byte commands
    EXPECT_EQ(State()[PROCESSOR_STATE], static_cast<int32_t>(SCHED_FLAG_SWAP | SCHED_GFX_TASK));
    EXPECT_EQ(State()[DISPLAY_STATE], static_cast<int32_t>(SCHED_FLAG_SWAP | 1));
}

TEST_F(SchedulerTest, SyncWhileIdleIsAnsweredAtOnce) {
    Post(SCHED_MSG_SYNC);
    EXPECT_EQ(SyncAnswers(), 1u);
    EXPECT_EQ(State()[SYNC_COUNTER], 0);
}

TEST_F(SchedulerTest, SwappingFrameHoldsTheDisplayAndPassesTheSwapToken) {
    sched_submit_gfx_task_swap(mList.data(), mList.data() + 4);
    Pump();
    ASSERT_NE(Present(), nullptr);
    EXPECT_TRUE(Hold());
    EXPECT_EQ(vimgr_swap_queue_get()->validCount, 1);
    EXPECT_EQ(State()[PROCESSOR_STATE], SCHED_NO_TASK);
    EXPECT_EQ(State()[DISPLAY_STATE], SCHED_DISPLAY_IDLE);

    // The hold stays while the host still shows the same frame buffer.
    Post(SCHED_MSG_RETRACE);
    EXPECT_TRUE(Hold());
}

TEST_F(SchedulerTest, HoldClearsOnTheRetraceThatShowsAnotherFrameBuffer) {
    void* const before = OSCall_GetShownFramebuffer();
    sched_submit_gfx_task_swap(mList.data(), mList.data() + 4);
    Pump();
    Present();
    ASSERT_TRUE(Hold());

    // The next frame is started while the hold lasts: its display state waits.
    sched_submit_gfx_task_swap(mOtherList.data(), mOtherList.data() + 4);
    Pump();
    EXPECT_EQ(State()[DISPLAY_STATE], SCHED_DISPLAY_IDLE);
    EXPECT_EQ(State()[SAVED_DISPLAY_STATE], static_cast<int32_t>(SCHED_FLAG_SWAP | 1));

    // The host shows a new buffer from the next pulse on.
    OSCall_SwapFramebuffer(&mOtherList);
    qztest::AdvanceRetraces(2);
    ASSERT_TRUE(qztest::WaitUntil([&] { return OSCall_GetShownFramebuffer() == &mOtherList; }));
    ASSERT_NE(before, &mOtherList);
    Post(SCHED_MSG_RETRACE);
    EXPECT_FALSE(Hold());
    EXPECT_EQ(State()[DISPLAY_STATE], static_cast<int32_t>(SCHED_FLAG_SWAP | 1));
}

TEST_F(SchedulerTest, SyncDuringAFrameIsAnsweredOnceThePipelineDrains) {
    sched_submit_gfx_task_swap(mList.data(), mList.data() + 4);
    Pump();
    Post(SCHED_MSG_SYNC);
    EXPECT_EQ(SyncAnswers(), 0u);
    EXPECT_EQ(State()[SYNC_COUNTER], 1);

    Present();
    // Display done held the frame buffer: still no answer.
    EXPECT_EQ(SyncAnswers(), 0u);
    Post(SCHED_MSG_RETRACE);
    EXPECT_EQ(SyncAnswers(), 1u);
    EXPECT_EQ(State()[SYNC_COUNTER], 0);
    EXPECT_FALSE(Hold());
}

TEST_F(SchedulerTest, SyncAfterANonSwappingTaskIsAnsweredOnProcessorDone) {
    sched_submit_gfx_task(mList.data(), mList.data() + 4);
    Pump();
    Post(SCHED_MSG_SYNC);
    EXPECT_EQ(State()[SYNC_COUNTER], 1);
    Present();
    EXPECT_FALSE(Hold());
    EXPECT_EQ(SyncAnswers(), 1u);
    EXPECT_EQ(vimgr_swap_queue_get()->validCount, 0);
}

TEST_F(SchedulerTest, QueuedGraphicsTasksRunOneAtATime) {
    sched_submit_gfx_task(mList.data(), mList.data() + 4);
    sched_submit_gfx_task(mOtherList.data(), mOtherList.data() + 2);
    Pump();
    EXPECT_EQ(OS_PeekPendingTask()->dataPtr, mList.data());
    EXPECT_EQ(State()[GFX_WRITE] - State()[GFX_READ], 1);
    const OSTask* first = Present();
    ASSERT_NE(first, nullptr);
    const OSTask* second = OS_PeekPendingTask();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->dataPtr, mOtherList.data());
    EXPECT_EQ(second->dataSize, 16u);
}

TEST_F(SchedulerTest, AudioTimerYieldsARunningGraphicsTaskToQueuedAudio) {
    MesgQueue* reply = NewQueue(4);
    sched_submit_gfx_task(mList.data(), mList.data() + 4);
    Pump();
    sched_submit_audio_task(mOtherList.data(), mOtherList.data() + 2, reply, 0x77);
    Pump();
    EXPECT_EQ(State()[PROCESSOR_STATE], SCHED_GFX_TASK);
    EXPECT_EQ(State()[AUDIO_WRITE] - State()[AUDIO_READ], 1);

    // The yield is asked for; the host completes it at once and the audio task runs in
    // the graphics task's place, then the graphics task is restarted.
    Post(SCHED_MSG_AUDIO_TIMER);
    EXPECT_EQ(Drain(reply), std::vector<OSMesg> { 0x77 });
    EXPECT_EQ(State()[PROCESSOR_STATE], SCHED_GFX_TASK);
    EXPECT_EQ(State()[AUDIO_WRITE], State()[AUDIO_READ]);
    const OSTask* task = OS_PeekPendingTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->dataPtr, mList.data());

    Present();
    EXPECT_EQ(State()[PROCESSOR_STATE], SCHED_NO_TASK);
}

// A late scheduler thread finds its queue refilled by retraces between taking the
// audio tick and handling it: the yield's completion, and then the frame's display and
// processor done, all meet a full queue. None may be lost, or the game waits for its
// swap and the audio manager for its reply for good.
TEST_F(SchedulerTest, YieldAndFrameDoneThatMeetAFullQueueStillArrive) {
    MesgQueue* reply = NewQueue(4);
    MesgQueue* queue = sched_queue_get();
    sched_submit_gfx_task_swap(mList.data(), mList.data() + 4);
    sched_submit_audio_task(mOtherList.data(), mOtherList.data() + 2, reply, 0x55);
    Pump();
    ASSERT_EQ(State()[PROCESSOR_STATE], static_cast<int32_t>(SCHED_FLAG_SWAP | SCHED_GFX_TASK));

    ASSERT_EQ(osSendMesg(queue, SCHED_MSG_AUDIO_TIMER, OS_MESG_NOBLOCK), 0);
    while (osSendMesg(queue, SCHED_MSG_RETRACE, OS_MESG_NOBLOCK) == 0) {
    }
    OSMesg message = 0;
    ASSERT_EQ(osRecvMesg(queue, &message, OS_MESG_NOBLOCK), 0);
    ASSERT_EQ(message, static_cast<OSMesg>(SCHED_MSG_AUDIO_TIMER));
    ASSERT_EQ(osSendMesg(queue, SCHED_MSG_RETRACE, OS_MESG_NOBLOCK), 0);
    thread5_handleMessage(message);
    ASSERT_EQ(State()[PROCESSOR_STATE], SCHED_TASK_YIELDED);

    // The presenter shows the frame while the queue is still full.
    const OSTask* task = OS_TakePendingTask();
    ASSERT_NE(task, nullptr);
    EXPECT_EQ(task->dataPtr, mList.data());
    OS_SendEventMesg(OS_EVENT_DP);
    OS_SendEventMesg(OS_EVENT_SP);
    Pump();

    EXPECT_EQ(Drain(reply), std::vector<OSMesg> { 0x55 });
    EXPECT_EQ(vimgr_swap_queue_get()->validCount, 1);
    EXPECT_EQ(State()[PROCESSOR_STATE], SCHED_NO_TASK);
    EXPECT_EQ(State()[DISPLAY_STATE], SCHED_DISPLAY_IDLE);
    EXPECT_EQ(OS_PeekPendingTask(), nullptr);
}

TEST_F(SchedulerTest, AudioTaskWhileIdleRunsAtOnceAndReplies) {
    MesgQueue* reply = NewQueue(4);
    sched_submit_audio_task(mList.data(), mList.data() + 1, reply, 0x31);
    Pump();
    EXPECT_EQ(Drain(reply), std::vector<OSMesg> { 0x31 });
    EXPECT_EQ(State()[PROCESSOR_STATE], SCHED_NO_TASK);
}

TEST_F(SchedulerTest, HoldRecordKeepsGraphicsWaitingUntilTheNextRetrace) {
    SchedTask hold = {};
    hold.type = SCHED_TASK_HOLD_GFX;
    Post(reinterpret_cast<uintptr_t>(&hold));
    EXPECT_EQ(State()[HOLD_GFX], 1);
    sched_submit_gfx_task(mList.data(), mList.data() + 4);
    Pump();
    EXPECT_EQ(OS_PeekPendingTask(), nullptr);

    Post(SCHED_MSG_RETRACE);
    EXPECT_EQ(State()[HOLD_GFX], 0);
    // The waiting task starts with the next task message.
    sched_submit_gfx_task(mOtherList.data(), mOtherList.data() + 4);
    Pump();
    ASSERT_NE(OS_PeekPendingTask(), nullptr);
    EXPECT_EQ(OS_PeekPendingTask()->dataPtr, mList.data());
}

TEST_F(SchedulerTest, UnknownTaskTypesAndMessagesAreIgnored) {
    SchedTask odd = {};
    odd.type = 3;
    const auto before = State();
    Post(reinterpret_cast<uintptr_t>(&odd));
    Post(9);
    EXPECT_EQ(State(), before);
}

TEST_F(SchedulerTest, EverySecondRetraceArmsTheAudioTick) {
    auto clock = qztest::ManualProcessClock();
    // Timers left armed by earlier cases fire first.
    ASSERT_TRUE(clock->Advance(10 * kMs, 1));
    ASSERT_TRUE(qztest::WaitUntil([] { return HostOs::Timers().ArmedCount() == 0; }));
    Drain(sched_queue_get());

    std::vector<bool> armed;
    for (int retrace = 0; retrace < 2; retrace++) {
        Post(SCHED_MSG_RETRACE);
        armed.push_back(HostOs::Timers().ArmedCount() > 0);
        if (armed.back()) {
            // 280,000 console ticks are 5.97 ms: the tick arrives as message 8.
            ASSERT_TRUE(clock->Advance(6 * kMs, 1));
            ASSERT_TRUE(qztest::WaitUntil([] {
                const std::vector<OSMesg> messages = Drain(sched_queue_get());
                return std::find(messages.begin(), messages.end(), SCHED_MSG_AUDIO_TIMER) != messages.end();
            }));
        }
    }
    EXPECT_NE(armed[0], armed[1]);
}

} // namespace

}  // namespace scheduler_test
