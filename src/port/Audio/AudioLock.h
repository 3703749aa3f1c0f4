#pragma once
/* The audio lock: one process-wide recursive mutex that the game thread takes around
 * every change of state it shares with the audio thread, and the audio thread around
 * each frame build. It stands where the console's audio code masked interrupts. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Mode 1 takes the lock (recursively) and counts one on this thread; any other mode
 * gives back one count this thread holds, and does nothing when it holds none.
 * Callers write m = AudioLock_Mask(1) before a shared update and AudioLock_Mask(m)
 * after it. Always 0. A mutex that fails is logged and its system error goes on to
 * the caller, which never runs its update without the lock. */
int32_t AudioLock_Mask(int32_t mode);
/* Takes the lock without counting; a failing mutex is logged and raised as in
 * AudioLock_Mask. */
void AudioLock_Lock(void);
/* Releases a lock taken with AudioLock_Lock. */
void AudioLock_Unlock(void);

#ifdef __cplusplus
}

#include <spdlog/spdlog.h>

#include <system_error>

// The lock over any recursive mutex type; the process's lock uses the standard
// recursive mutex. A failing mutex (the standard library's system error) is reported
// and its error raised again: no caller goes on as if it held the lock.
template <typename Mutex> class AudioLockCore {
  public:
    int32_t Mask(int32_t mode) {
        if (mode == 1) {
            Acquire();
            Depth()++;
        } else if (Depth() > 0) {
            Depth()--;
            mMutex.unlock();
        }
        return 0;
    }
    void Lock() { Acquire(); }
    void Unlock() { mMutex.unlock(); }
    // This thread's count of Mask(1) not yet given back.
    static int32_t& Depth() {
        thread_local int32_t depth = 0;
        return depth;
    }
    Mutex& GetMutex() { return mMutex; }

  private:
    void Acquire() {
        try {
            mMutex.lock();
        } catch (const std::system_error& error) {
            SPDLOG_ERROR("[Audio] the audio lock failed: {}", error.what());
            throw;
        }
    }

    Mutex mMutex;
};
#endif
