// A home on a full disk at the player's window sizes: the start's check of the home
// tells the player the disk is full, naming the home, where it used to blame the
// folder's permissions, and the check leaves nothing of its own in the home while the
// message is up, nor after the program is ended there.
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/FullDisk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <optional>
#include <string>

namespace full_disk_program_test {

namespace {

namespace fs = std::filesystem;
using qztest::WindowPicture;

// A pixel of the start-up question's title bar or button.
bool IsBlue(qztest::Rgb pixel) {
    return pixel.b > 150 && pixel.r < 60;
}

// The start-up's question, centred in the window: its blue title bar spans the middle.
bool ShowsQuestion(const WindowPicture& picture) {
    int left = picture.width;
    int right = -1;
    for (int y = 0; y < picture.height; y++) {
        for (int x = 0; x < picture.width; x++) {
            if (IsBlue(picture.At(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    }
    return left < picture.width / 2 && right > picture.width / 2;
}

std::string Log() {
    return qztest::ReadFile("logs/Quorvane.log");
}

class ProgramFullDiskTest : public qztest::SizedScreenHarness {
  protected:
    // Outlives the case's body: the harness reads the log through it as it tears down.
    std::optional<qztest::FullDisk> mDisk;
};

TEST_P(ProgramFullDiskTest, AFullDiskIsToldAsFullNamingTheHomeAndNothingIsLeftThere) {
    // Without a game archive the start checks the home before it asks for a ROM.
    const std::string portArchive = qztest::ReadFile("quorvane.v2k");
    mDisk.emplace(mDir.Path());
    if (!mDisk->Mounted()) {
        GTEST_SKIP() << mDisk->Why();
    }
    ASSERT_TRUE(mDisk->Why().empty()) << mDisk->Why();
    qztest::WriteFile("quorvane.v2k", portArchive);
    qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
    // The log alone is written elsewhere, so that the case can read it.
    const fs::path keptLogs = qztest::ScreenshotPath("home-logs");
    fs::remove_all(keptLogs);
    ASSERT_TRUE(mDisk->KeepWritable("logs", keptLogs));
    ASSERT_TRUE(mDisk->Fill());

    Start();
    const auto shown = WaitForPicture(ShowsQuestion);
    ASSERT_GT(mPid, 0) << "the program ended\n" << Log();
    ASSERT_TRUE(shown.has_value()) << "the message never showed: " << WaitFailure();
    EXPECT_TRUE(shown->Save(qztest::ScreenshotPath("1-disk-full.png")));
    const std::string told = "The disk holding the home " + mDir.Path().string() + " is full";
    EXPECT_NE(Log().find(told), std::string::npos) << Log();
    EXPECT_FALSE(fs::exists("text.txt")) << "the probe's file stayed while the message is up";
    EXPECT_FALSE(fs::exists("test")) << "the probe's folder stayed while the message is up";

    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
    EXPECT_FALSE(fs::exists("text.txt"));
    EXPECT_FALSE(fs::exists("test"));
    EXPECT_FALSE(fs::exists("qz.v2k"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramFullDiskTest, testing::ValuesIn(qztest::kPlayerScreenSizes),
                         qztest::ScreenSizeName);

} // namespace

} // namespace full_disk_program_test
