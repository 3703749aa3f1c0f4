// One program per home, with the program itself: a second start on a home in use
// is told in a box that the player closes with the keyboard (or, without a display,
// on its standard error stream) and exits with status 3, writing nothing in the home,
// while the first plays on. A start without a display keeps the saved window.
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/WaitUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace home_in_use_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::Rgb;
using qztest::WindowPicture;

constexpr const char* kBoxTitle = "Quorvane is already running";
constexpr const char* kRefusal = "Quorvane: Quorvane is already running with its files in ";
// The refusal comes before anything else starts: a second program that used this much
// CPU time without it plays on.
constexpr long kRefusalCpuSeconds = 30;

// The names below the home, in order: a second program would add a log, a layout,
// saves or a rotated log.
std::vector<std::string> HomeNames() {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(".")) {
        names.push_back(entry.path().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) {
        count++;
    }
    return count;
}

// The program's standard error goes to a file outside the home while this lives, for
// the programs started meanwhile.
class StderrToFile {
  public:
    explicit StderrToFile(const std::string& path) : mSaved(::dup(2)) {
        fs::create_directories(fs::path(path).parent_path());
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(file, 2);
        ::close(file);
    }
    ~StderrToFile() {
        ::dup2(mSaved, 2);
        ::close(mSaved);
    }

  private:
    int mSaved;
};

// Whether the box shows its own picture: mostly the dark grey of its background, not
// what lay under it before it drew.
bool NoticeShown(const WindowPicture& picture) {
    const size_t grey = std::count_if(picture.pixels.begin(), picture.pixels.end(), [](const Rgb& pixel) {
        return pixel.r == pixel.g && pixel.g == pixel.b && pixel.r >= 5 && pixel.r <= 40;
    });
    return grey * 10 >= picture.pixels.size() * 7;
}

// Whether a picture shows something drawn: not one colour all over.
bool Drawn(const WindowPicture& picture) {
    return !picture.pixels.empty() && picture.Count(picture.pixels.front()) != picture.pixels.size();
}

// The first program's settings: its window, the menu open and a setting of its own.
std::string Config(const std::string& windowMember) {
    return "{" + windowMember + R"(, "CVars": {"gOpenWindows": {"Menu": 1}, "gKept": {"Value": 7}}})";
}

class ProgramHomeInUseTest : public qztest::SizedScreenHarness {
  protected:
    // Starts the first program and waits until it draws.
    void StartTheFirst() {
        qztest::WriteFile("quorvane.cfg.json", Config(WindowMember()));
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
        const auto shown = WaitForPicture(Drawn);
        ASSERT_TRUE(shown.has_value()) << WaitFailure();
        EXPECT_TRUE(shown->Save(qztest::ScreenshotPath("1-first.png")));
    }
};

TEST_P(ProgramHomeInUseTest, ASecondStartIsToldInABoxAndLeavesTheHomeAndTheFirstAlone) {
    ASSERT_NO_FATAL_FAILURE(StartTheFirst());
    const pid_t first = mPid;
    const std::string config = qztest::ReadFile("quorvane.cfg.json");
    const std::vector<std::string> names = HomeNames();

    Start();
    const pid_t second = mPid;
    std::optional<WindowPicture> box;
    const bool came = qztest::WaitUntil(
        [&] {
            box = mScreen.Capture(kBoxTitle);
            return (box.has_value() && NoticeShown(*box)) || Ended() ||
                   qztest::CpuTicks(second) > kRefusalCpuSeconds * sysconf(_SC_CLK_TCK);
        },
        [&] { return qztest::CpuTicks(second); });
    ASSERT_TRUE(came && box.has_value() && NoticeShown(*box))
        << "no box; the second program ended with status " << mStatus << " or plays on";
    EXPECT_TRUE(box->Save(qztest::ScreenshotPath("2-box.png")));

    // Return closes the box, as it does the system's.
    ASSERT_TRUE(mScreen.SendKey(kBoxTitle, XK_Return, true));
    ASSERT_TRUE(mScreen.SendKey(kBoxTitle, XK_Return, false));
    const int status = WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);

    mPid = first;
    mScreen.FollowProcess(first);
    EXPECT_EQ(HomeNames(), names);
    EXPECT_EQ(qztest::ReadFile("quorvane.cfg.json"), config);
    const auto still = CaptureAfter(10);
    ASSERT_TRUE(still.has_value() && !Ended()) << "the first program went";
    EXPECT_TRUE(still->Save(qztest::ScreenshotPath("3-first-after.png")));
    EXPECT_TRUE(Drawn(*still));

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(CountOf(log, "Starting Quorvane version"), 1u) << log;
    const auto saved = nlohmann::json::parse(qztest::ReadFile("quorvane.cfg.json"), nullptr, false);
    EXPECT_EQ(saved.value(nlohmann::json::json_pointer("/CVars/gKept/Value"), 0), 7);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramHomeInUseTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

