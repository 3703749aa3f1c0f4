/*
 * Drives the emulated signal processor through its plain functions and watches two outputs: the
 * messages on the SP event queue and the single pending task slot. Audio tasks and yields report
 * completion at once, ahead of messages already queued, while a graphics task sits in the slot
 * until it is taken. The processor's state is shared by the whole process, so the fixture brings
 * it back to idle before each test.
 */
#include "OS/OSMesg.h"
#include "OS/OSSignal.h"
#include "support/TestQueues.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace signal_task_test {

namespace {

using qztest::Drain;
using qztest::NewQueue;

// Task records as the game lays them out: the first 32-bit word is the type.
struct FakeTask {
    uint32_t type;
    uint32_t payload;
};

// Tests compare the resulting pointers by identity, so a record has to stay alive as long as it
// may be looked at through the pending slot.
OSTask* AsTask(FakeTask& task) {
    return reinterpret_cast<OSTask*>(&task);
}

// Differs from the 100 and 101 the tests queue themselves, so the order in the queue shows where
// the completion went.
constexpr OSMesg kSpDone = 6;

// Leaves the emulated processor idle: no status bits, no pending task, no yield.
class SignalTask : public testing::Test {
  protected:
    // The order matters. The started task uses up a yield left by an earlier test, and taking the
    // pending task then empties the slot, whichever record it holds, before the local flush goes
    // out of scope. The queue is attached last, so it starts empty.
    void SetUp() override {
        OSCall_SetSignalStatus(OS_SIGNAL_CLEAR_HOLD | OS_SIGNAL_CLEAR_AUX);
        OSCall_TakeTaskYield();
        FakeTask flush { 1, 0 };
        OSCall_StartSignalTask(AsTask(flush)); // absorbs a yielded state, else becomes pending
        OS_TakePendingTask();
        mQueue = NewQueue(8);
        OSCall_SetEventQueue(OS_EVENT_SP, mQueue, kSpDone);
    }
    void TearDown() override { OSCall_SetEventQueue(OS_EVENT_SP, nullptr, 0); }

