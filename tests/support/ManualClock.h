#pragma once
// A clock that moves only when the test says so. Threads that wait on it are woken by
// every Advance and then test their condition and the clock again; Advance returns once
// the expected number of threads wait again, so the test knows they have done all the
// work that the new time allowed. A thread whose wait begins after a move that came
// later than its last look at the time returns from that wait at once.
#include "OS/OSClock.h"

#include <list>

namespace qztest {

class ManualClock : public HostOs::Clock {
  public:
    explicit ManualClock(int64_t startNs = 1'000'000'000) : mNow(startNs) {}

    int64_t NowNs() override;
    void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int64_t ms) override;
    void Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) override;

    // Moves time forward by ns, wakes every waiter and returns once `waiters` threads
    // wait again, each having begun its wait after the move. False when they did not
    // within a generous real-time guard (a fault in the code under test).
    [[nodiscard]] bool Advance(int64_t ns, size_t waiters);
    // Threads waiting on the clock now, and those of them that began their wait after
    // the last move.
    size_t Waiting();
    size_t WaitingSinceTheMove();

  private:
    struct Waiter {
        std::condition_variable* cv;
        std::mutex* mutex;
        uint64_t epoch;
    };

    void WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock);

    std::mutex mMutex;
    std::condition_variable mWaitersChanged;
    int64_t mNow;
    uint64_t mEpoch = 0;
    std::list<Waiter> mWaiters;
};

} // namespace qztest
