#include "corran/controller/controldevice/controller/MappingLock.h"

namespace Corran {

bool MappingLock::HeldAloneHere() const {
    // Only this thread ever stores its own id, so a relaxed read is exact here.
    return mOwner.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void MappingLock::lock() {
    if (HeldAloneHere()) {
        mDepth++;
        return;
    }
    mMutex.lock();
    mOwner.store(std::this_thread::get_id(), std::memory_order_relaxed);
    mDepth = 1;
}

void MappingLock::unlock() {
    if (--mDepth == 0) {
        mOwner.store(std::thread::id(), std::memory_order_relaxed);
        mMutex.unlock();
    }
}

void MappingLock::lock_shared() {
    if (HeldAloneHere()) {
        mDepth++;
        return;
    }
    mMutex.lock_shared();
}

void MappingLock::unlock_shared() {
    if (HeldAloneHere()) {
        unlock();
        return;
    }
    mMutex.unlock_shared();
}

} // namespace Corran
