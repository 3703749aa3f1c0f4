#include "corran/utils/StopRequest.h"

#include <SDL2/SDL_hints.h>

#include <atomic>
#include <csignal>

namespace Corran {
namespace {

// Lock-free, so that the signal handler may set them.
std::atomic<bool> sStopRequested { false };
std::atomic<int> sStopSignal { 0 };
static_assert(std::atomic<bool>::is_always_lock_free && std::atomic<int>::is_always_lock_free);
std::atomic<StopListener> sListener { nullptr };

void RequestStopOnSignal(int signal) {
    sStopSignal.store(signal, std::memory_order_relaxed);
    sStopRequested.store(true, std::memory_order_release);
}

} // namespace

void InstallStopSignalHandlers() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    std::signal(SIGINT, RequestStopOnSignal);
    std::signal(SIGTERM, RequestStopOnSignal);
}

// Sequentially consistent with the listener: a listener set, then a look at the request,
// misses no stop asked meanwhile.
void RequestStop() {
    sStopRequested.store(true);
    if (const StopListener listener = sListener.load()) {
        listener();
    }
}

bool IsStopRequested() {
    return sStopRequested.load();
}

void SetStopListener(StopListener listener) {
    sListener.store(listener);
}

int StopSignal() {
    return sStopSignal.load(std::memory_order_relaxed);
}

void ClearStopRequest() {
    sStopSignal.store(0, std::memory_order_relaxed);
    sStopRequested.store(false, std::memory_order_release);
}

} // namespace Corran
