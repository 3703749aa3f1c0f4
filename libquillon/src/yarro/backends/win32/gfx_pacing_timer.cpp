#include "yarro/backends/gfx_pacing_timer.h"

#include <windows.h>

#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace Yarro {

PacingTimer::PacingTimer() {
    mHandle = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION, TIMER_ALL_ACCESS);
    if (mHandle == nullptr) {
        // Older systems refuse the high-resolution flag: wake with the system timer's
        // granularity and let the spin make up the rest.
        mHandle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
}

PacingTimer::~PacingTimer() {
    if (mHandle != nullptr) {
        CloseHandle(mHandle);
    }
}

void PacingTimer::Wait(int64_t duration) {
    if (duration <= 0 || mHandle == nullptr) {
        return;
    }
    LARGE_INTEGER dueTime;
    // Negative: relative to now, in 100-ns units.
    dueTime.QuadPart = -duration;
    if (SetWaitableTimer(mHandle, &dueTime, 0, nullptr, nullptr, FALSE)) {
        WaitForSingleObject(mHandle, INFINITE);
    }
}

} // namespace Yarro
