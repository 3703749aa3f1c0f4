/*
 * Checks the message queue calls in four groups: a table of single-threaded steps, calls that
 * block, messages posted by event number, and the closing of all queues. The table runs through
 * QueueSequence, which compares each result and then the messages left. Cases that block start a
 * second thread and use AwaitBlockedWaits to be sure it is waiting before the main thread makes
 * room, sends or closes. The event registrations and the wait observer outlive a case, so the
 * cases that set them clear them before they end.
 */
#include "OS/OSMesg.h"
#include "support/TestQueues.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace mesg_queue_test {

namespace {

using qztest::AwaitBlockedWaits;
using qztest::Drain;
using qztest::NewQueue;

// RecvDiscard is a receive with a null out pointer; the message still leaves the queue but is not
// compared.
enum class Op { Send, Front, Recv, RecvDiscard };

struct Step {
    Op op;
    OSMesg message; // sent, or expected from a receive
    int32_t flag;
    // 0 when the call succeeded, -1 when it was refused.
    int32_t result;
};

struct QueueCase {
    std::string name;
    int32_t capacity;
    std::vector<Step> steps;
    std::vector<OSMesg> left; // what the queue holds afterwards, oldest first
    bool open = false;        // most cases need no wait, so an unopened queue must do
};

class QueueSequence : public testing::TestWithParam<QueueCase> {};

TEST_P(QueueSequence, GivesTheResultsAndLeavesTheMessages) {
    const QueueCase& c = GetParam();
    MesgQueue* queue = NewQueue(c.capacity, c.open);
    for (size_t i = 0; i < c.steps.size(); i++) {
        const Step& step = c.steps[i];
        // The copy holds the counters but shares the slots through its messages pointer, so the
        // slots are copied on their own below. Both are needed to show that a refused call changed
        // nothing.
        const MesgQueue before = *queue;
        const std::vector<OSMesg> slotsBefore(queue->messages, queue->messages + c.capacity);
        int32_t result = 0;
        // A marker that no case sends: if it is still there after a refused receive, the call left
        // the caller's variable alone.
        OSMesg received = 0xDEAD;
        switch (step.op) {
            case Op::Send:
                result = osSendMesg(queue, step.message, step.flag);
                break;
            case Op::Front:
                result = OSCall_PushMessageFront(queue, step.message, step.flag);
                break;
            case Op::Recv:
                result = osRecvMesg(queue, &received, step.flag);
                break;
            case Op::RecvDiscard:
                result = osRecvMesg(queue, nullptr, step.flag);
                break;
        }
        // Ends the case at the first wrong result, since the later steps build on the state this
        // one should have left.
        ASSERT_EQ(result, step.result) << "step " << i;
        if (step.op == Op::Recv) {
            EXPECT_EQ(received, step.result == 0 ? step.message : OSMesg { 0xDEAD }) << "step " << i;
        }
        // A refusal must leave no trace: same count, same oldest position, and no slot
        // overwritten, not even an unused one.
        if (result != 0) {
            EXPECT_EQ(queue->validCount, before.validCount) << "step " << i;
            EXPECT_EQ(queue->first, before.first) << "step " << i;
            EXPECT_EQ(std::vector<OSMesg>(queue->messages, queue->messages + c.capacity), slotsBefore) << "step " << i;
        }
    }
    // Draining also proves the order, which the count alone would not show.
    EXPECT_EQ(Drain(queue), c.left);
}

constexpr int32_t kNoBlock = OS_MESG_NOBLOCK;

// The flag case alone is open: on an unopened queue a blocking call fails with -1 too, so only an
// open one shows that 2, -1 and 7 do not wait. In TheRingWrapsAround four messages pass through
// two slots: 1 goes in and out, 2 and 3 fill the ring, 2 leaves and 4 takes its place, which
// leaves 3 and 4. The last argument names each test after its case, so names must be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, QueueSequence,
    testing::Values(
        QueueCase { "SendsComeOutOldestFirst",
                    3,
                    { { Op::Send, 1, kNoBlock, 0 }, { Op::Send, 2, kNoBlock, 0 }, { Op::Recv, 1, kNoBlock, 0 } },
                    { 2 } },
        QueueCase { "SendToAFullQueueIsRefused",
                    2,
                    { { Op::Send, 1, kNoBlock, 0 }, { Op::Send, 2, kNoBlock, 0 }, { Op::Send, 3, kNoBlock, -1 } },
                    { 1, 2 } },
        QueueCase { "FrontInsertionIntoAFullQueueIsRefused",
                    1,
                    { { Op::Send, 1, kNoBlock, 0 }, { Op::Front, 2, kNoBlock, -1 } },
                    { 1 } },
        QueueCase { "ReceiveFromAnEmptyQueueIsRefused", 2, { { Op::Recv, 0, kNoBlock, -1 } }, {} },
        QueueCase { "AFlagOtherThanOneDoesNotWait",
                    1,
                    { { Op::Send, 1, 2, 0 }, { Op::Send, 2, 2, -1 }, { Op::Recv, 1, -1, 0 }, { Op::Recv, 0, 7, -1 } },
                    {},
                    true },
        QueueCase { "FrontInsertionAtFirstZeroUsesTheLastSlot",
                    3,
                    { { Op::Send, 1, kNoBlock, 0 }, { Op::Front, 9, kNoBlock, 0 } },
                    { 9, 1 } },
        QueueCase { "FrontInsertionGoesBeforeTheOldest",
                    4,
                    { { Op::Send, 1, kNoBlock, 0 },
                      { Op::Send, 2, kNoBlock, 0 },
                      { Op::Recv, 1, kNoBlock, 0 },
                      { Op::Front, 7, kNoBlock, 0 },
                      { Op::Front, 8, kNoBlock, 0 } },
                    { 8, 7, 2 } },
        QueueCase { "ReceiveWithoutAnOutPointerDiscardsTheOldest",
                    2,
                    { { Op::Send, 1, kNoBlock, 0 }, { Op::Send, 2, kNoBlock, 0 }, { Op::RecvDiscard, 0, kNoBlock, 0 } },
                    { 2 } },
        QueueCase { "TheRingWrapsAround",
                    2,
                    { { Op::Send, 1, kNoBlock, 0 },
                      { Op::Recv, 1, kNoBlock, 0 },
                      { Op::Send, 2, kNoBlock, 0 },
                      { Op::Send, 3, kNoBlock, 0 },
                      { Op::Recv, 2, kNoBlock, 0 },
                      { Op::Send, 4, kNoBlock, 0 } },
                    { 3, 4 } },
        QueueCase { "AZeroCapacityQueueRefusesEverything",
                    0,
                    { { Op::Send, 1, kNoBlock, -1 }, { Op::Front, 1, kNoBlock, -1 }, { Op::Recv, 0, kNoBlock, -1 } },
                    {} }),
    [](const testing::TestParamInfo<QueueCase>& info) { return info.param.name; });

