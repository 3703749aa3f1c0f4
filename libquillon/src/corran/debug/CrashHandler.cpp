/*
 * Builds a crash report as text in a buffer allocated beforehand, writes it to the log and tells
 * the user. ExceptionFilter is the way in: it lets one thread through, appends the exception, the
 * minidump's path, the registers and the traceback, logs the result and then shows the message.
 * The stack walk and the message come from CrashPlatform. The appends share one buffer and length
 * without a lock, so they rely on the filter admitting a single thread.
 */
#include "corran/debug/CrashHandler.h"

#include "corran/Context.h"
#include "corran/debug/CrashPlatform.h"

#include <spdlog/async_logger.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace Corran {

namespace {

// The thread building the report; empty while there is none.
std::atomic<std::thread::id> sReportingThread;
// The id is claimed inside a fault handler, where waiting for a lock that the faulting thread
// holds would never end.
static_assert(std::atomic<std::thread::id>::is_always_lock_free);

// Kind of access named by the first parameter of an access violation.
const char* AccessKind(uint64_t kind) {
    switch (kind) {
        case 0:
            return "read from";
        case 1:
            return "write to";
        case 8:
            return "execute at";
        default:
            return "access of";
    }
}

} // namespace

// The buffer is allocated here because the heap may be damaged by the time of a fault; appending
// needs no further memory. Zeroed, it reads as an empty string from the start. The filter is
// installed only after the buffer exists.
CrashHandler::CrashHandler() : mReport(new char[kReportCapacity]()) {
    CrashPlatform::InstallFilter();
}

CrashHandler::~CrashHandler() {
    SPDLOG_TRACE("destruct crash handler");
}

long CrashHandler::ExceptionFilter(EXCEPTION_POINTERS* pointers) {
    Context* context = Context::GetInstance();
    // The shared pointer keeps the handler alive until the report is done. Without a context or
    // handler the fault is passed on unreported.
    const std::shared_ptr<CrashHandler> handler = context != nullptr ? context->GetCrashHandler() : nullptr;
    if (handler == nullptr) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    std::thread::id reporter;
    // Succeeds only while no thread has claimed the report. On failure, reporter receives the id
    // of the thread that has.
    if (!sReportingThread.compare_exchange_strong(reporter, std::this_thread::get_id())) {
        // This thread faulted again while building the report. Waiting would mean waiting for
        // itself, so the fault is passed on.
        if (reporter == std::this_thread::get_id()) {
            return EXCEPTION_CONTINUE_SEARCH;
        }
        // The first report ends the process.
        for (;;) {
            // A second faulting thread is held here, so that it neither writes into the shared
            // buffer nor ends the process before the report is out.
            std::this_thread::sleep_for(std::chrono::hours(1));
        }
    }

    handler->PrintException(*pointers->ExceptionRecord);
    std::string dumpPath;
    if (handler->WriteMinidump(pointers, dumpPath)) {
        handler->AppendText("Minidump: ");
        handler->AppendLine(dumpPath.c_str());
    } else {
        handler->AppendLine("Minidump: <failed to write>");
    }
    handler->PrintCommon(*pointers->ContextRecord);
    // PrintCommon has logged the report by now, so it is not lost if the process is ended while
    // the message waits for the user. The context is not null here, since the handler came from
    // it.
    CrashPlatform::ShowCrashMessage(context->GetName() +
                                    " has crashed. Please upload the logs to the support channel in discord.");
    return EXCEPTION_EXECUTE_HANDLER;
}

// Nothing here clears the id, so this stays true from the first claim on.
bool CrashHandler::IsReporting() {
    return sReportingThread.load() != std::thread::id();
}

// Text that does not fit is cut. One byte is kept for the terminator, so mLength stays at or below
// kReportCapacity - 1. With a capacity of 100 and a length of 95 there is room for 4 characters,
// and "Minidump" would add "Mini".
void CrashHandler::AppendText(const char* text) {
    const size_t room = kReportCapacity - 1 - mLength;
    const size_t length = std::min(std::strlen(text), room);
    std::memcpy(mReport.get() + mLength, text, length);
    mLength += length;
    mReport[mLength] = '\0';
}

void CrashHandler::AppendLine(const char* text) {
    AppendText(text);
    AppendText("\n");
}

void CrashHandler::PrintException(const EXCEPTION_RECORD& record) {
    char line[80];
    std::snprintf(line, sizeof(line), "0x%x", static_cast<unsigned>(record.ExceptionCode));
    AppendText("Exception: ");
    AppendLine(line);
    // The parameters count only as far as NumberParameters says: the first is the kind of access,
    // the second the address. A write to address 0x10 reads "Invalid write to 0x0000000000000010".
    if (record.ExceptionCode == STATUS_ACCESS_VIOLATION && record.NumberParameters >= 2) {
        std::snprintf(line, sizeof(line), "Invalid %s 0x%016llX", AccessKind(record.ExceptionInformation[0]),
                      static_cast<unsigned long long>(record.ExceptionInformation[1]));
        AppendLine(line);
    }
}

