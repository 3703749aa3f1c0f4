/*
 * Runs a pulse thread that wakes on a fixed time grid, shows the latest queued frame buffer and
 * posts OS_EVENT_VI. SwapFramebuffer just queues a pointer; the next pulse moves it to the shown
 * one and stamps the change. Callers and the thread share atomics, so reads take no lock, and the
 * wake mutex serves the sleep and the stop alone.
 */
#include "RetraceService.h"

#include "DevTools/ThreadWatchdog.h"
#include "ThreadRegistry.h"

namespace HostOs {

// With a period P, last 10P and time 12P give 13P, since a time on the grid moves on by one step.
// A time of 10P - 1 gives 10P, through the branch that steps backwards.
int64_t NextRetraceTime(int64_t last, int64_t time) {
    if (last == 0 || time == 0) {
        return 0;
    }
    const int64_t elapsed = time - last;
    if (elapsed >= 0) {
        return last + (elapsed / kRetracePeriodNs + 1) * kRetracePeriodNs;
    }
    return last - ((-elapsed - 1) / kRetracePeriodNs) * kRetracePeriodNs;
}

int64_t FollowingRetrace(int64_t planned, int64_t now) {
    if (now - planned > kRetraceRebaseNs) {
        return now + kRetracePeriodNs;
    }
    return planned + kRetracePeriodNs;
}

// One pulse per grid point: shows the queued frame buffer, beats the watchdog's
// "vi-ticker" slot and posts OS_EVENT_VI.
void OS_VI_RetraceThreadMain(RetraceService& service) {
    Clock& clock = *service.mClock;
    int64_t next = clock.NowNs() + kRetracePeriodNs;
    std::unique_lock<std::mutex> lock(service.mWakeMutex);
    while (service.mRunning.load()) {
        const int64_t early = next - clock.NowNs();
        if (early > 0) {
            clock.WaitFor(service.mWake, lock, CeilMs(early));
            continue;
        }
        lock.unlock();
        service.mLastRetrace.store(next);
        const int64_t now = clock.NowNs();
        next = FollowingRetrace(next, now);
        void* const queued = service.mQueued.load();
        if (service.mShown.exchange(queued) != queued) {
            service.mShownChangedAt.store(now);
        }
        ThreadWatchdog_Heartbeat(0);
        OS_SendEventMesg(OS_EVENT_VI);
        lock.lock();
    }
}

RetraceService::RetraceService(std::shared_ptr<Clock> clock) : mClock(std::move(clock)) {}

RetraceService::~RetraceService() {
    Stop();
}

void RetraceService::Start() {
    if (mRunning.exchange(true)) {
        return;
    }
    mThread = std::thread(OS_VI_RetraceThreadMain, std::ref(*this));
}

void RetraceService::Stop() {
    if (!mRunning.exchange(false)) {
        return;
    }
    {
        // The thread holds this mutex from its test of mRunning to its wait, so the notify cannot
        // fall between the two and be lost.
        std::lock_guard<std::mutex> lock(mWakeMutex);
        mWake.notify_all();
    }
    JoinOrDetach(mThread);
}

void RetraceService::SwapFramebuffer(void* framebuffer) {
    mSwapRequestedAt.store(mClock->NowNs());
    mQueued.store(framebuffer);
}

RetraceService& Retrace() {
    // Never destroyed, like the other OS services.
    static RetraceService* service = new RetraceService(ProcessClock());
    return *service;
}

} // namespace HostOs
