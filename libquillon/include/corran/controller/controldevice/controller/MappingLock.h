#pragma once
// The lock over a controller's mappings: readers (the pad fill, event routing, the
// game thread's copies of the tables) share it, an edit holds it alone. A thread that
// holds it alone may take it again, shared or alone, so that an edit of the whole
// controller can run the edits of its parts.
#include <atomic>
#include <shared_mutex>
#include <thread>

namespace Corran {

class MappingLock {
  public:
    void lock();
    void unlock();
    void lock_shared();
    void unlock_shared();

  private:
    bool HeldAloneHere() const;

    std::shared_mutex mMutex;
    // The thread that holds the lock alone; no thread otherwise.
    std::atomic<std::thread::id> mOwner;
    // How often the owner has taken it, only touched by the owner.
    int mDepth = 0;
};

} // namespace Corran
