// The graphics-task records the game thread writes and the main thread's presentation
// of the pending task, with its done events posted exactly once.
#include "port/GfxTaskFrames.h"

#include "OS/OSMesg.h"
#include "OS/OSSignal.h"
#include "core1/graphics_thread.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "support/ContextFixture.h"
#include "support/TestQueues.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <vector>

namespace gfx_task_frames_test {

namespace {

// Drives a GfxTaskPresenter from both ends: Record takes the scheduler message of a task, and
// Service presents the task that is pending in the OS layer. The two meet through the address of
// the display list, so a test records a task for a list and then submits the same list. Done
// events arrive in a queue that the fixture registers for both signal events, and draining it
// shows what was posted and in which order. The pending task and the hold bit are global, so the
// fixture clears them before and after each test.
OSMesg Message(const SchedTask& task) {
    return static_cast<OSMesg>(reinterpret_cast<uintptr_t>(&task));
}

// Callers keep the result in a named variable, because Message passes on its address and the task
// has to be alive while Record reads it.
SchedTask GraphicsTask(const void* displayList, int32_t type = SCHED_TASK_GFX) {
    return SchedTask { type, SCHED_FLAG_SWAP, displayList, displayList, nullptr, 0 };
}

class GfxTaskFramesTest : public qztest::ContextTest {
  protected:
    void SetUp() override {
        // Each event is registered with its own id as the message, so a drained entry tells which
        // event posted it.
        OSCall_SetEventQueue(OS_EVENT_DP, mDone, OS_EVENT_DP);
        OSCall_SetEventQueue(OS_EVENT_SP, mDone, OS_EVENT_SP);
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
        // Takes away a task that may have been left pending, which the first Service would
        // otherwise present.
        OS_TakePendingTask();
    }
    void TearDown() override {
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
        OS_TakePendingTask();
        // The queue belongs to this test, so later signals must no longer be posted to it.
        OSCall_SetEventQueue(OS_EVENT_DP, nullptr, 0);
        OSCall_SetEventQueue(OS_EVENT_SP, nullptr, 0);
    }

    // Makes the task for displayList the pending graphics task.
    void Submit(const void* displayList) {
        OSTask& task = mTasks.emplace_back(OSTask { 1, 0, displayList, 8 });
        OSCall_StartSignalTask(&task);
    }

    std::vector<OSMesg> DoneEvents() { return qztest::Drain(mDone); }