// The fields start with values an empty queue would not have, so one that creation failed to reset
// would show.
TEST(MesgQueue, CreatingEmptiesTheRecord) {
    MesgQueue queue;
    queue.recvWaitList = &queue;
    queue.sendWaitList = &queue;
    queue.validCount = 5;
    queue.first = 3;
    OSMesg slots[4];
    OSCall_CreateQueue(&queue, slots, 4);
    EXPECT_EQ(queue.recvWaitList, nullptr);
    EXPECT_EQ(queue.sendWaitList, nullptr);
    EXPECT_EQ(queue.validCount, 0);
    EXPECT_EQ(queue.first, 0);
    EXPECT_EQ(queue.capacity, 4);
    EXPECT_EQ(queue.messages, slots);
}

// Without opening, a call that would have to wait returns -1 instead of hanging, while a blocking
// send that finds room still succeeds.
TEST(MesgQueue, BlockingCallsOnAQueueNeverOpenedFailAtOnce) {
    MesgQueue* queue = NewQueue(1, false);
    EXPECT_EQ(osRecvMesg(queue, nullptr, OS_MESG_BLOCK), -1);
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_BLOCK), 0); // room: no wait needed
    EXPECT_EQ(osSendMesg(queue, 2, OS_MESG_BLOCK), -1);
    EXPECT_EQ(OSCall_PushMessageFront(queue, 2, OS_MESG_BLOCK), -1);
    EXPECT_EQ(Drain(queue), std::vector<OSMesg> { 1 });
}

