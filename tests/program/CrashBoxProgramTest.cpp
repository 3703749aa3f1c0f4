// A fault on a thread of the program that is neither its main thread nor the game's,
// with the system's crash box up on the program's display: the box stays up past the
// watchdog's stall bound while the game presents no frame and the program runs on, and
// the process then ends by the fault's own signal, whether the box ends by a
// termination signal, by its close or by the close of the game's window.
#include "ProgramHarness.h"

#include "support/Files.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace crash_box_program_test {

namespace {

namespace fs = std::filesystem;

enum class BoxEnd { TerminationSignal, BoxClosed, WindowClosed };

struct BoxEndCase {
    BoxEnd end;
    const char* name;
};

constexpr const char* kBoxTitle = "Crash";
// The fault's signal, not the SIGSEGV a second fault would most likely raise; a signal
// sent from outside is reported as an invalid floating-point operation.
constexpr int kFault = SIGFPE;
constexpr const char* kReportedFault = "Exception: 0xc0000090";
// The shortest stall bound a player may set: the watchdog flags the held game thread
// after 1 s, the slots of twice the bound after 2 s. Eight of its passes, 500 ms apart,
// pass both.
constexpr const char* kStallBound = R"({"CVars": {"gDeveloperTools": {"WatchdogStallMs": 1000}}})";
constexpr int kWatchdogPasses = 8;
// The box comes before the program has used this much more CPU time; a program that
// used it without showing one runs on.
constexpr int64_t kBoxCpuSeconds = 30;
// What the game had under way at the fault may still be presented: the turn it was in
// and the frame before it, each presented twice where frames are interpolated.
constexpr int64_t kFramesUnderWay = 4;
// Only turns a program that does not end into a failure.
constexpr auto kEndGuard = std::chrono::seconds(30);

// The thread of the program named so; 0 when it has none.
pid_t ThreadNamed(pid_t pid, const std::string& name) {
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        if (qztest::ReadFile(task.path() / "comm") == name + "\n") {
            return std::stoi(task.path().filename().string());
        }
    }
    return 0;
}

// How often a thread of the program has waited (its voluntary switches): the passes of
// a thread that wakes to look and waits again. -1 once it is gone.
int64_t WaitsOf(pid_t pid, pid_t thread) {
    constexpr std::string_view kField = "\nvoluntary_ctxt_switches:";
    const std::string status =
        qztest::ReadFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/status");
    const size_t field = status.find(kField);
    return field == std::string::npos ? -1 : std::stoll(status.substr(field + kField.size()));
}

class ProgramCrashBoxTest : public qztest::ProgramHarness, public testing::WithParamInterface<BoxEndCase> {
  protected:
    void TearDown() override {
        mBoxScreen.Close();
        ProgramHarness::TearDown();
    }

    // The box's process is a child of the program's: the box is looked for on a
    // connection that follows no process.
    qztest::XScreen mBoxScreen;
};

TEST_P(ProgramCrashBoxTest, TheBoxHoldsTheGameAndTheProgramEndsByTheFaultsSignal) {
    qztest::WriteFile("quorvane.cfg.json", kStallBound);
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForPicture([](const qztest::WindowPicture&) { return true; }).has_value()) << WaitFailure();
    // The watchdog starts with the game.
    pid_t watchdog = 0;
    ASSERT_TRUE(qztest::WaitUntil([&] { return (watchdog = ThreadNamed(mPid, "watchdog")) != 0 || Ended(); },
                                  [&] { return qztest::CpuTicks(mPid); }, kPollInterval) &&
                watchdog != 0)
        << "no watchdog; status " << mStatus;
    // The last resort's watch waits between its looks, holding nothing: a fault there
    // leaves every other thread free to go on.
    const pid_t faulting = ThreadNamed(mPid, "last resort");
    ASSERT_NE(faulting, 0);
    mBoxScreen.Reconnect(mDisplayName);
    ASSERT_TRUE(mBoxScreen.IsOpen());
    ASSERT_EQ(syscall(SYS_tgkill, mPid, faulting, kFault), 0);

    const int64_t ticksAtFault = qztest::CpuTicks(mPid);
    const bool boxUp = qztest::WaitUntil(
        [&] {
            return mBoxScreen.Capture(kBoxTitle).has_value() || Ended() ||
                   qztest::CpuTicks(mPid) - ticksAtFault > kBoxCpuSeconds * sysconf(_SC_CLK_TCK);
        },
        [&] { return qztest::CpuTicks(mPid); }, kPollInterval);
    ASSERT_TRUE(boxUp && !Ended() && mBoxScreen.Capture(kBoxTitle).has_value())
        << "no box; status " << mStatus << "\n"
        << qztest::ReadFile("logs/Quorvane.log");
    const int64_t framesAtBox = FramesPresented();
    const int64_t waitsAtBox = WaitsOf(mPid, watchdog);
    const bool passed = qztest::WaitUntil(
        [&] { return Ended() || WaitsOf(mPid, watchdog) >= waitsAtBox + kWatchdogPasses; },
        [&] { return qztest::CpuTicks(mPid); }, kPollInterval);
    ASSERT_TRUE(passed && !Ended()) << "the program ended under its box, status " << mStatus;
    const auto box = mBoxScreen.Capture(kBoxTitle);
    ASSERT_TRUE(box.has_value()) << "the box went";
    EXPECT_TRUE(box->Save(qztest::ScreenshotPath("box.png")));
    EXPECT_LE(FramesPresented() - framesAtBox, kFramesUnderWay) << "the game went on under the box";

    switch (GetParam().end) {
        case BoxEnd::TerminationSignal:
            ASSERT_EQ(kill(mPid, SIGTERM), 0);
            break;
        case BoxEnd::BoxClosed:
            ASSERT_TRUE(mBoxScreen.CloseWindow(kBoxTitle));
            break;
        case BoxEnd::WindowClosed:
            ASSERT_TRUE(mScreen.CloseWindow("Quorvane"));
            break;
    }
    const auto asked = std::chrono::steady_clock::now();
    const bool ended = qztest::WaitUntil(
        [&] { return Ended() || std::chrono::steady_clock::now() - asked > kEndGuard; },
        [&] { return qztest::CpuTicks(mPid); }, kPollInterval);
    ASSERT_TRUE(ended && Ended()) << "the program outlived its crash's end";
    EXPECT_TRUE(WIFSIGNALED(mStatus) && WTERMSIG(mStatus) == kFault) << "status " << mStatus;
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find(kReportedFault), std::string::npos) << log;
    EXPECT_EQ(log.find("ended the process without"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(Ends, ProgramCrashBoxTest,
                         testing::Values(BoxEndCase { BoxEnd::TerminationSignal, "TerminationSignal" },
                                         BoxEndCase { BoxEnd::BoxClosed, "BoxClosed" },
                                         BoxEndCase { BoxEnd::WindowClosed, "WindowClosed" }),
                         [](const testing::TestParamInfo<BoxEndCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace crash_box_program_test
