#pragma once
// The host's timer thread behind osSetTimer and its siblings (see OSTimer.h). Tests
// make their own service with a clock they drive.
#include "OSClock.h"
#include "OSTimer.h"

#include <map>
#include <optional>
#include <thread>

namespace HostOs {

// Console ticks of a steady-clock time in nanoseconds (signed, truncating).
int64_t NsToTicks(int64_t ns);
// Nanoseconds of a tick count: (ticks × 64) / 3 in unsigned 64-bit arithmetic, so the
// product wraps for 2^58 ticks or more.
uint64_t TicksToNs(uint64_t ticks);

// The longest single wait of the timer thread: one day.
constexpr int64_t kTimerMaxWaitMs = 86'400'000;

struct OsTimerRecord {
    int64_t deadline; // steady-clock ns
    int64_t interval; // ns; 0 = fires once
    MesgQueue* queue;
    OSMesg message;
};

class TimerService {
  public:
    explicit TimerService(std::shared_ptr<Clock> clock);
    // Stops the timer thread.
    ~TimerService();
    TimerService(const TimerService&) = delete;
    TimerService& operator=(const TimerService&) = delete;

    void Set(OSTimer* timer, OSTime countdown, OSTime interval, MesgQueue* queue, OSMesg message);
    void Stop(OSTimer* timer);
    void StopAll();

    // The armed record of a timer.
    std::optional<OsTimerRecord> Find(const OSTimer* timer) const;
    size_t ArmedCount() const;
    // The earliest deadline of the armed timers (steady-clock ns), none when no timer is armed.
    std::optional<int64_t> NextDeadline() const;

  private:
    friend void OS_TimerThreadMain(TimerService& service);

    // Wakes the timer thread to choose again. Caller holds mMutex.
    void Changed();

    std::shared_ptr<Clock> mClock;
    mutable std::mutex mMutex; // guards everything below
    std::condition_variable mChanged;
    std::map<const OSTimer*, OsTimerRecord> mTimers;
    uint64_t mGeneration = 0; // counts arms, disarms and the stop
    std::thread mThread;
    bool mStarted = false;
    bool mStopping = false;
};

// The service behind the plain functions; lives until the process ends.
TimerService& Timers();

} // namespace HostOs
