// The developer tool windows in the running program under Xvfb: each one, opened
// through the visibility variable its port-menu entry sets, draws over the flat map.
#include "CheckeredFlatMap.h"
#include "ProgramHarness.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace dev_tool_windows_program_test {

namespace {

// The focused title bar of a window in the GUI's default colours.
constexpr qztest::Rgb kTitleBar { 41, 74, 122 };

class ProgramDevToolWindowsTest : public qztest::ProgramHarness, public testing::WithParamInterface<const char*> {};

TEST_P(ProgramDevToolWindowsTest, TheWindowOpensAndDrawsOverTheGame) {
    const qztest::GameArchiveParts map = qztest::CheckeredFlatMapParts();
    WriteGameArchive(map.rows, map.assets);
    qztest::WriteFile("quorvane.cfg.json",
                      std::string(R"({"CVars": {"gOpenWindows": {")") + GetParam() + R"(": 1}}})");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto picture = WaitForPicture(
        [](const qztest::WindowPicture& shown) { return shown.Count(kTitleBar) > 0 && qztest::ShowsTheLightTiles(shown); });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << qztest::ReadFile("logs/Quorvane.log");
    EXPECT_GT(picture->Count(kTitleBar), 0u) << "no window drew its title bar";
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath(std::string(GetParam()) + ".png")));
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(DevToolWindows, ProgramDevToolWindowsTest,
                         testing::Values("GameplayTools", "SaveEditor", "EventDebugger", "OcclusionDebug", "Stats"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

} // namespace

}  // namespace dev_tool_windows_program_test
