#pragma once
// The clock behind the host's timer, retrace and thread-join waits. The process uses
// the steady clock; tests hand the services a clock they advance themselves.
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

namespace HostOs {

class Clock {
  public:
    virtual ~Clock() = default;

    // Monotonic time in nanoseconds.
    virtual int64_t NowNs() = 0;
    // Waits on cv, whose mutex lock holds, until notified or until ms milliseconds of
    // this clock have passed. May return early; callers test their condition and the
    // clock again.
    virtual void WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int64_t ms) = 0;
    // Waits on cv until notified, without a time limit. May return early.
    virtual void Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) = 0;
};

// The process-wide steady clock.
std::shared_ptr<Clock> SteadyClock();

// The clock of the process-wide services behind the plain OS calls: the steady clock,
// unless a test put its own in place before the first of those services was made.
std::shared_ptr<Clock> ProcessClock();
void SetProcessClock(std::shared_ptr<Clock> clock);

// The whole milliseconds needed to cover ns nanoseconds (at least 0).
int64_t CeilMs(int64_t ns);

} // namespace HostOs
