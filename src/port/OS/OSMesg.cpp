#include "OSMesg.h"

#include "OSThreadId.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>

namespace {

struct MesgQueueState {
    std::condition_variable notEmpty; // receivers wait here
    std::condition_variable notFull;  // senders wait here
    bool open = false;
};

struct EventSlot {
    MesgQueue* queue = nullptr;
    OSMesg message = 0;
};

// Written with a compare-exchange on threadId and plain stores, read by the watchdog
// without the mutex.
struct BlockedWaitSlot {
    std::atomic<int32_t> threadId { 0 };
    std::atomic<MesgQueue*> queue { nullptr };
    std::atomic<int32_t> kind { 0 };
};

// A completion event that found its queue full, posted once the queue has room.
struct OwedEvent {
    MesgQueue* queue;
    OSMesg message;
    bool atFront;
};

// Only a few completions are ever outstanding at once; more owed events than this mean
// the receiver has stopped, and further ones are dropped.
constexpr size_t kMaxOwedEvents = 64;

struct MesgServices {
    std::mutex sMesgMutex;
    std::map<const MesgQueue*, MesgQueueState> states;
    EventSlot events[OS_EVENT_COUNT];
    std::deque<OwedEvent> owed; // oldest first
    BlockedWaitSlot blockedWaits[OS_BLOCKED_WAIT_SLOTS];
    std::atomic<void (*)(void)> waitObserver { nullptr };
};

// Never destroyed: threads that outlive main (detached at exit) may still be waiting
// on these condition variables.
MesgServices& Services() {
    static MesgServices* services = new MesgServices();
    return *services;
}

// Caller holds sMesgMutex.
MesgQueueState& StateOf(const MesgQueue* queue) {
    return Services().states[queue];
}

BlockedWaitSlot* ClaimBlockedWait(MesgQueue* queue, int32_t kind) {
    const int32_t self = OS_CurrentThreadId();
    for (BlockedWaitSlot& slot : Services().blockedWaits) {
        int32_t expected = 0;
        if (slot.threadId.compare_exchange_strong(expected, self)) {
            slot.kind.store(kind);
            slot.queue.store(queue);
            return &slot;
        }
    }
    return nullptr; // all slots busy: the wait goes unlisted
}

void ReleaseBlockedWait(BlockedWaitSlot* slot) {
    if (slot != nullptr) {
        slot->queue.store(nullptr);
        slot->threadId.store(0);
    }
}

// Waits on cv until ready() holds; false when the queue is or becomes closed first.
template <typename Ready>
bool WaitForQueue(std::unique_lock<std::mutex>& lock, MesgQueue* queue, MesgQueueState& state,
                  std::condition_variable& cv, int32_t kind, Ready ready) {
    BlockedWaitSlot* slot = ClaimBlockedWait(queue, kind);
    if (auto* observer = Services().waitObserver.load(); observer != nullptr && state.open) {
        observer();
    }
    while (!ready()) {
        if (!state.open) {
            ReleaseBlockedWait(slot);
            return false;
        }
        cv.wait(lock);
    }
    ReleaseBlockedWait(slot);
    return true;
}

bool HasRoom(const MesgQueue* queue) {
    return queue->validCount < queue->capacity;
}

// Caller holds sMesgMutex and has checked for room.
void Place(MesgQueue* queue, OSMesg message, bool atFront) {
    if (atFront) {
        queue->first = (queue->first + queue->capacity - 1) % queue->capacity;
        queue->messages[queue->first] = message;
    } else {
        queue->messages[(queue->first + queue->validCount) % queue->capacity] = message;
    }
    queue->validCount++;
    StateOf(queue).notEmpty.notify_one();
}

// Adds one message at the back, or at the front; waits for room when flag asks it to.
int32_t Insert(MesgQueue* queue, OSMesg message, int32_t flag, bool atFront) {
    std::unique_lock<std::mutex> lock(Services().sMesgMutex);
    MesgQueueState& state = StateOf(queue);
    auto hasRoom = [queue] { return HasRoom(queue); };
    if (!hasRoom()) {
        if (flag != OS_MESG_BLOCK || !WaitForQueue(lock, queue, state, state.notFull, OS_WAIT_FULL, hasRoom)) {
            return -1;
        }
    }
    Place(queue, message, atFront);
    return 0;
}

void PostEvent(int32_t event, bool atFront) {
    if (event < 0 || event >= OS_EVENT_COUNT) {
        return;
    }
    EventSlot slot;
    {
        std::lock_guard<std::mutex> lock(Services().sMesgMutex);
        slot = Services().events[event];
    }
    if (slot.queue == nullptr) {
        return;
    }
    if (event == OS_EVENT_VI) {
        // A retrace that finds its queue full is dropped: the next one follows.
        Insert(slot.queue, slot.message, OS_MESG_NOBLOCK, atFront);
        return;
    }
    // A queue owed events stays full until they are all placed, so a new event never
    // overtakes them.
    std::lock_guard<std::mutex> lock(Services().sMesgMutex);
    if (HasRoom(slot.queue)) {
        Place(slot.queue, slot.message, atFront);
    } else if (Services().owed.size() < kMaxOwedEvents) {
        Services().owed.push_back(OwedEvent { slot.queue, slot.message, atFront });
    }
}

// Caller holds sMesgMutex and has just made room in queue: the owed event due first
// takes it, a jammed one before those sent.
void PlaceOwed(MesgQueue* queue) {
    auto& owed = Services().owed;
    auto due = owed.end();
    for (auto it = owed.begin(); it != owed.end(); ++it) {
        if (it->queue == queue && (due == owed.end() || (it->atFront && !due->atFront))) {
            due = it;
        }
    }
    if (due != owed.end()) {
        Place(queue, due->message, due->atFront);
        owed.erase(due);
    }
}

} // namespace

