#pragma once
// A call run on a thread of its own, so that a case can tell within a generous bound
// whether it returned, and fail rather than hang when it did not. The thread is joined
// when the object goes: a case whose call is held frees it first.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace qztest {

class BoundedCall {
  public:
    explicit BoundedCall(std::function<void()> call)
        : mThread([this, call = std::move(call)] {
              call();
              std::lock_guard<std::mutex> lock(mMutex);
              mReturned = true;
              mEnded.notify_all();
          }) {}
    ~BoundedCall() { mThread.join(); }
    BoundedCall(const BoundedCall&) = delete;
    BoundedCall& operator=(const BoundedCall&) = delete;

    // True once the call returned, waiting for it at most bound.
    bool ReturnedWithin(std::chrono::milliseconds bound) {
        std::unique_lock<std::mutex> lock(mMutex);
        return mEnded.wait_for(lock, bound, [&] { return mReturned; });
    }

  private:
    std::mutex mMutex;
    std::condition_variable mEnded;
    bool mReturned = false;
    std::thread mThread; // last: it starts once the members above exist
};

} // namespace qztest
