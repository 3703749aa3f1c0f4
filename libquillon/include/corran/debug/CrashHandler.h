#pragma once
// Turns an unhandled fault anywhere in the process into a crash report: the
// exception and the faulting address, a minidump under "logs/" where the platform
// writes one, the registers and a stack trace, logged at critical level as one
// message, and a message box telling the user. One report per process.
#include "corran/debug/ExceptionTypes.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

// One frame of a stack walk.
struct CrashFrame {
    uint64_t pc;
    // Null when no symbol is known for pc.
    const char* symbol;
    // pc minus the symbol's start.
    uint64_t displacement;
    // Null when no source line is known for pc.
    const char* sourceFile;
    int32_t line;
    // File name of the module holding pc; null when pc lies outside every module.
    const char* module;
    uint64_t moduleBase;
};

class CrashHandler {
  public:
    // The report holds at most kReportCapacity - 1 characters and stays terminated.
    static constexpr size_t kReportCapacity = 32768;

    // Installs ExceptionFilter as the process's last handler of faults: the
    // unhandled-exception filter on Windows, the fatal signals SIGSEGV, SIGBUS,
    // SIGILL, SIGFPE and SIGABRT elsewhere. It stays installed after destruction.
    CrashHandler();
    ~CrashHandler();
    CrashHandler(const CrashHandler&) = delete;
    CrashHandler& operator=(const CrashHandler&) = delete;

    // Builds the report with the context's crash handler, logs it and shows the
    // message box. Answers EXCEPTION_EXECUTE_HANDLER (the process is to end), or
    // EXCEPTION_CONTINUE_SEARCH when there is no crash handler or the fault came from
    // the reporting thread itself. A fault on another thread during a report waits
    // for that report to end the process.
    static long ExceptionFilter(EXCEPTION_POINTERS* pointers);
    // Whether a fault is being reported, from the filter's start until the process ends
    // (its box up): the game and its watchdog then stand still, so that nothing more
    // runs, logs or faults on the way to the first fault's end. Any thread, a signal
    // handler too.
    static bool IsReporting();

    // Text beyond the capacity is cut.
    void AppendText(const char* text);
    // "Exception: 0x..." and, for an access violation, which access failed where.
    void PrintException(const EXCEPTION_RECORD& record);
    // "Registers:" and one line per register.
    void PrintRegisters(const CONTEXT& context);
    // One traceback line: symbol, source line, address and module.
    void PrintFrame(const CrashFrame& frame);
    // Registers and the traceback walked from a copy of context, then the report is
    // logged and every logger is turned off.
    void PrintCommon(const CONTEXT& context);
    // Writes GetMinidumpPath(); true and the path on success. Never succeeds on a
    // host without a minidump format.
    bool WriteMinidump(EXCEPTION_POINTERS* pointers, std::string& path);

    const char* GetReport() const;
    size_t GetReportLength() const;

    // "logs/" + application name + "-crash.dmp" in the application directory.
    static std::string GetMinidumpPath();

  private:
    void AppendLine(const char* text);
    void LogReport();

    std::unique_ptr<char[]> mReport;
    size_t mLength = 0;
};

} // namespace Corran