TEST(MesgQueue, ABlockingReceiveWaitsForTheNextSend) {
    MesgQueue* queue = NewQueue(2);
    OSMesg received = 0;
    std::thread receiver([&] { EXPECT_EQ(osRecvMesg(queue, &received, OS_MESG_BLOCK), 0); });
    // Sending before the receiver waits would let it find the message at once, and the case would
    // pass without any wait.
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));

    BlockedWait waits[OS_BLOCKED_WAIT_SLOTS];
    const int32_t listed = OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS);
    ASSERT_EQ(listed, 1);
    EXPECT_EQ(waits[0].kind, OS_WAIT_EMPTY);
    EXPECT_NE(waits[0].threadId, 0);

    // The send does not block, so it is the message itself that ends the other thread's wait.
    ASSERT_EQ(osSendMesg(queue, 42, OS_MESG_NOBLOCK), 0);
    receiver.join();
    // Read only after the join, which orders the receiver's write before this read.
    EXPECT_EQ(received, 42u);
    EXPECT_EQ(queue->validCount, 0);
    EXPECT_EQ(OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS), 0);
}

// The observer takes no arguments and returns nothing, so it reports through these. They are
// atomic because the test polls them while another thread is in its wait.
std::atomic<int> sWaitsObserved { 0 };
std::atomic<int32_t> sListedWhenObserved { 0 };

void ObserveWait() {
    BlockedWait waits[OS_BLOCKED_WAIT_SLOTS];
    // Stored before the count goes up, so a test that has seen the new count also sees the list
    // length that belongs to it.
    sListedWhenObserved = OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS);
    sWaitsObserved++;
}

TEST(MesgQueue, TheWaitObserverHearsOfEveryWaitOnceItIsListed) {
    MesgQueue* queue = NewQueue(1);
    sWaitsObserved = 0;
    OS_SetWaitObserver(ObserveWait);
    // A call that need not wait, or may not, is no wait.
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_BLOCK), 0);
    EXPECT_EQ(osSendMesg(queue, 2, OS_MESG_NOBLOCK), -1);
    ASSERT_EQ(osRecvMesg(queue, nullptr, OS_MESG_BLOCK), 0);
    EXPECT_EQ(sWaitsObserved.load(), 0);

    std::thread receiver([&] { EXPECT_EQ(osRecvMesg(queue, nullptr, OS_MESG_BLOCK), 0); });
    // The wait is listed before its observer runs.
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
    // Being listed does not mean the observer has run yet, so its count is awaited separately.
    ASSERT_TRUE(qztest::WaitUntil([] { return sWaitsObserved.load() >= 1; }));
    EXPECT_EQ(sWaitsObserved.load(), 1);
    EXPECT_EQ(sListedWhenObserved.load(), 1);
    ASSERT_EQ(osSendMesg(queue, 3, OS_MESG_NOBLOCK), 0);
    receiver.join();

    // Fills the only slot, so that the blocking send below has to wait and the observer hears of a
    // full queue as well as an empty one.
    ASSERT_EQ(osSendMesg(queue, 4, OS_MESG_NOBLOCK), 0);
    std::thread sender([&] { EXPECT_EQ(osSendMesg(queue, 5, OS_MESG_BLOCK), 0); });
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
    ASSERT_TRUE(qztest::WaitUntil([] { return sWaitsObserved.load() >= 2; }));
    EXPECT_EQ(sWaitsObserved.load(), 2);
    // One receive only: the freed slot lets the sender in at once.
    OSMesg first = 0;
    ASSERT_EQ(osRecvMesg(queue, &first, OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(first, 4u);
    sender.join();
    EXPECT_EQ(Drain(queue), std::vector<OSMesg> { 5 });

    // With the observer removed, one more real wait must leave the count at 2.
    OS_SetWaitObserver(nullptr);
    std::thread unobserved([&] { EXPECT_EQ(osRecvMesg(queue, nullptr, OS_MESG_BLOCK), 0); });
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
    ASSERT_EQ(osSendMesg(queue, 6, OS_MESG_NOBLOCK), 0);
    unobserved.join();
    EXPECT_EQ(sWaitsObserved.load(), 2);
}

TEST(MesgQueue, ABlockingSendAndAFrontInsertionWaitForRoom) {
    MesgQueue* queue = NewQueue(1);
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_NOBLOCK), 0);
    std::thread sender([&] { EXPECT_EQ(osSendMesg(queue, 2, OS_MESG_BLOCK), 0); });
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
    // A waiting send is listed as waiting on a full queue, where the waiting receive above was
    // listed as waiting on an empty one.
    BlockedWait wait;
    ASSERT_EQ(OS_ListBlockedWaits(&wait, 1), 1);
    EXPECT_EQ(wait.kind, OS_WAIT_FULL);

    OSMesg received = 0;
    ASSERT_EQ(osRecvMesg(queue, &received, OS_MESG_NOBLOCK), 0);
    EXPECT_EQ(received, 1u);
    sender.join();

    // The sender's 2 has taken the slot that was freed, so the queue is full again and the front
    // insertion must wait too.
    std::thread inserter([&] { EXPECT_EQ(OSCall_PushMessageFront(queue, 3, OS_MESG_BLOCK), 0); });
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
    ASSERT_EQ(osRecvMesg(queue, &received, OS_MESG_NOBLOCK), 0);
    // The receive gets 2 and not 3: an insertion that is still waiting has not yet put its message
    // in front.
    EXPECT_EQ(received, 2u);
    inserter.join();
    EXPECT_EQ(Drain(queue), std::vector<OSMesg> { 3 });
}

