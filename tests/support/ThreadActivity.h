#pragma once
// A count that moves whenever one of the game's threads may have settled (it began to
// wait in a queue call, or the harness's game thread finished its work), and a wait for
// it to move: the test thread sleeps until the threads it drives did something instead
// of polling them.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace qztest {

class ThreadActivity {
  public:
    // The process's count, which the queue calls move once Observe() ran; never destroyed.
    static ThreadActivity& Process();
    // Makes every thread that begins to wait in a queue call move the process's count
    // (on), or stops it (off).
    static void Observe(bool on);

    uint64_t Count() const { return mCount.load(); }
    // Moves the count and wakes its waiters. Any thread.
    void Note();
    // Sleeps until the count differs from seen, for at most limit; true when it moved.
    bool AwaitPast(uint64_t seen, std::chrono::microseconds limit);

  private:
    std::atomic<uint64_t> mCount { 0 };
    std::atomic<int> mWaiters { 0 };
    std::mutex mMutex;
    std::condition_variable mMoved;
};

} // namespace qztest
