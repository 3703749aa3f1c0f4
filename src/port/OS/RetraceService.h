#pragma once
// The host's retrace pulse behind the OS_VI_ calls (see OSVI.h). Tests make their own
// service with a clock they drive.
#include "OSClock.h"
#include "OSVI.h"

#include <atomic>
#include <thread>

namespace HostOs {

constexpr int64_t kRetracePeriodNs = 16'666'667;
// A pulse more than this late moves the grid to the time it ran.
constexpr int64_t kRetraceRebaseNs = 100'000'000;

// The first point of the grid last + k × kRetracePeriodNs strictly after time; 0 when
// last or time is 0.
int64_t NextRetraceTime(int64_t last, int64_t time);
// The grid point after a pulse planned for planned that ran at now.
int64_t FollowingRetrace(int64_t planned, int64_t now);

class RetraceService {
  public:
    explicit RetraceService(std::shared_ptr<Clock> clock);
    // Stops the pulse thread.
    ~RetraceService();
    RetraceService(const RetraceService&) = delete;
    RetraceService& operator=(const RetraceService&) = delete;

    void Start();
    void Stop();

    void SwapFramebuffer(void* framebuffer);
    void* ShownFramebuffer() const { return mShown.load(); }
    void* QueuedFramebuffer() const { return mQueued.load(); }
    int64_t LastSwapTime() const { return mShownChangedAt.load(); }
    int64_t SwapTime() const { return mSwapRequestedAt.load(); }
    // The grid point of the latest pulse; 0 before the first.
    int64_t LastRetraceTime() const { return mLastRetrace.load(); }
    int64_t NextRetraceAfter(int64_t time) const { return NextRetraceTime(mLastRetrace.load(), time); }

    void SetBlackScreen(bool black) { mBlack.store(black); }
    bool IsBlack() const { return mBlack.load(); }

  private:
    friend void OS_VI_RetraceThreadMain(RetraceService& service);

    std::shared_ptr<Clock> mClock;
    std::atomic<bool> mRunning { false };
    std::thread mThread;
    std::mutex mWakeMutex; // only for the pulse thread's sleeps and the stop
    std::condition_variable mWake;

    std::atomic<int64_t> mLastRetrace { 0 };
    std::atomic<void*> mQueued { nullptr };
    std::atomic<int64_t> mSwapRequestedAt { 0 };
    std::atomic<void*> mShown { nullptr };
    std::atomic<int64_t> mShownChangedAt { 0 };
    std::atomic<bool> mBlack { false };
};

// The service behind the plain functions; lives until the process ends.
RetraceService& Retrace();

} // namespace HostOs
