#ifndef _WIN32
#include "yarro/backends/gfx_pacing_timer.h"

#include <cerrno>
#include <ctime>

namespace Yarro {

PacingTimer::PacingTimer() = default;

PacingTimer::~PacingTimer() = default;

void PacingTimer::Wait(int64_t duration) {
    if (duration <= 0) {
        return;
    }
    timespec request {};
    request.tv_sec = static_cast<time_t>(duration / 10'000'000);
    request.tv_nsec = static_cast<long>((duration % 10'000'000) * 100);
    timespec remaining {};
    // A signal cuts the sleep short: sleep on for what is left.
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &request, &remaining) == EINTR) {
        request = remaining;
    }
}

} // namespace Yarro
#endif
