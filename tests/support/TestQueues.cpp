/*
 * Creates queues that outlive their tests, empties them, and polls the host's list of blocked
 * waits to learn when threads are waiting on one.
 */
#include "support/TestQueues.h"

#include "support/WaitUntil.h"

#include <deque>

namespace qztest {
namespace {

struct TestQueue {
    MesgQueue queue {};
    std::vector<OSMesg> slots;
};

} // namespace

MesgQueue* NewQueue(int32_t capacity, bool open) {
    // A deque keeps earlier elements in place as it grows at the end, so the pointers handed out
    // stay valid.
    static std::deque<TestQueue> queues; // grows only: addresses are never reused
    TestQueue& made = queues.emplace_back();
    // At least one slot is allocated, so that data() points at real storage even for capacity 0,
    // while the queue is still created with the capacity asked for.
    made.slots.assign(static_cast<size_t>(capacity > 0 ? capacity : 1), 0);
    OSCall_CreateQueue(&made.queue, made.slots.data(), capacity);
    OS_SetQueueOpen(&made.queue, open);
    return &made.queue;
}

std::vector<OSMesg> Drain(MesgQueue* queue) {
    std::vector<OSMesg> messages;
    OSMesg message;
    while (osRecvMesg(queue, &message, OS_MESG_NOBLOCK) == 0) {
        messages.push_back(message);
    }
    return messages;
}

bool AwaitBlockedWaits(const MesgQueue* queue, int32_t count) {
    return WaitUntil([&] {
        BlockedWait waits[OS_BLOCKED_WAIT_SLOTS];
        const int32_t listed = OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS);
        int32_t onQueue = 0;
        for (int32_t i = 0; i < listed; i++) {
            // The list can hold waits on other queues too, so only matching ones count.
            onQueue += waits[i].queue == queue ? 1 : 0;
        }
        return onQueue >= count;
    });
}

bool WaitsToReceive(MesgQueue* queue, int32_t thread) {
    if (OS_QueueCount(queue) != 0) {
        return false;
    }
    BlockedWait waits[OS_BLOCKED_WAIT_SLOTS];
    const int32_t count = OS_ListBlockedWaits(waits, OS_BLOCKED_WAIT_SLOTS);
    bool listed = false;
    for (int32_t i = 0; i < count; i++) {
        listed |=
            waits[i].queue == queue && waits[i].kind == OS_WAIT_EMPTY && (thread == 0 || waits[i].threadId == thread);
    }
    return listed && OS_QueueCount(queue) == 0;
}

} // namespace qztest