void OSCall_CreateQueue(MesgQueue* queue, OSMesg* messages, int32_t capacity) {
    std::lock_guard<std::mutex> lock(Services().sMesgMutex);
    queue->recvWaitList = nullptr;
    queue->sendWaitList = nullptr;
    queue->validCount = 0;
    queue->first = 0;
    queue->capacity = capacity;
    queue->messages = messages;
    StateOf(queue);
    std::erase_if(Services().owed, [queue](const OwedEvent& event) { return event.queue == queue; });
}

void OS_SetQueueOpen(MesgQueue* queue, bool open) {
    std::lock_guard<std::mutex> lock(Services().sMesgMutex);
    StateOf(queue).open = open;
}

int32_t osSendMesg(MesgQueue* queue, OSMesg message, int32_t flag) {
    return Insert(queue, message, flag, false);
}

int32_t OSCall_PushMessageFront(MesgQueue* queue, OSMesg message, int32_t flag) {
    return Insert(queue, message, flag, true);
}

int32_t osRecvMesg(MesgQueue* queue, OSMesg* message, int32_t flag) {
    std::unique_lock<std::mutex> lock(Services().sMesgMutex);
    MesgQueueState& state = StateOf(queue);
    auto hasMessage = [queue] { return queue->validCount > 0; };
    if (!hasMessage()) {
        if (flag != OS_MESG_BLOCK || !WaitForQueue(lock, queue, state, state.notEmpty, OS_WAIT_EMPTY, hasMessage)) {
            return -1;
        }
    }
    if (message != nullptr) {
        *message = queue->messages[queue->first];
    }
    queue->validCount--;
    queue->first = (queue->first + 1) % queue->capacity;
    PlaceOwed(queue);
    if (HasRoom(queue)) {
        state.notFull.notify_one();
    }
    return 0;
}

int32_t OS_QueueCount(const MesgQueue* queue) {
    std::lock_guard<std::mutex> lock(Services().sMesgMutex);
    return queue->validCount;
}

void OSCall_SetEventQueue(int32_t event, MesgQueue* queue, OSMesg message) {
    if (event < 0 || event >= OS_EVENT_COUNT) {
        return;
    }
    std::lock_guard<std::mutex> lock(Services().sMesgMutex);
    Services().events[event] = EventSlot { queue, message };
}

void OS_SendEventMesg(int32_t event) {
    PostEvent(event, false);
}

void OS_JamEventMesg(int32_t event) {
    PostEvent(event, true);
}

void OS_CloseAllQueues(void) {
    std::lock_guard<std::mutex> lock(Services().sMesgMutex);
    for (auto& [queue, state] : Services().states) {
        state.open = false;
        state.notEmpty.notify_all();
        state.notFull.notify_all();
    }
}

int32_t OS_ListBlockedWaits(BlockedWait* records, int32_t maximum) {
    int32_t count = 0;
    for (BlockedWaitSlot& slot : Services().blockedWaits) {
        if (count >= maximum) {
            break;
        }
        const int32_t threadId = slot.threadId.load();
        MesgQueue* queue = slot.queue.load();
        if (threadId != 0 && queue != nullptr) {
            records[count++] = BlockedWait { threadId, queue, slot.kind.load() };
        }
    }
    return count;
}

void OS_SetWaitObserver(void (*observer)(void)) {
    Services().waitObserver.store(observer);
}
