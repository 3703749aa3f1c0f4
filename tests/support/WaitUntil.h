#pragma once
// Polls for what another thread or process makes true. The real-time guards hold on a
// loaded machine: a wait gives up only when the code under test has stood still for
// a whole guard (a fault in it), never because it is merely slow.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <thread>

namespace qztest {

// How long the code under test may go without any progress.
inline constexpr auto kStallGuard = std::chrono::seconds(60);

// Tells when a measure of progress has kept one value for the whole guard.
class StallGuard {
  public:
    bool Stalled(int64_t progress) {
        const auto now = std::chrono::steady_clock::now();
        if (!mSeen || progress != mProgress) {
            mSeen = true;
            mProgress = progress;
            mSince = now;
            return false;
        }
        return now - mSince > kStallGuard;
    }

  private:
    bool mSeen = false;
    int64_t mProgress = 0;
    std::chrono::steady_clock::time_point mSince;
};

// Polls `condition` every `interval` for as long as `progress` keeps moving; false
// when it stood still for the guard before the condition held. The default suits a
// condition that is cheap to ask; one that reads a file or another process is asked
// less often, so that the poll does not take the processor from what it waits for.
[[nodiscard]] inline bool WaitUntil(const std::function<bool()>& condition, const std::function<int64_t()>& progress,
                                    std::chrono::microseconds interval = std::chrono::microseconds(200)) {
    StallGuard guard;
    while (!condition()) {
        if (guard.Stalled(progress())) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// How long a wait for work over loopback (a message between the client, our server and
// their peers, a thread's next turn, a child program's next line) may take before it
// counts as a hang: far past what the slowest machine takes, so that it fails only a
// case whose code stands still.
inline constexpr auto kHangGuard = std::chrono::seconds(30);

// Polls `condition` every `interval` until it holds; false once `bound` has passed on
// the steady clock without it: a wait that ends with a verdict whatever other threads
// do, for code that either gets there soon or never does.
[[nodiscard]] inline bool WaitWithin(const std::function<bool()>& condition,
                                     std::chrono::milliseconds bound = kHangGuard,
                                     std::chrono::microseconds interval = std::chrono::microseconds(200)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(interval);
    }
    return true;
}

// The CPU time, in microseconds, that the process's threads but the calling one have
// used: the progress of code that runs on threads of its own.
inline int64_t OtherThreadsCpuUs() {
    const auto micros = [](clockid_t clock) {
        timespec time {};
        clock_gettime(clock, &time);
        return static_cast<int64_t>(time.tv_sec) * 1'000'000 + time.tv_nsec / 1000;
    };
    return micros(CLOCK_PROCESS_CPUTIME_ID) - micros(CLOCK_THREAD_CPUTIME_ID);
}

// Polls `condition` while the process's other threads (the code under test) make
// progress; false when they stood still for the guard before it held.
[[nodiscard]] inline bool WaitUntil(const std::function<bool()>& condition) {
    return WaitUntil(condition, OtherThreadsCpuUs);
}

} // namespace qztest