    // Sixteen slots are ample: the fullest the queue gets here is four messages, two for each of
    // two tasks.
    MesgQueue* mDone = qztest::NewQueue(16);
    // The host keeps a pointer to the pending task: records never move.
    std::deque<OSTask> mTasks;
    // Made anew for each test, so the numbering starts over and the first accepted record has
    // sequence 1.
    GfxTaskPresenter mPresenter;
    std::array<Gfx, 4> mLists {};
};

TEST_F(GfxTaskFramesTest, OnlyGraphicsTaskRecordsFromTheGameThreadAreRecorded) {
    const SchedTask audio = GraphicsTask(&mLists[0], SCHED_TASK_AUDIO);
    const SchedTask other = GraphicsTask(&mLists[1], SCHED_TASK_GFX_OTHER);
    const SchedTask graphics = GraphicsTask(&mLists[2]);
    // Three refusals for three reasons: a message that is no task, a task of the audio type, and a
    // graphics task that does not come from the game thread.
    mPresenter.Record(SCHED_MSG_SYNC, true);
    mPresenter.Record(Message(audio), true);
    mPresenter.Record(Message(graphics), false);
    EXPECT_FALSE(mPresenter.FindRecord(&mLists[0]).has_value());
    EXPECT_FALSE(mPresenter.FindRecord(&mLists[2]).has_value());

    mPresenter.Record(Message(other), true);
    mPresenter.Record(Message(graphics), true);
    const auto record = mPresenter.FindRecord(&mLists[2]);
    ASSERT_TRUE(record.has_value());
    // The other graphics type took 1 and this task took 2, so the refused messages used up no
    // number.
    EXPECT_EQ(record->sequence, 2u);
    // Nothing was being recorded.
    EXPECT_EQ(record->previousSlot, -1);
    EXPECT_EQ(record->currentSlot, -1);
    EXPECT_FALSE(record->recordingValid);
    EXPECT_FALSE(record->interpolate);
    EXPECT_TRUE(mPresenter.FindRecord(&mLists[1]).has_value());
}

TEST_F(GfxTaskFramesTest, ALaterTaskForTheSameListReplacesItsRecord) {
    const SchedTask first = GraphicsTask(&mLists[0]);
    mPresenter.Record(Message(first), true);
    mPresenter.Record(Message(first), true);
    // Both submissions were counted, and the lookup gives the later one.
    EXPECT_EQ(mPresenter.FindRecord(&mLists[0])->sequence, 2u);
}

TEST_F(GfxTaskFramesTest, RecordsOlderThanFourSubmissionsAreDropped) {
    std::array<Gfx, 6> lists {};
    for (Gfx& list : lists) {
        const SchedTask task = GraphicsTask(&list);
        // The task lasts for one turn of the loop only; the lookups afterwards go by the address
        // of the list.
        mPresenter.Record(Message(task), true);
    }
    // Sequence 6 is the newest: 1 is dropped (1 + 4 < 6), 2 stays (2 + 4 = 6).
    EXPECT_FALSE(mPresenter.FindRecord(&lists[0]).has_value());
    for (size_t i = 1; i < lists.size(); i++) {
        EXPECT_TRUE(mPresenter.FindRecord(&lists[i]).has_value()) << i;
    }
}

TEST_F(GfxTaskFramesTest, APresentedTaskPostsItsDoneEventsOnceInOrder) {
    // With nothing pending, Service reports that it presented nothing.
    EXPECT_FALSE(mPresenter.Service());
    const SchedTask task = GraphicsTask(&mLists[0]);
    mPresenter.Record(Message(task), true);
    Submit(&mLists[0]);
    EXPECT_TRUE(mPresenter.Service());
    EXPECT_EQ(OS_PeekPendingTask(), nullptr);
    // Presenting uses up the record together with the pending task, so a later task for the same
    // list needs a new record.
    EXPECT_FALSE(mPresenter.FindRecord(&mLists[0]).has_value());
    EXPECT_EQ(DoneEvents(), (std::vector<OSMesg> { OS_EVENT_DP, OS_EVENT_SP }));
    // The interpolated presenter's own signal for the same task posts nothing more.
    mPresenter.SignalDone();
    EXPECT_FALSE(mPresenter.Service());
    EXPECT_TRUE(DoneEvents().empty());
}

TEST_F(GfxTaskFramesTest, ATaskWithoutARecordIsPresentedPlainly) {
    Submit(&mLists[1]);
    // The record only adds interpolation data. A task without one is still presented and still
    // owes both done events.
    EXPECT_TRUE(mPresenter.Service());
    EXPECT_EQ(DoneEvents(), (std::vector<OSMesg> { OS_EVENT_DP, OS_EVENT_SP }));
}

TEST_F(GfxTaskFramesTest, WhileHeldAPlainTaskStaysPending) {
    const SchedTask task = GraphicsTask(&mLists[0]);
    mPresenter.Record(Message(task), true);
    Submit(&mLists[0]);
    OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD);
    // A refused Service leaves the task and its record in place, so the call after the bit clears
    // can present the same task.
    EXPECT_FALSE(mPresenter.Service());
    EXPECT_NE(OS_PeekPendingTask(), nullptr);
    EXPECT_TRUE(mPresenter.FindRecord(&mLists[0]).has_value());
    OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
    EXPECT_TRUE(mPresenter.Service());
    EXPECT_EQ(DoneEvents(), (std::vector<OSMesg> { OS_EVENT_DP, OS_EVENT_SP }));
}

// An interpolated frame is drawn while the hold bit is set; its done events wait until
// the bit clears and go out before the next task is looked at.
TEST_F(GfxTaskFramesTest, HeldDoneEventsOfAnInterpolatedFrameWaitForTheBit) {
    // Recording has to be under way when the task is recorded; that is what gives the record a
    // valid slot and marks it for interpolation, in contrast to the slots of -1 in the first test.
    FrameInterpolation_StartRecord();
    const SchedTask task = GraphicsTask(&mLists[0]);
    mPresenter.Record(Message(task), true);
    const auto record = mPresenter.FindRecord(&mLists[0]);
    ASSERT_TRUE(record.has_value());
    ASSERT_TRUE(record->interpolate);
    EXPECT_TRUE(record->recordingValid);
    EXPECT_GE(record->currentSlot, 0);

    Submit(&mLists[0]);
    OSCall_SetSignalStatus(OS_SIGNAL_SET_HOLD);
    EXPECT_TRUE(mPresenter.Service());
    EXPECT_TRUE(DoneEvents().empty());
    // The frame is already drawn and no new task is pending, so this call has nothing to present,
    // and the events stay back because the bit is still set.
    EXPECT_FALSE(mPresenter.Service());
    EXPECT_TRUE(DoneEvents().empty());

    OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD);
    Submit(&mLists[1]);
    EXPECT_TRUE(mPresenter.Service());
    // The first pair is the one held back, the second belongs to the plain task just submitted:
    // four messages from one Service.
    EXPECT_EQ(DoneEvents(), (std::vector<OSMesg> { OS_EVENT_DP, OS_EVENT_SP, OS_EVENT_DP, OS_EVENT_SP }));
}

} // namespace

}  // namespace gfx_task_frames_test
