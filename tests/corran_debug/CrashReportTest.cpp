/*
 * Checks how a crash report is put together and what building a crash handler does to the process.
 * The report tests feed a local handler made-up text, exception records, registers or frames and
 * compare the resulting text, so no real fault takes place. The remaining ones look at the
 * minidump path, the installed signal actions and the filter's answer when there is no crash
 * handler. A shared fixture saves the signal actions and the alternate stack before each test and
 * puts them back after it.
 */
#include "corran/Context.h"
#include "corran/debug/CrashHandler.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <string>

namespace crash_report_test {

namespace {

using Corran::CrashFrame;
using Corran::CrashHandler;

// A signal's position here is also its index in mSaved and in the installed actions, so the loops
// over them must all follow this order.
constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

// Building a crash handler installs its fault handling; each test puts the
// process's own back afterwards.
class CrashReportTest : public testing::Test {
  protected:
    void SetUp() override {
        for (size_t i = 0; i < std::size(kFatalSignals); i++) {
            // A null new action makes sigaction only report the current one.
            sigaction(kFatalSignals[i], nullptr, &mSaved[i]);
        }
        // The fault handlers are installed with SA_ONSTACK, so the alternate signal stack is part
        // of the state to put back.
        sigaltstack(nullptr, &mSavedStack);
    }
    void TearDown() override {
        for (size_t i = 0; i < std::size(kFatalSignals); i++) {
            sigaction(kFatalSignals[i], &mSaved[i], nullptr);
        }
        sigaltstack(&mSavedStack, nullptr);
        // Some tests create a context and others do not; this runs after both, so no context is
        // left for the next test.
        Corran::Context::DestroyInstance();
    }

