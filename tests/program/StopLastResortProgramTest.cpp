// The program's main thread held where no loop of it looks at the stop: in the frames it
// draws for a display that no longer answers. The stop still ends it within 2 s: the
// last resort logs its line and ends the process by the termination signal's own
// default action, at each window size a player meets. A named pipe where a file's new
// copy goes holds nothing: the end after the window's close is the ordinary one.
#include "BootMapModel.h"
#include "SizedScreen.h"

#include "corran/utils/LastResortStop.h"
#include "support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>

namespace stop_last_resort_program_test {

namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// The draw held, nothing of the end begun: the run is where the program stands.
constexpr const char* kLastResortLine =
    "The program did not end within 2 s of the stop: a thread is held where the stop cannot reach it, in the "
    "game's run; ended the process without its ordinary end";
// Any line of the last resort.
constexpr const char* kAnyLastResort = "ended the process without";
// Only turns a hang into a failure: the last resort ends the program in 2 s.
constexpr auto kHangGuard = std::chrono::seconds(30);

// The watch's thread ("last resort") of a process; its file of scheduler figures, empty
// when it has none.
fs::path WatchThreadStats(pid_t pid) {
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        if (qztest::ReadFile(task.path() / "comm") == "last resort\n") {
            return task.path() / "schedstat";
        }
    }
    return {};
}

// How long the thread has waited for a processor while it could run, as the scheduler
// counts it; nothing once it is gone.
std::optional<milliseconds> WaitedForAProcessor(const fs::path& stats) {
    std::ifstream figures(stats);
    long long runNs = 0;
    long long waitedNs = 0;
    if (!(figures >> runNs >> waitedNs)) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<milliseconds>(std::chrono::nanoseconds(waitedNs));
}

class ProgramLastResortTest : public qztest::SizedScreenHarness {
  protected:
    void TearDown() override {
        // A server stopped by the case answers again, so that the harness can let go of it.
        if (DisplayServer() > 0) {
            kill(DisplayServer(), SIGCONT);
        }
        SizedScreenHarness::TearDown();
    }

    // The program over a game archive whose boot map draws a yellow rectangle, once the
    // game is drawn.
    void StartAndWaitForTheGame() {
        ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
        qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
        const qztest::FillRectangle fill { 73, 27, 145, 80, 255, 255, 0 };
        WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                         qztest::BootMapModelEntries("assets/models/BOOT_MAP", fill));
        Start();
        const qztest::Rgb yellow { 255, 255, 0 };
        const auto picture =
            WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(yellow) > 0; });
        ASSERT_TRUE(picture.has_value()) << "the game was not drawn: " << WaitFailure() << "\n"
                                         << qztest::ReadFile("logs/Quorvane.log");
        EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("drawn.png")));
    }

    static bool EndedByTheSignal(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM; }
    static bool EndedWithTheLastResortsStatus(int status) {
        return WIFEXITED(status) && WEXITSTATUS(status) == Corran::kLastResortExitStatus;
    }

    // Ends the program with end (a termination signal, the window's close) and no look
    // at its window (which may not answer), and expects the last resort's end within
    // 2 s: its status, and its line in the log or, before the log file exists, on the
    // console. The margin is the time the watch's thread waited for a processor
    // meanwhile, which a busy machine adds and the program cannot help.
    void ExpectEndedByTheLastResort(const std::function<void()>& end, const std::function<bool(int)>& expectedStatus,
                                    const std::string& log) {
        const fs::path watch = WatchThreadStats(mPid);
        ASSERT_FALSE(watch.empty()) << "the program has no thread of the last resort";
        const std::optional<milliseconds> waitedBefore = WaitedForAProcessor(watch);
        ASSERT_TRUE(waitedBefore.has_value());
        milliseconds waited {};
        const auto asked = steady_clock::now();
        end();
        while (!Ended() && steady_clock::now() - asked < kHangGuard) {
            if (const auto now = WaitedForAProcessor(watch)) {
                waited = *now - *waitedBefore;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const auto took = std::chrono::duration_cast<milliseconds>(steady_clock::now() - asked);
        testing::Test::RecordProperty("stop_ms", std::to_string(took.count()));
        testing::Test::RecordProperty("watch_waited_ms", std::to_string(waited.count()));
        ASSERT_TRUE(Ended()) << "the program did not end";
        EXPECT_TRUE(expectedStatus(mStatus)) << "status " << mStatus;
        EXPECT_LE(took, milliseconds(2000) + waited)
            << "the end came " << took.count() << " ms after the stop, its watch waiting " << waited.count()
            << " ms of it for a processor";
        const std::string text = qztest::ReadFile(log);
        EXPECT_NE(text.find(kLastResortLine), std::string::npos) << text;
    }
};

TEST_P(ProgramLastResortTest, ADisplayThatStopsAnsweringHoldsTheDrawUntilTheLastResort) {
    StartAndWaitForTheGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(kill(DisplayServer(), SIGSTOP), 0);
    ExpectEndedByTheLastResort([&] { kill(mPid, SIGTERM); }, EndedByTheSignal, "logs/Quorvane.log");
}

// A named pipe laid in play where the configuration's new copy used to go: the ordinary
// end after the window's close writes the configuration into a new file of its own
// beside it, so nothing holds the end and the last resort is not needed.
TEST_P(ProgramLastResortTest, ANamedPipeLaidInPlayAtTheConfigurationsTemporaryNameHoldsNotTheEndAfterTheClose) {
    StartAndWaitForTheGame();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_EQ(mkfifo("quorvane.cfg.json.tmp", 0644), 0);
    ASSERT_TRUE(mScreen.CloseWindow("Quorvane"));
    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find(kAnyLastResort), std::string::npos) << log;
    EXPECT_TRUE(std::filesystem::is_fifo("quorvane.cfg.json.tmp")) << "the pipe is left alone";
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status("quorvane.cfg.json")));
    EXPECT_NE(qztest::ReadFile("quorvane.cfg.json").find("\"Window\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(WindowSizes, ProgramLastResortTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace stop_last_resort_program_test