    MesgQueue* mQueue = nullptr;
};

struct StatusCase {
    uint32_t before;
    uint32_t request;
    uint32_t after;
};

// SignalTask already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SignalStatus : public SignalTask, public testing::WithParamInterface<StatusCase> {};

TEST_P(SignalStatus, AppliesSetThenClear) {
    const StatusCase& c = GetParam();
    // Builds the starting status from set requests alone, which works because SetUp cleared both
    // bits.
    OSCall_SetSignalStatus(((c.before & OS_SIGNAL_HOLD) ? OS_SIGNAL_SET_HOLD : 0) |
                           ((c.before & OS_SIGNAL_AUX) ? OS_SIGNAL_SET_AUX : 0));
    ASSERT_EQ(OSCall_GetSignalStatus(), c.before);
    OSCall_SetSignalStatus(c.request);
    EXPECT_EQ(OSCall_GetSignalStatus(), c.after);
    EXPECT_EQ(OS_SignalHoldIsSet(), (c.after & OS_SIGNAL_HOLD) != 0);
}

// 6 is both status bits and 2 is hold alone. When one request sets and clears the same bit, the
// clear wins: 2 with both hold requests ends at 0. The last row shows that other request bits
// leave the status as it was.
INSTANTIATE_TEST_SUITE_P(Requests, SignalStatus,
                         testing::Values(StatusCase { 0, OS_SIGNAL_SET_HOLD, OS_SIGNAL_HOLD },
                                         StatusCase { 0, OS_SIGNAL_SET_AUX, OS_SIGNAL_AUX },
                                         StatusCase { 0, OS_SIGNAL_SET_HOLD | OS_SIGNAL_SET_AUX, 6 },
                                         StatusCase { 6, OS_SIGNAL_CLEAR_HOLD, OS_SIGNAL_AUX },
                                         StatusCase { 6, OS_SIGNAL_CLEAR_AUX, OS_SIGNAL_HOLD },
                                         StatusCase { 2, OS_SIGNAL_SET_HOLD | OS_SIGNAL_CLEAR_HOLD, 0 },
                                         StatusCase { 2, OS_SIGNAL_SET_AUX | OS_SIGNAL_CLEAR_HOLD, OS_SIGNAL_AUX },
                                         StatusCase { 6, 0x1 | 0x2 | 0x40 | 0x80000000u, 6 }),
                         [](const testing::TestParamInfo<StatusCase>& info) {
                             return "From" + std::to_string(info.param.before) + "Request" +
                                    std::to_string(info.param.request);
                         });

TEST_F(SignalTask, AnAudioTaskCompletesAtOnceAtTheFront) {
    ASSERT_EQ(osSendMesg(mQueue, 100, OS_MESG_NOBLOCK), 0);
    ASSERT_EQ(osSendMesg(mQueue, 101, OS_MESG_NOBLOCK), 0);
    FakeTask audio { OS_TASK_TYPE_AUDIO, 0 };
    OSCall_StartSignalTask(AsTask(audio));
    EXPECT_EQ(Drain(mQueue), (std::vector<OSMesg> { kSpDone, 100, 101 }));
    EXPECT_EQ(OS_PeekPendingTask(), nullptr);
}

// The slot holds one task. A replaced task is dropped without a completion message, and neither
// start posts anything. Peeking leaves the task in place; taking it empties the slot.
TEST_F(SignalTask, AGraphicsTaskWaitsForThePresenter) {
    FakeTask first { 1, 0 }, second { 1, 1 };
    OSCall_StartSignalTask(AsTask(first));
    EXPECT_EQ(OS_PeekPendingTask(), AsTask(first));
    OSCall_StartSignalTask(AsTask(second)); // replaces the earlier one
    EXPECT_EQ(OS_PeekPendingTask(), AsTask(second));
    EXPECT_TRUE(Drain(mQueue).empty());

    EXPECT_EQ(OS_TakePendingTask(), AsTask(second));
    EXPECT_EQ(OS_TakePendingTask(), nullptr);
    EXPECT_EQ(OS_PeekPendingTask(), nullptr);
}

// Two separate things follow a yield. TakeTaskYield reports it once, 1 and then 0, yet the next
// graphics start is still absorbed afterwards. An audio task in between completes normally and
// does not use that up. The restart passes a different record, so finding graphics still pending
// proves it was ignored; the start after it replaces the task as usual.
TEST_F(SignalTask, AYieldCompletesAtOnceAndTheRestartIsAbsorbed) {
    FakeTask graphics { 1, 0 }, audio { OS_TASK_TYPE_AUDIO, 0 }, next { 1, 0 };
    OSCall_StartSignalTask(AsTask(graphics));
    ASSERT_EQ(osSendMesg(mQueue, 100, OS_MESG_NOBLOCK), 0);

    OSCall_YieldSignalTask();
    EXPECT_EQ(Drain(mQueue), (std::vector<OSMesg> { kSpDone, 100 }));
    EXPECT_EQ(OSCall_TakeTaskYield(), 1);
    EXPECT_EQ(OSCall_TakeTaskYield(), 0);

    OSCall_StartSignalTask(AsTask(audio));
    EXPECT_EQ(Drain(mQueue), std::vector<OSMesg> { kSpDone });

    // The scheduler restarts the yielded task: it never stopped and stays pending.
    FakeTask restart { 1, 0 };
    OSCall_StartSignalTask(AsTask(restart));
    EXPECT_EQ(OS_PeekPendingTask(), AsTask(graphics));

    OSCall_StartSignalTask(AsTask(next));
    EXPECT_EQ(OS_PeekPendingTask(), AsTask(next));
}

TEST_F(SignalTask, WithoutAYieldRequestNothingIsAbsorbed) {
    EXPECT_EQ(OSCall_TakeTaskYield(), 0);
    FakeTask graphics { 1, 0 };
    OSCall_StartSignalTask(AsTask(graphics));
    EXPECT_EQ(OS_PeekPendingTask(), AsTask(graphics));
}

} // namespace

}  // namespace signal_task_test
