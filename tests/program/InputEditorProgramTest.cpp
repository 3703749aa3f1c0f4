// The controller mapping editor in the running program under Xvfb: opened from the
// configuration as the port menu's "Popout Bindings Window" leaves it, it is drawn over
// the game, and a list of ignored gamepads that is not a list only costs a warning.
#include "ProgramHarness.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace input_editor_program_test {

namespace {

class ProgramInputEditorTest : public qztest::ProgramHarness {};

TEST_F(ProgramInputEditorTest, TheOpenEditorIsDrawnAndAStringOfIgnoredGamepadsIsOnlyWarnedAbout) {
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {"gOpenWindows": {"ControllerConfiguration": 1},
        "gSettings": {"IgnoredControllers": "3"}}})");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    // The focused title bar of a window in the GUI's default colours.
    const qztest::Rgb titleBar { 41, 74, 122 };
    const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(titleBar) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << WaitFailure();
    EXPECT_GT(picture->Count(titleBar), 0u);
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("configure-controller.png")));
    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("[InputEditor] gSettings.IgnoredControllers is not an array of gamepad ids; ignored"),
              std::string::npos)
        << log;
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

}  // namespace input_editor_program_test