TEST(MesgQueue, CreatingAKnownQueueAgainKeepsItOpen) {
    MesgQueue* queue = NewQueue(2);
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_NOBLOCK), 0);
    // Making the queue again drops message 1 but must not undo the opening.
    OSCall_CreateQueue(queue, queue->messages, 2);
    EXPECT_EQ(queue->validCount, 0);

    // Still open: a blocking receive waits instead of failing.
    std::atomic<int32_t> result { 1 };
    std::thread receiver([&] { result = osRecvMesg(queue, nullptr, OS_MESG_BLOCK); });
    ASSERT_TRUE(AwaitBlockedWaits(queue, 1));
    ASSERT_EQ(osSendMesg(queue, 5, OS_MESG_NOBLOCK), 0);
    receiver.join();
    EXPECT_EQ(result, 0);
}

TEST(MesgQueue, ASeventeenthWaiterIsNotListedButStillServed) {
    MesgQueue* queue = NewQueue(1);
    // One thread more than the list has slots for.
    const int32_t waiters = OS_BLOCKED_WAIT_SLOTS + 1;
    std::atomic<int32_t> served { 0 };
    std::vector<std::thread> receivers;
    for (int32_t i = 0; i < waiters; i++) {
        receivers.emplace_back([&] {
            if (osRecvMesg(queue, nullptr, OS_MESG_BLOCK) == 0) {
                served++;
            }
        });
    }
    ASSERT_TRUE(AwaitBlockedWaits(queue, OS_BLOCKED_WAIT_SLOTS));
    BlockedWait waits[OS_BLOCKED_WAIT_SLOTS + 4];
    // The buffer has room to spare, so it is the list's own size that limits the answer; the next
    // two calls are limited by the caller's count instead.
    EXPECT_EQ(OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS + 4), OS_BLOCKED_WAIT_SLOTS);
    EXPECT_EQ(OS_ListBlockedWaits(waits, 3), 3);
    EXPECT_EQ(OS_ListBlockedWaits(waits, 0), 0);

    for (int32_t i = 0; i < waiters; i++) {
        // These sends may block: the queue holds one message, and a receiver may not yet have
        // taken the one before.
        ASSERT_EQ(osSendMesg(queue, static_cast<OSMesg>(i), OS_MESG_BLOCK), 0);
    }
    for (std::thread& receiver : receivers) {
        receiver.join();
    }
    // There are as many messages as receivers and each takes one, so the joins end only if the
    // unlisted waiter was woken as well.
    EXPECT_EQ(served, waiters);
}

