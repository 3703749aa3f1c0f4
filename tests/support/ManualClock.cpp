#include "support/ManualClock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace qztest {
namespace {

// The clock and the time step that the calling thread last read the time at.
struct SeenTime {
    const ManualClock* clock = nullptr;
    uint64_t epoch = 0;
};
thread_local SeenTime tSeen;

} // namespace

int64_t ManualClock::NowNs() {
    std::lock_guard<std::mutex> guard(mMutex);
    tSeen = SeenTime { this, mEpoch };
    return mNow;
}

void ManualClock::WaitFor(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, int64_t ms) {
    if (ms > 0) {
        WaitOnce(cv, lock);
    }
}

void ManualClock::Wait(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) {
    WaitOnce(cv, lock);
}

void ManualClock::WaitOnce(std::condition_variable& cv, std::unique_lock<std::mutex>& lock) {
    std::list<Waiter>::iterator self;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        if (tSeen.clock == this && tSeen.epoch != mEpoch) {
            // The time moved after this thread last read it and before it began to wait,
            // so no Advance will wake it for that step: return at once, once, so that it
            // looks at the time again.
            tSeen.epoch = mEpoch;
            return;
        }
        self = mWaiters.insert(mWaiters.end(), Waiter { &cv, lock.mutex(), mEpoch });
        mWaitersChanged.notify_all();
    }
    cv.wait(lock);
    std::lock_guard<std::mutex> guard(mMutex);
    mWaiters.erase(self);
}

bool ManualClock::Advance(int64_t ns, size_t waiters) {
    std::vector<Waiter> woken;
    {
        std::lock_guard<std::mutex> guard(mMutex);
        mNow += ns;
        mEpoch++;
        woken.assign(mWaiters.begin(), mWaiters.end());
    }
    for (const Waiter& waiter : woken) {
        // Taking the waiter's mutex makes sure it already sleeps in cv.wait.
        std::lock_guard<std::mutex> guard(*waiter.mutex);
        waiter.cv->notify_all();
    }
    std::unique_lock<std::mutex> lock(mMutex);
    return mWaitersChanged.wait_for(lock, std::chrono::seconds(30), [&] {
        return static_cast<size_t>(std::count_if(mWaiters.begin(), mWaiters.end(),
                                                 [&](const Waiter& w) { return w.epoch == mEpoch; })) >= waiters;
    });
}

size_t ManualClock::Waiting() {
    std::lock_guard<std::mutex> guard(mMutex);
    return mWaiters.size();
}

size_t ManualClock::WaitingSinceTheMove() {
    std::lock_guard<std::mutex> guard(mMutex);
    return static_cast<size_t>(
        std::count_if(mWaiters.begin(), mWaiters.end(), [&](const Waiter& w) { return w.epoch == mEpoch; }));
}

} // namespace qztest