    struct sigaction mSaved[std::size(kFatalSignals)] {};
    stack_t mSavedStack {};
};

std::string Report(const CrashHandler& handler) {
    // Built from the reported length rather than up to the first NUL, so a wrong length shows up
    // as a difference in the text.
    return std::string(handler.GetReport(), handler.GetReportLength());
}

TEST_F(CrashReportTest, CutsTheReportAtItsCapacityAndKeepsItTerminated) {
    CrashHandler handler;
    // Leaves 8 bytes free, 7 for text and 1 for the terminator. Of "0123456789" only "0123456"
    // fits, and the length ends at the capacity minus one.
    const std::string filler(CrashHandler::kReportCapacity - 8, 'a');
    handler.AppendText(filler.c_str());
    handler.AppendText("0123456789");
    EXPECT_EQ(handler.GetReportLength(), CrashHandler::kReportCapacity - 1);
    EXPECT_EQ(Report(handler), filler + "0123456");
    EXPECT_EQ(std::strlen(handler.GetReport()), CrashHandler::kReportCapacity - 1);

    // Once the report is full, further text is dropped, even a single newline, and the terminator
    // stays in the last byte.
    handler.AppendText("more");
    handler.AppendText("\n");
    EXPECT_EQ(handler.GetReportLength(), CrashHandler::kReportCapacity - 1);
    EXPECT_EQ(handler.GetReport()[CrashHandler::kReportCapacity - 1], '\0');
}

TEST_F(CrashReportTest, AppendsTextThatFitsWhole) {
    CrashHandler handler;
    EXPECT_EQ(handler.GetReportLength(), 0u);
    EXPECT_STREQ(handler.GetReport(), "");
    handler.AppendText("Exception: ");
    handler.AppendText("");
    handler.AppendText("0x1\n");
    EXPECT_EQ(Report(handler), "Exception: 0x1\n");
}

// kind and address become the first two exception parameters, and parameterCount tells the handler
// how many of them are valid.
struct ExceptionCase {
    uint32_t code;
    uint32_t parameterCount;
    uint64_t kind;
    uint64_t address;
    const char* text;
};

class CrashExceptionTest : public CrashReportTest, public testing::WithParamInterface<ExceptionCase> {};

TEST_P(CrashExceptionTest, DescribesTheException) {
    const ExceptionCase& c = GetParam();
    EXCEPTION_RECORD record {};
    record.ExceptionCode = c.code;
    record.NumberParameters = c.parameterCount;
    record.ExceptionInformation[0] = c.kind;
    record.ExceptionInformation[1] = c.address;
    CrashHandler handler;
    handler.PrintException(record);
    EXPECT_EQ(Report(handler), c.text);
}

// An access violation with both parameters gets a second line: kind 0 is a read, 1 a write and 8
// an execute, while 5 stands for the remaining values and gets the neutral "access of". With one
// parameter, or under another code, kind and address are not printed.
INSTANTIATE_TEST_SUITE_P(
    Records, CrashExceptionTest,
    testing::Values(
        ExceptionCase { 0xC0000005, 2, 0, 0, "Exception: 0xc0000005\nInvalid read from 0x0000000000000000\n" },
        ExceptionCase { 0xC0000005, 2, 1, 0xDEADBEEF, "Exception: 0xc0000005\nInvalid write to 0x00000000DEADBEEF\n" },
        ExceptionCase { 0xC0000005, 2, 8, 0xFFFFFFFFFFFFFFF0,
                        "Exception: 0xc0000005\nInvalid execute at 0xFFFFFFFFFFFFFFF0\n" },
        ExceptionCase { 0xC0000005, 2, 5, 0x10, "Exception: 0xc0000005\nInvalid access of 0x0000000000000010\n" },
        ExceptionCase { 0xC0000005, 1, 0, 0, "Exception: 0xc0000005\n" },
        ExceptionCase { 0xC0000094, 2, 0, 0, "Exception: 0xc0000094\n" },
        ExceptionCase { 0x80000003, 0, 0, 0, "Exception: 0x80000003\n" }));

// Each register has a value of its own, so printing one under another's name changes the text.
CONTEXT SyntheticContext() {
    CONTEXT context {};
    context.Rax = 0x1;
    context.Rcx = 0x2;
    context.Rdx = 0x3;
    context.Rbx = 0x4;
    context.Rsp = 0x5;
    context.Rbp = 0x6;
    context.Rsi = 0x7;
    context.Rdi = 0x8;
    context.R8 = 0x8888888888888888;
    context.R9 = 0x9;
    context.R10 = 0xA;
    context.R11 = 0xB;
    context.R12 = 0xC;
    context.R13 = 0xD;
    context.R14 = 0xE;
    context.R15 = 0xFEDCBA9876543210;
    context.Rip = 0x00007FF612345678;
    context.EFlags = 0x246;
    return context;
}

// Values are zero-padded to 16 upper-case hex digits, EFLAGS to 8. "R9:" takes an extra space so
// that its value lines up with the others.
constexpr const char* kSyntheticRegisters = "Registers:\n"
                                            "    RAX: 0x0000000000000001\n"
                                            "    RCX: 0x0000000000000002\n"
                                            "    RDX: 0x0000000000000003\n"
                                            "    RBX: 0x0000000000000004\n"
                                            "    RSP: 0x0000000000000005\n"
                                            "    RBP: 0x0000000000000006\n"
                                            "    RSI: 0x0000000000000007\n"
                                            "    RDI: 0x0000000000000008\n"
                                            "    R9:  0x0000000000000009\n"
                                            "    R10: 0x000000000000000A\n"
                                            "    R11: 0x000000000000000B\n"
                                            "    R12: 0x000000000000000C\n"
                                            "    R13: 0x000000000000000D\n"
                                            "    R14: 0x000000000000000E\n"
                                            "    R15: 0xFEDCBA9876543210\n"
                                            "    RIP: 0x00007FF612345678\n"
                                            "    EFLAGS: 0x00000246\n";

TEST_F(CrashReportTest, PrintsSeventeenRegisterLinesWithoutR8) {
    CrashHandler handler;
    handler.PrintRegisters(SyntheticContext());
    EXPECT_EQ(Report(handler), kSyntheticRegisters);
}

struct FrameCase {
    CrashFrame frame;
    const char* text;
};

class CrashFrameTest : public CrashReportTest, public testing::WithParamInterface<FrameCase> {};

TEST_P(CrashFrameTest, PrintsOneTracebackLine) {
    CrashHandler handler;
    handler.PrintFrame(GetParam().frame);
    EXPECT_EQ(Report(handler), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, CrashFrameTest,
    testing::Values(
        FrameCase {
            { 0x140001234, "Game::Update", 0x34, "C:\\src\\Game.cpp", 120, "C:\\qz\\Quorvane.exe", 0x140000000 },
            "    Game::Update+0x34 in C:\\src\\Game.cpp Line: 120 [0x0000000140001234 base 0x0000000140000000 "
            "rva 0x1234] in C:\\qz\\Quorvane.exe\n" },
        FrameCase {
            { 0x7FFA00001000, "RaiseException", 0x0, nullptr, 0, "KERNELBASE.dll", 0x7FFA00000000 },
            "    RaiseException+0x0 [0x00007FFA00001000 base 0x00007FFA00000000 rva 0x1000] in KERNELBASE.dll\n" },
        FrameCase { { 0x401000, nullptr, 0, nullptr, 0, "/usr/bin/quorvane", 0x400000 },
                    "    <no symbol> [0x0000000000401000 base 0x0000000000400000 rva 0x1000] in /usr/bin/quorvane\n" },
        FrameCase { { 0xABC, nullptr, 0, nullptr, 0, nullptr, 0 }, "    <no symbol> [0x0000000000000ABC] in ???\n" }));

TEST_F(CrashReportTest, NamesTheMinidumpAfterTheApplication) {
    // The context comes first because the dump's file name is taken from the application name
    // given here.
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    EXPECT_EQ(CrashHandler::GetMinidumpPath(), "./logs/Quorvane-crash.dmp");
    CrashHandler handler;
    EXCEPTION_RECORD record {};
    CONTEXT context {};
    EXCEPTION_POINTERS pointers { &record, &context };
    std::string path = "unchanged";
    // This host has no minidump format.
    EXPECT_FALSE(handler.WriteMinidump(&pointers, path));
    // A failed write leaves the caller's string alone, so the return value is what tells whether
    // path names a dump.
    EXPECT_EQ(path, "unchanged");
}

TEST_F(CrashReportTest, InstallsFaultHandlingThatOutlivesTheHandler) {
    // Has to exist before the handler does, to catch the trace message from its destructor.
    qztest::LogCapture log;
    struct sigaction installed[std::size(kFatalSignals)] {};
    {
        // The inner scope destroys the handler before the second loop, which checks what it leaves
        // behind.
        CrashHandler handler;
        for (size_t i = 0; i < std::size(kFatalSignals); i++) {
            sigaction(kFatalSignals[i], nullptr, &installed[i]);
            // SA_SIGINFO hands the signal function the fault's details and the registers.
            // SA_ONSTACK lets it run on the alternate stack, which it needs when the thread's own
            // stack has overflowed.
            EXPECT_TRUE(installed[i].sa_flags & SA_SIGINFO) << kFatalSignals[i];
            EXPECT_TRUE(installed[i].sa_flags & SA_ONSTACK) << kFatalSignals[i];
            EXPECT_EQ(installed[i].sa_sigaction, installed[0].sa_sigaction);
        }
    }
    EXPECT_TRUE(log.Has("trace", "destruct crash handler")) << log.Text();
    for (size_t i = 0; i < std::size(kFatalSignals); i++) {
        struct sigaction after {};
        sigaction(kFatalSignals[i], nullptr, &after);
        // The function stays installed, so a fault can still enter it when no crash handler exists
        // any more.
        EXPECT_EQ(after.sa_sigaction, installed[i].sa_sigaction) << kFatalSignals[i];
    }
}

// Covers two ways of having no crash handler: before this test makes a context, and with a context
// whose crash handler was not initialized. In both the filter passes the exception on instead of
// claiming it.
TEST_F(CrashReportTest, TheFilterHandsOnAFaultWhenNoCrashHandlerExists) {
    EXCEPTION_RECORD record {};
    CONTEXT context {};
    EXCEPTION_POINTERS pointers { &record, &context };
    EXPECT_EQ(CrashHandler::ExceptionFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
    Corran::Context::CreateUninitializedInstance("Quorvane", "qz", "quorvane.cfg.json");
    EXPECT_EQ(CrashHandler::ExceptionFilter(&pointers), EXCEPTION_CONTINUE_SEARCH);
}

} // namespace

}  // namespace crash_report_test
