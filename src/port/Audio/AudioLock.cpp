/*
 * Passes the C lock functions to one shared lock object, which is constructed on the first call
 * from any thread.
 */
#include "Audio/AudioLock.h"

#include <mutex>

namespace {

AudioLockCore<std::recursive_mutex>& ProcessLock() {
    static AudioLockCore<std::recursive_mutex> lock;
    return lock;
}

} // namespace

int32_t AudioLock_Mask(int32_t mode) {
    return ProcessLock().Mask(mode);
}

void AudioLock_Lock(void) {
    ProcessLock().Lock();
}

void AudioLock_Unlock(void) {
    ProcessLock().Unlock();
}
