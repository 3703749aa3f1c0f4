// The program on a slow disk, each fsync preloaded to take 0.7 s (a USB stick, a network
// home), ended by a termination signal or by the window's close: its end writes the
// configuration with the window's state, longer in all than a held end may stand still,
// and exits with 0, never cut by the last resort, at each window size a player meets.
#include "BootMapModel.h"
#include "SizedScreen.h"

#include "support/Files.h"
#include "support/ProjectPaths.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>

namespace slow_disk_end_program_test {

namespace {

struct SlowDiskEnd {
    const char* name;
    qztest::ScreenSize size;
    bool bySignal;
};

void PrintTo(const SlowDiskEnd& end, std::ostream* out) {
    *out << end.name;
}

class ProgramSlowDiskEndTest : public qztest::SizedDisplayHarness, public testing::WithParamInterface<SlowDiskEnd> {
  protected:
    qztest::ScreenSize Size() const override { return GetParam().size; }
};

TEST_P(ProgramSlowDiskEndTest, TheEndSavesTheWindowsStateAndExitsWithZero) {
    ASSERT_TRUE(mScreen.IsOpen()) << "no display; run the tests under xvfb-run";
    const std::string library = qztest::BuildPath("tests/libqz_slow_fsync.so");
    ASSERT_TRUE(std::filesystem::exists(library)) << library;
    qztest::WriteFile("quorvane.cfg.json", "{" + WindowMember() + "}");
    const qztest::FillRectangle fill { 73, 27, 145, 80, 255, 255, 0 };
    WriteGameArchive({ { qztest::kBootMapModelId, "assets/models/BOOT_MAP" } },
                     qztest::BootMapModelEntries("assets/models/BOOT_MAP", fill));
    // The sanitizer's runtime then comes after the preloaded library, which it allows.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    mEnvironment = { "LD_PRELOAD=" + library, "QZ_SLOW_FSYNC_MS=700",
                     "ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") +
                         ":verify_asan_link_order=0" };
    Start();
    const qztest::Rgb yellow { 255, 255, 0 };
    const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(yellow) > 0; });
    ASSERT_TRUE(picture.has_value()) << "the game was not drawn: " << WaitFailure() << "\n"
                                     << qztest::ReadFile("logs/Quorvane.log");
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("drawn.png")));

    if (GetParam().bySignal) {
        ASSERT_EQ(kill(mPid, SIGTERM), 0);
    } else {
        ASSERT_TRUE(mScreen.CloseWindow("Quorvane"));
    }
    const int status = WaitForExit();
    ASSERT_NE(status, -1) << "the program did not end";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "status " << status << "\n"
        << qztest::ReadFile("logs/Quorvane.log");
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_EQ(log.find("ended the process without"), std::string::npos) << log;
    const std::string config = qztest::ReadFile("quorvane.cfg.json");
    for (const char* kept : { "\"PositionX\"", "\"PositionY\"", "\"Fullscreen\"" }) {
        EXPECT_NE(config.find(kept), std::string::npos) << kept << " is not saved: " << config;
    }
    EXPECT_FALSE(std::filesystem::exists("quorvane.cfg.json.tmp"));
}

// Each size once, both ends between them.
INSTANTIATE_TEST_SUITE_P(Ends, ProgramSlowDiskEndTest,
                         testing::Values(SlowDiskEnd { "Signal640x480", { 640, 480 }, true },
                                         SlowDiskEnd { "Close1280x720", { 1280, 720 }, false },
                                         SlowDiskEnd { "Signal1920x1080", { 1920, 1080 }, true }),
                         [](const testing::TestParamInfo<SlowDiskEnd>& info) { return std::string(info.param.name); });

} // namespace

} // namespace slow_disk_end_program_test