TEST(MesgQueue, EventsGoToTheirQueueAtTheBackOrTheFront) {
    MesgQueue* queue = NewQueue(4);
    OSCall_SetEventQueue(3, queue, 30);
    OSCall_SetEventQueue(11, queue, 110);
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_NOBLOCK), 0);
    // Sending puts 30 behind the 1, then jamming puts 110 in front of it: 110, 1, 30.
    OS_SendEventMesg(3);
    OS_JamEventMesg(11);
    EXPECT_EQ(Drain(queue), (std::vector<OSMesg> { 110, 1, 30 }));
    OSCall_SetEventQueue(3, nullptr, 0);
    OSCall_SetEventQueue(11, nullptr, 0);
}

TEST(MesgQueue, EventsOutsideTheTableOrWithoutAQueueDoNothing) {
    MesgQueue* queue = NewQueue(4);
    // OS_EVENT_COUNT is the first number past the table and -1 lies just below it; neither
    // registration may take effect.
    OSCall_SetEventQueue(OS_EVENT_COUNT, queue, 1);
    OSCall_SetEventQueue(-1, queue, 2);
    OSCall_SetEventQueue(2, nullptr, 3);
    // The queue is empty with four free slots, so any message that was wrongly posted would turn
    // up in the drain.
    for (int32_t event : std::vector<int32_t> { -1, 2, OS_EVENT_COUNT, 1000 }) {
        OS_SendEventMesg(event);
        OS_JamEventMesg(event);
    }
    EXPECT_TRUE(Drain(queue).empty());
}

TEST(MesgQueue, ARetracePostedToAFullQueueIsDropped) {
    MesgQueue* queue = NewQueue(2);
    OSCall_SetEventQueue(OS_EVENT_VI, queue, 7);
    // Two of the five fit. The other three and the jammed one are not kept for later: draining
    // makes room, yet only two messages come out.
    for (int i = 0; i < 5; i++) {
        OS_SendEventMesg(OS_EVENT_VI);
    }
    OS_JamEventMesg(OS_EVENT_VI);
    EXPECT_EQ(queue->validCount, 2);
    EXPECT_EQ(Drain(queue), (std::vector<OSMesg> { 7, 7 }));
    OSCall_SetEventQueue(OS_EVENT_VI, nullptr, 0);
}

// A completion that finds its queue full is kept and placed as soon as a receive makes
// room: a jammed one first, then those sent in their order, each behind nothing newer.
TEST(MesgQueue, ACompletionPostedToAFullQueueArrivesOnceThereIsRoom) {
    MesgQueue* queue = NewQueue(2);
    OSCall_SetEventQueue(OS_EVENT_SP, queue, 4);
    OSCall_SetEventQueue(OS_EVENT_DP, queue, 9);
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_NOBLOCK), 0);
    ASSERT_EQ(osSendMesg(queue, 2, OS_MESG_NOBLOCK), 0);
    OS_SendEventMesg(OS_EVENT_DP);
    OS_SendEventMesg(OS_EVENT_SP);
    OS_JamEventMesg(OS_EVENT_SP);
    EXPECT_EQ(queue->validCount, 2);
    // A plain send that is refused is not kept, so 3 does not appear among the messages received
    // below.
    EXPECT_EQ(osSendMesg(queue, 3, OS_MESG_NOBLOCK), -1);

    std::vector<OSMesg> received;
    OSMesg message = 0;
    while (osRecvMesg(queue, &message, OS_MESG_NOBLOCK) == 0) {
        received.push_back(message);
    }
    // Taking 1 lets the jammed 4 in at the front, giving 4, 2. Taking that 4 lets 9 in at the
    // back, and taking 2 lets in the 4 that was sent, so 9 and 4 come last.
    EXPECT_EQ(received, (std::vector<OSMesg> { 1, 4, 2, 9, 4 }));
    OSCall_SetEventQueue(OS_EVENT_SP, nullptr, 0);
    OSCall_SetEventQueue(OS_EVENT_DP, nullptr, 0);
}

