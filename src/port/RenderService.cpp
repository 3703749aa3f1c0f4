/*
 * Passes one call at a time from a posting thread to the thread that drains, using one mutex and
 * one condition variable for all waiters.
 */
#include "RenderService.h"

RenderServiceSlot& RenderServiceSlot::Process() {
    static RenderServiceSlot slot;
    return slot;
}

void RenderServiceSlot::PostAndWait(Call call, void* argument) {
    std::unique_lock lock(mMutex);
    mChanged.wait(lock, [this] { return mStopped || mCall == nullptr; });
    if (mStopped) {
        return;
    }
    mCall = call;
    mArgument = argument;
    // The slot holds this call until it has run; a later post waits for it first.
    const uint64_t served = mServed;
    // Waiting for an empty slot could miss the moment, as another poster may refill it first; the
    // count stays changed.
    mChanged.wait(lock, [this, served] { return mStopped || mServed != served; });
}

void RenderServiceSlot::Drain() {
    std::unique_lock lock(mMutex);
    if (mCall == nullptr) {
        return;
    }
    const Call call = mCall;
    void* const argument = mArgument;
    // The call runs unlocked but keeps the slot occupied, so it must not post here itself: it
    // would wait for its own end.
    lock.unlock();
    call(argument);
    lock.lock();
    mCall = nullptr;
    mArgument = nullptr;
    mServed++;
    lock.unlock();
    mChanged.notify_all();
}

bool RenderServiceSlot::IsPending() {
    std::lock_guard lock(mMutex);
    return mCall != nullptr;
}

void RenderServiceSlot::Stop() {
    {
        std::lock_guard lock(mMutex);
        mStopped = true;
        mCall = nullptr;
        mArgument = nullptr;
    }
    mChanged.notify_all();
}
