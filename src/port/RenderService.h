#pragma once
// The one blocking call slot between the game thread and the main thread: the game
// thread posts a call that must run on the main thread (it owns the window and the
// renderer) and waits until the main thread has run it. One call at a time; a second
// poster waits until the first call is fully served. Stopping releases every present
// and future poster without running its call.
#include <condition_variable>
#include <cstdint>
#include <mutex>

class RenderServiceSlot {
  public:
    using Call = void (*)(void* argument);

    // The process-wide slot.
    static RenderServiceSlot& Process();

    // Posts call(argument) and returns once the main thread has run it, or at once
    // without running it when the slot is stopped.
    void PostAndWait(Call call, void* argument);
    // Main thread: runs the posted call, if any, outside the lock, then frees the slot.
    void Drain();
    // A call is posted and not yet run.
    bool IsPending();
    // Clears a posted call that has not started and releases every waiter for good.
    void Stop();

  private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    Call mCall = nullptr;
    void* mArgument = nullptr;
    // Calls run so far: a poster is released when its call has been counted.
    uint64_t mServed = 0;
    bool mStopped = false;
};
