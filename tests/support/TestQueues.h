#pragma once
// Message queues for tests. The host never forgets a queue's state, so every test
// queue lives at an address that no earlier queue of the process had.
#include "OS/OSMesg.h"

#include <vector>

namespace qztest {

// A created queue of the given capacity, opened for blocking calls when open is set.
MesgQueue* NewQueue(int32_t capacity, bool open = true);
// Receives without waiting until the queue is empty; the messages, oldest first.
std::vector<OSMesg> Drain(MesgQueue* queue);
// Waits (polling, with a generous real-time guard) until `count` threads are listed as
// blocked on queue; false if they never are.
[[nodiscard]] bool AwaitBlockedWaits(const MesgQueue* queue, int32_t count);
// True while thread (any thread when 0) waits to receive from queue, which is empty.
// The count is read before and after the list of waits, so that a receive completing
// in between is not taken for a wait.
bool WaitsToReceive(MesgQueue* queue, int32_t thread);

} // namespace qztest