class ProgramWithoutDisplayTest : public qztest::ProgramHarness {
  protected:
    // Starts the program with no display to open its window on: neither the case's own
    // nor $DISPLAY.
    void StartWithoutDisplay() {
        const char* shared = std::getenv("DISPLAY");
        const std::string kept = shared != nullptr ? shared : "";
        ::unsetenv("DISPLAY");
        const std::string own = std::exchange(mDisplayName, "");
        Start();
        mDisplayName = own;
        if (!kept.empty()) {
            ::setenv("DISPLAY", kept.c_str(), 1);
        }
    }
};

// The window never opened: the saved size, place and mode stay for the next start.
TEST_F(ProgramWithoutDisplayTest, AStartWithoutADisplayKeepsTheSavedWindow) {
    qztest::WriteFile("quorvane.cfg.json", R"({"Window": {"Width": 1280, "Height": 720, "PositionX": 50,
        "PositionY": 60, "Fullscreen": {"Enabled": true, "Width": 2560, "Height": 1440}}})");
    StartWithoutDisplay();
    const int status = WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string text = qztest::ReadFile("quorvane.cfg.json");
    const auto saved = nlohmann::json::parse(text, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << text;
    const nlohmann::json window = saved["Window"];
    EXPECT_EQ(window.value("Width", 0), 1280) << text;
    EXPECT_EQ(window.value("Height", 0), 720) << text;
    EXPECT_EQ(window.value("PositionX", 0), 50) << text;
    EXPECT_EQ(window.value("PositionY", 0), 60) << text;
    EXPECT_EQ(window["Fullscreen"].value("Enabled", false), true) << text;
    EXPECT_EQ(window["Fullscreen"].value("Width", 0), 2560) << text;
    EXPECT_NE(qztest::ReadFile("logs/Quorvane.log").find("Quorvane cannot run without its window"),
              std::string::npos);
}

// Without a display the second start says why on its standard error stream and in
// its status, and writes nothing in the home.
TEST_F(ProgramWithoutDisplayTest, ASecondStartWithoutADisplayIsToldOnStandardErrorAndWritesNothing) {
    qztest::WriteFile("quorvane.cfg.json", Config(R"("Window": {"Width": 640, "Height": 480})"));
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForPicture(Drawn).has_value()) << WaitFailure();
    const pid_t first = mPid;
    const std::string config = qztest::ReadFile("quorvane.cfg.json");
    const std::vector<std::string> names = HomeNames();

    const std::string errors = qztest::ScreenshotPath("second-stderr.txt");
    {
        const StderrToFile toFile(errors);
        StartWithoutDisplay();
    }
    const int status = WaitForExit();
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(qztest::ReadFile(errors).find(kRefusal), std::string::npos) << qztest::ReadFile(errors);
    EXPECT_EQ(HomeNames(), names);
    EXPECT_EQ(qztest::ReadFile("quorvane.cfg.json"), config);

    mPid = first;
    mScreen.FollowProcess(first);
    ASSERT_TRUE(CaptureAfter(5).has_value() && !Ended()) << "the first program went";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_EQ(CountOf(qztest::ReadFile("logs/Quorvane.log"), "Starting Quorvane version"), 1u);
}

} // namespace

} // namespace home_in_use_program_test
