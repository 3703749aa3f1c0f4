// Crash reports on hosts without the Windows debugging services: the fatal signals
// feed the report, glibc's backtrace walks the stack, and no minidump is written.
#ifndef _WIN32

#include "corran/debug/CrashHandler.h"
#include "corran/debug/CrashPlatform.h"
#include "corran/utils/ErrorBox.h"
#include "corran/utils/StopRequest.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <pthread.h>
#include <ucontext.h>

namespace Corran {

namespace {

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };
constexpr int kMaxFrames = 128;

// The codes Windows gives the same faults.
constexpr uint32_t kIllegalInstruction = 0xC000001D;
constexpr uint32_t kPrivilegedInstruction = 0xC0000096;
constexpr uint32_t kIntegerDivideByZero = 0xC0000094;
constexpr uint32_t kIntegerOverflow = 0xC0000095;
constexpr uint32_t kFloatDivideByZero = 0xC000008E;
constexpr uint32_t kFloatInexactResult = 0xC000008F;
constexpr uint32_t kFloatInvalidOperation = 0xC0000090;
constexpr uint32_t kFloatOverflow = 0xC0000091;
constexpr uint32_t kFloatUnderflow = 0xC0000093;
constexpr uint32_t kFatalAppExit = 0x40000015;

// Access kinds of an access violation; any other value reads "access of".
constexpr uint64_t kAccessRead = 0;
constexpr uint64_t kAccessWrite = 1;
constexpr uint64_t kAccessExecute = 8;
constexpr uint64_t kAccessUnknown = 0xFF;

// The handler runs on a stack of its own, so that an overflow of the installing
// thread's stack is reported too.
alignas(16) char sSignalStack[512 * 1024];

// The process's first fatal signal, the one being reported; 0 for a report of no
// signal's. A fault on another thread meanwhile waits in its handler and keeps it.
std::atomic<int> sFatalSignal { 0 };
static_assert(std::atomic<int>::is_always_lock_free);

uint32_t ExceptionCodeFor(const siginfo_t& info) {
    switch (info.si_signo) {
        case SIGSEGV:
        case SIGBUS:
            return STATUS_ACCESS_VIOLATION;
        case SIGILL:
            return info.si_code == ILL_PRVOPC ? kPrivilegedInstruction : kIllegalInstruction;
        case SIGFPE:
            switch (info.si_code) {
                case FPE_INTDIV:
                    return kIntegerDivideByZero;
                case FPE_INTOVF:
                    return kIntegerOverflow;
                case FPE_FLTDIV:
                    return kFloatDivideByZero;
                case FPE_FLTOVF:
                    return kFloatOverflow;
                case FPE_FLTUND:
                    return kFloatUnderflow;
                case FPE_FLTRES:
                    return kFloatInexactResult;
                default:
                    return kFloatInvalidOperation;
            }
        default:
            return kFatalAppExit;
    }
}

void FillRecord(const siginfo_t& info, const ucontext_t& state, EXCEPTION_RECORD& record) {
    record.ExceptionCode = ExceptionCodeFor(info);
    // Only a fault the kernel raised (si_code > 0) carries the address.
    if (record.ExceptionCode != STATUS_ACCESS_VIOLATION || info.si_code <= 0) {
        return;
    }
    uint64_t kind = kAccessUnknown;
#if defined(__x86_64__)
    if (info.si_signo == SIGSEGV) {
        // The page-fault error code: bit 4 an instruction fetch, bit 1 a write.
        const greg_t error = state.uc_mcontext.gregs[REG_ERR];
        kind = (error & 0x10) != 0 ? kAccessExecute : (error & 0x2) != 0 ? kAccessWrite : kAccessRead;
    }
#endif
    record.NumberParameters = 2;
    record.ExceptionInformation[0] = kind;
    record.ExceptionInformation[1] = reinterpret_cast<uint64_t>(info.si_addr);
}

void FillContext(const ucontext_t& state, CONTEXT& context) {
#if defined(__x86_64__)
    const greg_t* r = state.uc_mcontext.gregs;
    context.Rax = r[REG_RAX];
    context.Rcx = r[REG_RCX];
    context.Rdx = r[REG_RDX];
    context.Rbx = r[REG_RBX];
    context.Rsp = r[REG_RSP];
    context.Rbp = r[REG_RBP];
    context.Rsi = r[REG_RSI];
    context.Rdi = r[REG_RDI];
    context.R8 = r[REG_R8];
    context.R9 = r[REG_R9];
    context.R10 = r[REG_R10];
    context.R11 = r[REG_R11];
    context.R12 = r[REG_R12];
    context.R13 = r[REG_R13];
    context.R14 = r[REG_R14];
    context.R15 = r[REG_R15];
    context.Rip = r[REG_RIP];
    context.EFlags = static_cast<uint32_t>(r[REG_EFL]);
#endif
}

// A stop while the crash box is up ends the process at once, as the box's close would
// have: by the fatal signal's default action. The report is in the log already.
void EndCrash() {
    const int fatal = sFatalSignal.load();
    const int signal = fatal != 0 ? fatal : SIGABRT;
    std::signal(signal, SIG_DFL);
    sigset_t unblocked;
    sigemptyset(&unblocked);
    sigaddset(&unblocked, signal);
    pthread_sigmask(SIG_UNBLOCK, &unblocked, nullptr);
    std::raise(signal);
}

void EndCrashOnStop(int) {
    EndCrash();
}

void OnFatalSignal(int signal, siginfo_t* info, void* state) {
    int none = 0;
    sFatalSignal.compare_exchange_strong(none, signal);
    EXCEPTION_RECORD record {};
    CONTEXT context {};
    FillRecord(*info, *static_cast<ucontext_t*>(state), record);
    FillContext(*static_cast<ucontext_t*>(state), context);
    EXCEPTION_POINTERS pointers { &record, &context };
    CrashHandler::ExceptionFilter(&pointers);

    // Reported or not, the process ends as the signal would have ended it; the
    // signal stays blocked until this handler returns.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

void CrashPlatform::InstallFilter() {
    // backtrace loads its unwinder on first use: do that now rather than in a fault.
    void* warmUp[1];
    backtrace(warmUp, 1);

    stack_t stack {};
    stack.ss_sp = sSignalStack;
    stack.ss_size = sizeof(sSignalStack);
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A second fatal signal while reporting takes its default action.
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) {
        sigaddset(&action.sa_mask, signal);
    }
    for (int signal : kFatalSignals) {
        sigaction(signal, &action, nullptr);
    }
}

void CrashPlatform::WalkStack(CONTEXT& context, const std::function<void(const CrashFrame&)>& onFrame) {
    void* addresses[kMaxFrames];
    const int count = backtrace(addresses, kMaxFrames);
    // The walk starts inside this handler; the traceback starts at the faulting
    // instruction when the walk passes it.
    int first = 0;
    for (int i = 0; i < count; i++) {
        if (reinterpret_cast<uint64_t>(addresses[i]) == context.Rip) {
            first = i;
            break;
        }
    }
    for (int i = first; i < count; i++) {
        Dl_info info {};
        const bool inModule = dladdr(addresses[i], &info) != 0 && info.dli_fname != nullptr;
        const bool hasSymbol = inModule && info.dli_sname != nullptr;
        int status = 0;
        char* demangled = hasSymbol ? abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status) : nullptr;

        const auto pc = reinterpret_cast<uint64_t>(addresses[i]);
        CrashFrame frame {};
        frame.pc = pc;
        frame.symbol = demangled != nullptr ? demangled : hasSymbol ? info.dli_sname : nullptr;
        frame.displacement = hasSymbol ? pc - reinterpret_cast<uint64_t>(info.dli_saddr) : 0;
        frame.module = inModule ? info.dli_fname : nullptr;
        frame.moduleBase = inModule ? reinterpret_cast<uint64_t>(info.dli_fbase) : 0;
        onFrame(frame);
        std::free(demangled);
    }
}

void CrashPlatform::ShowCrashMessage(const std::string& text) {
    struct sigaction onStop {};
    onStop.sa_handler = EndCrashOnStop;
    sigemptyset(&onStop.sa_mask);
    sigaction(SIGTERM, &onStop, nullptr);
    sigaction(SIGINT, &onStop, nullptr);
    // The window's close, which the main thread may still see.
    SetStopListener(EndCrash);
    // A stop asked before the crash is not held up by a box.
    if (IsStopRequested()) {
        return;
    }
    ShowErrorBox("Crash", text.c_str());
}

bool CrashHandler::WriteMinidump(EXCEPTION_POINTERS* pointers, std::string& path) {
    return false;
}

} // namespace Corran

#endif