TEST(MesgQueue, OwedCompletionsAreBoundedAndForgottenWhenTheQueueIsMadeAgain) {
    MesgQueue* stopped = NewQueue(1);
    OSCall_SetEventQueue(OS_EVENT_SI, stopped, 5);
    for (int i = 0; i < 1000; i++) {
        OS_SendEventMesg(OS_EVENT_SI);
    }
    const size_t delivered = Drain(stopped).size();
    // More than one message from a queue of one slot shows that some were owed. The bound of 65 is
    // the one in the slot and at most 64 owed.
    EXPECT_GT(delivered, 1u);
    EXPECT_LE(delivered, 65u);

    MesgQueue* remade = NewQueue(1);
    OSCall_SetEventQueue(OS_EVENT_SI, remade, 5);
    OS_SendEventMesg(OS_EVENT_SI);
    OS_SendEventMesg(OS_EVENT_SI);
    // At this point one message is in the slot and one is owed; creation must forget both, or the
    // drain would bring the owed one back.
    OSCall_CreateQueue(remade, remade->messages, 1);
    EXPECT_TRUE(Drain(remade).empty());
    OSCall_SetEventQueue(OS_EVENT_SI, nullptr, 0);
}

// Closing reaches only the queues known at that moment; later tests make and open
// their own.
TEST(MesgQueueClose, WakesEveryWaiterWithAFailure) {
    MesgQueue* empty = NewQueue(1);
    MesgQueue* full = NewQueue(1);
    ASSERT_EQ(osSendMesg(full, 1, OS_MESG_NOBLOCK), 0);
    // Zero would mean success, so each thread has to replace it with -1.
    std::atomic<int32_t> recvResult { 0 }, sendResult { 0 }, frontResult { 0 };
    std::thread receiver([&] { recvResult = osRecvMesg(empty, nullptr, OS_MESG_BLOCK); });
    std::thread sender([&] { sendResult = osSendMesg(full, 2, OS_MESG_BLOCK); });
    std::thread inserter([&] { frontResult = OSCall_PushMessageFront(full, 3, OS_MESG_BLOCK); });
    // All three must be waiting before the close. A blocking call made afterwards fails as well,
    // so a late thread would pass without ever having been woken.
    ASSERT_TRUE(AwaitBlockedWaits(empty, 1));
    ASSERT_TRUE(AwaitBlockedWaits(full, 2));

    OS_CloseAllQueues();
    receiver.join();
    sender.join();
    inserter.join();
    EXPECT_EQ(recvResult, -1);
    EXPECT_EQ(sendResult, -1);
    EXPECT_EQ(frontResult, -1);
    // The two calls that were woken added nothing: the full queue still holds just its first
    // message.
    EXPECT_EQ(full->validCount, 1);
    EXPECT_EQ(empty->validCount, 0);
    BlockedWait wait;
    EXPECT_EQ(OS_ListBlockedWaits(&wait, 1), 0);
}

// Closing only takes away the waiting. The second message fits, the third would have to wait and
// fails; both stored messages can still be received, and only the receive from the emptied queue
// fails.
TEST(MesgQueueClose, CallsThatNeedNotWaitStillWork) {
    MesgQueue* queue = NewQueue(2);
    ASSERT_EQ(osSendMesg(queue, 1, OS_MESG_NOBLOCK), 0);
    OS_CloseAllQueues();
    EXPECT_EQ(osSendMesg(queue, 2, OS_MESG_BLOCK), 0);
    EXPECT_EQ(osSendMesg(queue, 3, OS_MESG_BLOCK), -1);
    OSMesg received = 0;
    EXPECT_EQ(osRecvMesg(queue, &received, OS_MESG_BLOCK), 0);
    EXPECT_EQ(received, 1u);
    EXPECT_EQ(osRecvMesg(queue, &received, OS_MESG_BLOCK), 0);
    EXPECT_EQ(received, 2u);
    EXPECT_EQ(osRecvMesg(queue, &received, OS_MESG_BLOCK), -1);
}

} // namespace

}  // namespace mesg_queue_test
