// The stack of a watched thread: a reserved real-time signal makes the thread write its
// own return addresses into the slot's buffer, which the caller then names.
#include "StackSymbols.h"
#include "ThreadWatchdogSlots.h"

#include <fmt/format.h>

#include <mutex>

#if defined(__linux__)
#include <signal.h>
#include <ucontext.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <thread>

namespace {

constexpr int32_t kMaxFrames = 32;
// Room for the handler's own frames and the kernel's signal return above the thread's.
constexpr int32_t kHandlerFrames = 4;
// The longest a request waits for the thread to begin its capture. The watcher thread itself is
// held up for this time, so it stays well below the 2 s gap that restarts the stall timers.
constexpr auto kCaptureWait = std::chrono::milliseconds(500);
constexpr auto kCapturePoll = std::chrono::milliseconds(1);

// A request goes from idle to requested, the signal handler moves it to running and then done, and
// the requester puts it back to idle.
enum CaptureState : int32_t { CAPTURE_IDLE, CAPTURE_REQUESTED, CAPTURE_RUNNING, CAPTURE_DONE };

// Fixed storage, because the signal handler that fills it must not allocate.
std::array<std::array<void*, kMaxFrames + kHandlerFrames>, kWatchdogSlotCount> sFrames {};
std::array<int32_t, kWatchdogSlotCount> sFrameCounts {};
// Where the thread's own frames begin in its buffer.
std::array<int32_t, kWatchdogSlotCount> sFirstFrames {};
std::atomic<int32_t> sCaptureState { CAPTURE_IDLE };
std::atomic<int32_t> sCaptureSlot { -1 };
std::atomic<int32_t> sCaptureThread { 0 };
// One capture at a time: the state, slot and thread id above exist once for all slots.
std::mutex sCaptureMutex;

// A function rather than a constant, since the C library may work out SIGRTMIN at run time.
int32_t CaptureSignal() {
    return SIGRTMIN + 4;
}

// The index of the interrupted instruction's frame, or 1 (below the handler) when the
// unwinder did not report it.
int32_t FirstThreadFrame(void* const* frames, int32_t count, void* context) {
    const auto* state = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    const auto interrupted = reinterpret_cast<void*>(state->uc_mcontext.gregs[REG_RIP]);
#elif defined(__aarch64__)
    const auto interrupted = reinterpret_cast<void*>(state->uc_mcontext.pc);
#else
    void* const interrupted = nullptr;
#endif
    // Frames above the match belong to the signal handling. If the interrupted address is at index
    // 3, entries 0 to 2 are dropped from the printed stack.
    for (int32_t i = 0; i < count && interrupted != nullptr; i++) {
        if (frames[i] == interrupted) {
            return i;
        }
    }
    return 1;
}

void OnCaptureSignal(int, siginfo_t*, void* context) {
    // Only the thread that was asked may write the buffer; the signal arriving on another thread
    // has no effect.
    if (static_cast<int32_t>(syscall(SYS_gettid)) != sCaptureThread.load()) {
        return;
    }
    int32_t expected = CAPTURE_REQUESTED;
    // A signal delivered after the requester gave up finds the state idle and leaves the buffers
    // alone.
    if (!sCaptureState.compare_exchange_strong(expected, CAPTURE_RUNNING)) {
        return;
    }
    const int32_t slot = sCaptureSlot.load();
    auto& frames = sFrames[slot];
    const int32_t count = StackSymbols_Capture(frames.data(), static_cast<int32_t>(frames.size()));
    sFrameCounts[slot] = count;
    sFirstFrames[slot] = FirstThreadFrame(frames.data(), count, context);
    // Stored last, since the requester reads the count, first index and frames as soon as it sees
    // this state.
    sCaptureState.store(CAPTURE_DONE);
}

void InstallHandler() {
    static std::once_flag once;
    std::call_once(once, [] {
        // Has to come before the handler is installed: the first backtrace may allocate, which a
        // signal handler must not do.
        StackSymbols_Prepare();
        struct sigaction action = {};
        action.sa_sigaction = OnCaptureSignal;
        // SA_RESTART lets system calls that support it resume after the capture instead of failing
        // with EINTR. SA_SIGINFO supplies the context that holds the interrupted address.
        action.sa_flags = SA_RESTART | SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        sigaction(CaptureSignal(), &action, nullptr);
    });
}

// Asks the thread for its frames; false when it did not answer in time.
bool RequestFrames(int32_t slot, int32_t threadId) {
    sCaptureSlot.store(slot);
    sCaptureThread.store(threadId);
    sFrameCounts[slot] = 0;
    // Set after the slot and thread id, and before the signal is sent, because the handler reads
    // them once it has accepted the request.
    sCaptureState.store(CAPTURE_REQUESTED);
    if (syscall(SYS_tgkill, getpid(), threadId, CaptureSignal()) != 0) {
        sCaptureState.store(CAPTURE_IDLE);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kCaptureWait;
    while (sCaptureState.load() != CAPTURE_DONE) {
        if (std::chrono::steady_clock::now() >= deadline) {
            int32_t expected = CAPTURE_REQUESTED;
            // At the deadline the request is withdrawn only if the handler has not begun. If it is
            // running, the exchange fails and the wait goes on, since returning would free the
            // buffers for another capture while they are being written.
            if (sCaptureState.compare_exchange_strong(expected, CAPTURE_IDLE)) {
                return false;
            }
        }
        std::this_thread::sleep_for(kCapturePoll);
    }
    sCaptureState.store(CAPTURE_IDLE);
    return true;
}

std::string FrameLine(int32_t index, void* address) {
    const StackSymbol symbol = StackSymbols_Resolve(address);
    // The most telling form available is used: function and displacement, then module and offset,
    // then the bare address.
    if (!symbol.name.empty()) {
        return fmt::format("  #{:02} {}+0x{:x}\n", index, symbol.name, symbol.displacement);
    }
    if (!symbol.module.empty()) {
        return fmt::format("  #{:02} {}+0x{:x}\n", index, symbol.module, symbol.moduleOffset);
    }
    return fmt::format("  #{:02} 0x{:x}\n", index, reinterpret_cast<uintptr_t>(address));
}

} // namespace

std::string ThreadWatchdog_CaptureStack(int32_t slot) {
    if (slot < 0 || slot >= kWatchdogSlotCount) {
        return "";
    }
    const int32_t threadId = ThreadWatchdog_Slot(slot).threadId.load();
    if (threadId == 0) {
        return "";
    }
    const std::lock_guard lock(sCaptureMutex);
    InstallHandler();
    if (!RequestFrames(slot, threadId)) {
        return "";
    }
    const int32_t first = sFirstFrames[slot];
    // Leaves at most kMaxFrames lines. With the first frame at 3 and 36 captured, last is min(36,
    // 35) = 35, which prints #00 to #31.
    const int32_t last = std::min(sFrameCounts[slot], first + kMaxFrames);
    if (first >= last) {
        return "";
    }
    std::string text = "Stack:\n";
    for (int32_t i = first; i < last && sFrames[slot][i] != nullptr; i++) {
        text += FrameLine(i - first, sFrames[slot][i]);
    }
    return text;
}

#else

std::string ThreadWatchdog_CaptureStack(int32_t) {
    return "";
}

#endif
