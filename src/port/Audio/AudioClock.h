#pragma once
/* The audio clock: the main loop renews a deadline 100 ms ahead on every turn; a
 * passed deadline tells the audio side that the main thread has stalled. The clock is
 * the host's process clock (HostOs::ProcessClock). */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Monotonic time in milliseconds. */
int64_t AudioClock_NowMs(void);
/* 1 when a deadline has been set and the clock has passed it, else 0. */
int32_t AudioClock_DeadlinePassed(void);
/* Sets the deadline to now + 100 ms; the main loop calls it on every turn. */
void AudioClock_SetDeadline(void);

#ifdef __cplusplus
}

#include "OS/OSClock.h"

#include <atomic>
#include <memory>

// The heartbeat over a given clock; the plain functions use the process's one.
// The deadline is written by one thread and read by others without a lock.
class AudioHeartbeat {
  public:
    static constexpr int64_t kDeadlineMs = 100;

    explicit AudioHeartbeat(std::shared_ptr<HostOs::Clock> clock) : mClock(std::move(clock)) {}

    int64_t NowMs() const { return mClock->NowNs() / 1'000'000; }
    void SetDeadline() { mDeadlineMs.store(NowMs() + kDeadlineMs, std::memory_order_relaxed); }
    bool DeadlinePassed() const {
        const int64_t deadline = mDeadlineMs.load(std::memory_order_relaxed);
        return deadline != 0 && NowMs() > deadline;
    }

  private:
    std::shared_ptr<HostOs::Clock> mClock;
    std::atomic<int64_t> mDeadlineMs = 0;
};
#endif
