// Crashes run in a forked child so that this process survives them; the child
// leaves its report in the log file of the shared working directory.
#include "corran/Context.h"
#include "corran/debug/CrashHandler.h"
#include "corran/utils/ErrorBox.h"
#include "corran/utils/StopRequest.h"
#include "support/Files.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace crash_in_child_test {

namespace {

using Corran::CrashHandler;

constexpr const char* kCrashMessage = "Quorvane has crashed. Please upload the logs to the support channel in discord.";

// The pointer itself is volatile, so it has to be loaded at run time and the compiler cannot use
// its null value to drop or replace the faulting access.
int* volatile sNowhere = nullptr;
volatile int sSink = 0;
// Volatile for the same reason: a divisor known to be zero could be folded away before any fault
// happens.
volatile int sZero = 0;

// Puts the box's title and text in a file, which the parent can read after the child has died.
// Where a test expects "" from this file, it expects that no box was shown.
void RecordBox(const char* title, const char* text) {
    qztest::WriteFile("box.txt", std::string(title) + "|" + text);
}

// The application's start-up as far as crashes are concerned, with the system's box.
void StartApplicationWithItsBox() {
    // With these handlers in place, a SIGTERM raised later only requests a stop, and the process
    // runs on to its fault.
    Corran::InstallStopSignalHandlers();
    auto* context = Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    context->InitLogging(2);
    context->InitCrashHandler();
}

// The same, with the box recorded in "box.txt".
void StartApplication() {
    StartApplicationWithItsBox();
    Corran::SetErrorBoxHandler(RecordBox);
}

// A sanitizer would report the bad access itself and change how the child ends, so its checks are
// off here. Without inlining, the function also keeps a frame of its own.
__attribute__((no_sanitize("address", "undefined"), noinline)) void ReadNull() {
    sSink = *sNowhere;
}

__attribute__((no_sanitize("address", "undefined"), noinline)) void WriteNull() {
    *sNowhere = 1;
}

// Integer division by zero raises SIGFPE on x86. The undefined-behaviour check is off so that it
// cannot step in before the signal.
__attribute__((no_sanitize("undefined"), noinline)) void DivideByZero() {
    sSink = sSink / sZero;
}

void Abort() {
    std::abort();
}

// On x86 this compiles to an undefined instruction, hence SIGILL in the table of faults.
void Trap() {
    __builtin_trap();
}

// Runs body in a child process; answers the child's wait status.
int RunInChild(void (*body)()) {
    // fork copies unwritten stdio buffers, so without the flush the same text could be written by
    // both processes.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        body();
        // Reached only when body returns. _exit skips the exit handlers and static destructors
        // copied from the test runner, and a body that should have crashed shows up as a normal
        // exit with 0.
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

// Only turns a hang into a failure: a box that a signal ends goes in far less.
constexpr auto kHangGuard = std::chrono::seconds(30);

// The condition is tested before the clock, so one that already holds succeeds even with no time
// left. It may have side effects, such as storing a pid or reaping a process, because it is not
// called again once it has been true.
bool WaitWithin(std::chrono::seconds bound, const std::function<bool()>& condition) {
    const auto giveUp = std::chrono::steady_clock::now() + bound;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// A child process of any of the process's threads; 0 when it has none.
pid_t ChildOf(pid_t process) {
    // With an error code, opening the directory of a process that is already gone gives an empty
    // range instead of an exception.
    std::error_code error;
    // Linux lists children under the thread that created them, so looking at the main thread alone
    // could miss one.
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(process) + "/task", error)) {
        std::ifstream children(task.path() / "children");
        pid_t child = 0;
        // An empty list makes the read fail, and the search moves on to the next thread.
        if (children >> child) {
            return child;
        }
    }
    return 0;
}

// The text of the critical log message, or empty when there is none.
std::string LoggedReport() {
    // The result runs from the first critical message to the end of the file, later lines
    // included. Callers therefore match its start with rfind(text, 0), which can succeed only at
    // position 0.
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    const size_t start = log.find("[critical] ");
    return start == std::string::npos ? "" : log.substr(start + std::strlen("[critical] "));
}

class CrashInChildTest : public testing::Test {
  protected:
    // The child inherits the working directory through fork, so relative paths name the same files
    // in both processes.
    qztest::TempDir mTemp;
};

TEST_F(CrashInChildTest, TheFilterReportsASyntheticExceptionToTheLogAndTheUser) {
    const int status = RunInChild([] {
        StartApplication();
        EXCEPTION_RECORD record {};
        // For an access violation the first parameter gives the kind of access, 1 being a write,
        // and the second the address. These values lead to "Invalid write to 0x0000000000001234"
        // in the report.
        record.ExceptionCode = STATUS_ACCESS_VIOLATION;
        record.NumberParameters = 2;
        record.ExceptionInformation[0] = 1;
        record.ExceptionInformation[1] = 0x1234;
        CONTEXT context {};
        context.Rax = 0xAAAA;
        context.Rip = 0x00007FF612345678;
        context.EFlags = 0x202;
        EXCEPTION_POINTERS pointers { &record, &context };
        // The filter's answer travels as the exit status. 42 differs both from the 1 of a wrong
        // answer and from the 0 that RunInChild gives when a body simply returns.
        _exit(CrashHandler::ExceptionFilter(&pointers) == EXCEPTION_EXECUTE_HANDLER ? 42 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 42);

    const std::string report = LoggedReport();
    EXPECT_EQ(report.rfind("Exception: 0xc0000005\n"
                           "Invalid write to 0x0000000000001234\n"
                           "Minidump: <failed to write>\n"
                           "Registers:\n"
                           "    RAX: 0x000000000000AAAA\n",
                           0),
              0u)
        << report;
    EXPECT_NE(report.find("    RIP: 0x00007FF612345678\n    EFLAGS: 0x00000202\nTraceback:\n    "), std::string::npos)
        << report;
    EXPECT_EQ(qztest::ReadFile("box.txt"), std::string("Crash|") + kCrashMessage);
}

// The log ends with the report, and a thread that logs after it carries on.
TEST_F(CrashInChildTest, ALogCallAfterTheReportDoesNothing) {
    const int status = RunInChild([] {
        StartApplication();
        EXCEPTION_RECORD record {};
        record.ExceptionCode = STATUS_ACCESS_VIOLATION;
        CONTEXT context {};
        EXCEPTION_POINTERS pointers { &record, &context };
        CrashHandler::ExceptionFilter(&pointers);
        // Static storage lets the lambdas use the flag without capturing it, and keeps it valid
        // for the detached thread whatever becomes of this frame.
        static std::atomic<bool> logged { false };
        std::thread([] {
            SPDLOG_ERROR("logged after the report");
            // Set only after the log call has returned, so a thread stuck in that call leaves it
            // false.
            logged = true;
        }).detach();
        // A join would have no time limit; polling the flag turns a blocked log call into exit
        // status 1.
        const bool carriedOn = WaitWithin(kHangGuard, [] { return logged.load(); });
        // Whatever was queued is written.
        Corran::Context::DestroyInstance();
        _exit(carriedOn ? 42 : 1);
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 42);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(LoggedReport().rfind("Exception: 0xc0000005\n", 0), 0u) << log;
    EXPECT_EQ(log.find("logged after the report"), std::string::npos) << log;
}

struct FaultCase {
    const char* name;
    void (*crash)();
    int signal;
    const char* exceptionLines;
};

class CrashSignalTest : public CrashInChildTest, public testing::WithParamInterface<FaultCase> {};

TEST_P(CrashSignalTest, AFatalSignalLeavesAReportInTheLog) {
    // RunInChild takes a plain function pointer, which a capturing lambda cannot become. The
    // static carries the parameter into the lambda instead, and fork copies its value to the
    // child.
    static void (*crash)() = nullptr;
    crash = GetParam().crash;
    const int status = RunInChild([] {
        StartApplication();
        crash();
    });
    // Writing the report must not swallow the fault: the child still has to die by the signal that
    // started it, so that whoever waits for it sees the real cause.
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), GetParam().signal);

    const std::string report = LoggedReport();
    EXPECT_EQ(report.rfind(std::string(GetParam().exceptionLines) + "Minidump: <failed to write>\nRegisters:\n", 0), 0u)
        << report;
    // Addresses change from run to run, so only the form is checked: 16 hex digits for a register,
    // 8 for the flags, and a first traceback line that is not blank.
    EXPECT_TRUE(std::regex_search(report, std::regex(R"(    R15: 0x[0-9A-F]{16}\n    RIP: 0x[0-9A-F]{16}\n)"
                                                     R"(    EFLAGS: 0x[0-9A-F]{8}\nTraceback:\n    \S)")))
        << report;
    EXPECT_EQ(qztest::ReadFile("box.txt"), std::string("Crash|") + kCrashMessage);
}

// Signals are reported under Windows exception codes. Only the two memory faults add a line with
// the access and its address; in the other cases the minidump line must follow the code directly.
INSTANTIATE_TEST_SUITE_P(Faults, CrashSignalTest,
                         testing::Values(FaultCase { "NullRead", ReadNull, SIGSEGV,
                                                     "Exception: 0xc0000005\nInvalid read from 0x0000000000000000\n" },
                                         FaultCase { "NullWrite", WriteNull, SIGSEGV,
                                                     "Exception: 0xc0000005\nInvalid write to 0x0000000000000000\n" },
                                         FaultCase { "DivideByZero", DivideByZero, SIGFPE, "Exception: 0xc0000094\n" },
                                         FaultCase { "IllegalInstruction", Trap, SIGILL, "Exception: 0xc000001d\n" },
                                         FaultCase { "Abort", Abort, SIGABRT, "Exception: 0x40000015\n" }),
                         [](const testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(CrashInChildTest, TheTracebackStartsAtTheFaultingInstruction) {
    const int status = RunInChild([] {
        StartApplication();
        ReadNull();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string report = LoggedReport();
    std::smatch rip;
    ASSERT_TRUE(std::regex_search(report, rip, std::regex("RIP: (0x[0-9A-F]{16})"))) << report;
    const size_t traceback = report.find("Traceback:\n");
    ASSERT_NE(traceback, std::string::npos);
    // "Traceback:\n" is 11 characters long. Searching from behind it finds the end of the first
    // frame's line instead of the end of the heading.
    const std::string firstFrame = report.substr(traceback, report.find('\n', traceback + 11) - traceback);
    // A frame line gives its address after "[", so the first one must carry the value of RIP.
    // Frames of the crash handling itself on top would fail this.
    EXPECT_NE(firstFrame.find("[" + rip[1].str()), std::string::npos) << report;
}

// The system's own box on the test's display, up in a process of its own as a player
// meets it, and a termination signal while it is up.
TEST_F(CrashInChildTest, ATerminationSignalEndsTheCrashBoxAndTheProcessByItsFault) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run the tests under xvfb-run";
    // The box's process, once its program is gone, comes to this one, which sees it end.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    std::fflush(nullptr);
    // Forks directly because RunInChild waits for the child to end, while this test has to act on
    // it while it is alive.
    const pid_t child = fork();
    if (child == 0) {
        StartApplicationWithItsBox();
        WriteNull();
        _exit(0);
    }
    pid_t box = 0;
    const bool boxUp = WaitWithin(kHangGuard, [&] { return (box = ChildOf(child)) != 0; });
    int status = 0;
    // The signal is sent only once the box is up, and the wait starts only if sending worked. With
    // WNOHANG, waitpid answers 0 while the child is running, so the poll continues until it is
    // reaped and status is filled.
    const bool ended = boxUp && kill(child, SIGTERM) == 0 &&
                       WaitWithin(kHangGuard, [&] { return waitpid(child, &status, WNOHANG) == child; });
    // The box's process comes to this one only if it outlived its program; one that
    // its program reaped ended first, without being shown.
    pid_t boxWait = 0;
    // Any answer but 0 ends this wait: the box's pid if it was handed to this process and has
    // ended, or -1 if it is no child of this process. The check of boxWait below tells the two
    // apart.
    const bool boxGone =
        ended && WaitWithin(kHangGuard, [&] { return (boxWait = waitpid(box, nullptr, WNOHANG)) != 0; });
    // Runs before the assertions, because a failed ASSERT returns at once and would leave the
    // child or its box running.
    if (!ended || !boxGone) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        if (box != 0) {
            kill(box, SIGKILL);
            waitpid(box, nullptr, 0);
        }
    }
    // The setting belongs to the whole process and would otherwise last into later tests.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    ASSERT_TRUE(boxUp) << "the crash showed no box";
    ASSERT_TRUE(ended) << "the process stayed in its crash box after the signal";
    // SIGSEGV is expected although SIGTERM was sent: the termination signal ends only the box, and
    // the process then dies by its first fault.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGSEGV) << status;
    EXPECT_TRUE(boxGone) << "the box stayed after its program";
    EXPECT_EQ(boxWait, box) << "the box ended before its program: it could not show (X's bitmap fonts missing?)";
    EXPECT_EQ(LoggedReport().rfind("Exception: 0xc0000005\n", 0), 0u);
}

TEST_F(CrashInChildTest, AFaultAfterAStopWasAskedEndsByTheFaultWithoutABox) {
    const int status = RunInChild([] {
        StartApplication();
        std::raise(SIGTERM);
        WriteNull();
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(LoggedReport().rfind("Exception: 0xc0000005\n", 0), 0u);
    // The stop asked for before the fault suppresses the box but not the report, which the line
    // above finds in the log.
    EXPECT_EQ(qztest::ReadFile("box.txt"), "");
}

TEST_F(CrashInChildTest, AFaultAfterTheCrashHandlerIsGoneTakesTheDefaultAction) {
    const int status = RunInChild([] {
        StartApplication();
        // Takes the crash handler away with the context, so the fault that follows leaves neither
        // a report nor a box and simply ends the process.
        Corran::Context::DestroyInstance();
        ReadNull();
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    EXPECT_EQ(LoggedReport(), "");
    EXPECT_EQ(qztest::ReadFile("box.txt"), "");
}

} // namespace

} // namespace crash_in_child_test
