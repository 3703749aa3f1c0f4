#include "support/ManualClock.h"

#include <algorithm>
#include <chrono>
#include <vector>

namespace qztest {

int64_t ManualClock::NowNs() {
    std::lock_guard<std::mutex> guard(mMutex);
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

} // namespace qztest
