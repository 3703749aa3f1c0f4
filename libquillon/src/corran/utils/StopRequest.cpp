#include "corran/utils/StopRequest.h"

#include <SDL2/SDL_hints.h>

#include <atomic>
#include <csignal>

namespace Corran {
namespace {

// Lock-free, so that the signal handler may set it.
std::atomic<bool> sStopRequested { false };
static_assert(std::atomic<bool>::is_always_lock_free);

void RequestStopOnSignal(int) {
    sStopRequested.store(true, std::memory_order_relaxed);
}

} // namespace

void InstallStopSignalHandlers() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, RequestStopOnSignal);
    std::signal(SIGTERM, RequestStopOnSignal);
}

void RequestStop() {
    sStopRequested.store(true, std::memory_order_relaxed);
}

bool IsStopRequested() {
    return sStopRequested.load(std::memory_order_relaxed);
}

void ClearStopRequest() {
    sStopRequested.store(false, std::memory_order_relaxed);
}

} // namespace Corran
