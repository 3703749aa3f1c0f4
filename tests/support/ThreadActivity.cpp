#include "support/ThreadActivity.h"

#include "OS/OSMesg.h"

namespace qztest {

ThreadActivity& ThreadActivity::Process() {
    // Console threads may still begin a wait while the process exits.
    static ThreadActivity* activity = new ThreadActivity();
    return *activity;
}

namespace {

void NoteWait() {
    ThreadActivity::Process().Note();
}

} // namespace

void ThreadActivity::Observe(bool on) {
    OS_SetWaitObserver(on ? NoteWait : nullptr);
}

void ThreadActivity::Note() {
    mCount.fetch_add(1);
    // A waiter announces itself before it reads the count, so either it sees the move
    // or this sees it and wakes it; without waiters the mutex stays untouched.
    if (mWaiters.load() > 0) {
        std::lock_guard lock(mMutex);
        mMoved.notify_all();
    }
}

bool ThreadActivity::AwaitPast(uint64_t seen, std::chrono::microseconds limit) {
    mWaiters.fetch_add(1);
    bool moved = false;
    {
        std::unique_lock lock(mMutex);
        moved = mMoved.wait_for(lock, limit, [&] { return mCount.load() != seen; });
    }
    mWaiters.fetch_sub(1);
    return moved;
}

} // namespace qztest