void CrashHandler::PrintRegisters(const CONTEXT& context) {
    struct Register {
        const char* format;
        unsigned long long value;
    };
    const Register registers[] = {
        { "    RAX: 0x%016llX", context.Rax }, { "    RCX: 0x%016llX", context.Rcx },
        { "    RDX: 0x%016llX", context.Rdx }, { "    RBX: 0x%016llX", context.Rbx },
        { "    RSP: 0x%016llX", context.Rsp }, { "    RBP: 0x%016llX", context.Rbp },
        { "    RSI: 0x%016llX", context.Rsi }, { "    RDI: 0x%016llX", context.Rdi },
        { "    R9:  0x%016llX", context.R9 },  { "    R10: 0x%016llX", context.R10 },
        { "    R11: 0x%016llX", context.R11 }, { "    R12: 0x%016llX", context.R12 },
        { "    R13: 0x%016llX", context.R13 }, { "    R14: 0x%016llX", context.R14 },
        { "    R15: 0x%016llX", context.R15 }, { "    RIP: 0x%016llX", context.Rip },
    };
    // A register line has 11 characters before its 16 digits, so 27 and the terminator fit. A
    // longer format would be cut by snprintf.
    char line[29];
    AppendLine("Registers:");
    for (const Register& reg : registers) {
        std::snprintf(line, sizeof(line), reg.format, reg.value);
        AppendLine(line);
    }
    std::snprintf(line, sizeof(line), "    EFLAGS: 0x%08lX", static_cast<unsigned long>(context.EFlags));
    AppendLine(line);
}

// Writes one traceback line from whatever is known: symbol, source file and module may each be
// null. The source file is printed only along with a symbol.
void CrashHandler::PrintFrame(const CrashFrame& frame) {
    char part[80];
    AppendText("    ");
    if (frame.symbol != nullptr) {
        // Names are appended directly, so their length is not bound by part, which takes only the
        // formatted numbers.
        AppendText(frame.symbol);
        std::snprintf(part, sizeof(part), "+0x%llX", static_cast<unsigned long long>(frame.displacement));
        AppendText(part);
        if (frame.sourceFile != nullptr) {
            AppendText(" in ");
            AppendText(frame.sourceFile);
            std::snprintf(part, sizeof(part), " Line: %d", static_cast<int>(frame.line));
            AppendText(part);
        }
    } else {
        AppendText("<no symbol>");
    }
    if (frame.module != nullptr) {
        // The rva is the distance from the module's base and does not change with the load
        // address: pc 0x140001234 with base 0x140000000 gives 0x1234.
        std::snprintf(part, sizeof(part), " [0x%016llX base 0x%016llX rva 0x%llX]",
                      static_cast<unsigned long long>(frame.pc), static_cast<unsigned long long>(frame.moduleBase),
                      static_cast<unsigned long long>(frame.pc - frame.moduleBase));
    } else {
        std::snprintf(part, sizeof(part), " [0x%016llX]", static_cast<unsigned long long>(frame.pc));
    }
    AppendText(part);
    AppendText(" in ");
    AppendLine(frame.module != nullptr ? frame.module : "???");
}

void CrashHandler::PrintCommon(const CONTEXT& context) {
    // The walk may change the context it is given, so it gets a copy and the caller's record stays
    // as it was.
    CONTEXT walked = context;
    PrintRegisters(walked);
    AppendLine("Traceback:");
    CrashPlatform::WalkStack(walked, [this](const CrashFrame& frame) { PrintFrame(frame); });
    LogReport();
}

void CrashHandler::LogReport() {
    const spdlog::source_loc location { __FILE__, __LINE__, SPDLOG_FUNCTION };
    const spdlog::string_view_t report(mReport.get(), mLength);
    Context* context = Context::GetInstance();
    const auto logger = context != nullptr ? context->GetLogger() : nullptr;
    if (logger != nullptr) {
        // Written through the logger's own sinks on this thread: the process may end
        // before the logging thread would reach a queued message.
        spdlog::logger direct(logger->name(), logger->sinks().begin(), logger->sinks().end());
        // A new logger has a default level of its own. Taking over the original's keeps its
        // filter, so a logger that is off stays silent here too.
        direct.set_level(logger->level());
        direct.log(location, spdlog::level::critical, report);
        direct.flush();
        // Asks the original logger to flush as well, for messages that were logged before the
        // crash.
        logger->flush();
    } else if (spdlog::logger* fallback = spdlog::default_logger_raw()) {
        fallback->log(location, spdlog::level::critical, report);
        fallback->flush();
    }
    // The log ends with the report. The loggers stay, every one of them off: a log call
    // on another thread meanwhile does nothing, where a library shut down would leave it
    // no logger to call and a second fault.
    spdlog::set_level(spdlog::level::off);
}

// Points into the live buffer, which is terminated after each append; the text still grows while a
// report is being built.
const char* CrashHandler::GetReport() const {
    return mReport.get();
}

size_t CrashHandler::GetReportLength() const {
    return mLength;
}

// The path holds no time or counter, so a later crash under the same name gets the same file.
std::string CrashHandler::GetMinidumpPath() {
    Context* context = Context::GetInstance();
    const std::string name = context != nullptr ? context->GetName() : "";
    return Context::MakePathInAppDirectory("logs/" + name + "-crash.dmp");
}

} // namespace Corran
