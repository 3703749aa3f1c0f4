/*
 * Implements the steady clock and keeps the replaceable process clock behind a mutex.
 */
#include "OSClock.h"

#include <chrono>

namespace HostOs {
namespace {

class SteadyHostClock : public Clock {
  public:
    int64_t NowNs() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int64_t ms) override {
        cv.wait_for(lock, std::chrono::milliseconds(ms));
    }

    void Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) override { cv.wait(lock); }
};

} // namespace

std::shared_ptr<Clock> SteadyClock() {
    static const std::shared_ptr<Clock> clock = std::make_shared<SteadyHostClock>();
    return clock;
}

namespace {

std::mutex sProcessClockMutex;
std::shared_ptr<Clock> sProcessClock;

} // namespace

std::shared_ptr<Clock> ProcessClock() {
    std::lock_guard<std::mutex> lock(sProcessClockMutex);
    // Filled on first request, so a clock set earlier stays; setting null brings the steady clock
    // back at the next request. Callers holding the former pointer keep using that clock.
    if (sProcessClock == nullptr) {
        sProcessClock = SteadyClock();
    }
    return sProcessClock;
}

void SetProcessClock(std::shared_ptr<Clock> clock) {
    std::lock_guard<std::mutex> lock(sProcessClockMutex);
    sProcessClock = std::move(clock);
}

int64_t CeilMs(int64_t ns) {
    // Rounds up so that a wait doesn't end early: 1,500,000 ns gives 2 and 2,000,000 gives 2.
    return ns <= 0 ? 0 : ns / 1'000'000 + (ns % 1'000'000 != 0 ? 1 : 0);
}

} // namespace HostOs
