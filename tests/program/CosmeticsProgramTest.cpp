// The cosmetics editor and the settings presets in the running program under Xvfb:
// with a good and a malformed preset in its presets folder the program logs the
// malformed one and runs on, and the "Cosmetics Editor" window stands open beside the
// port menu's "Cosmetics Editor" entry, as that entry's "Popout Cosmetics Editor
// Window" button leaves it.
#include "ProgramHarness.h"

#include "support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace cosmetics_program_test {

namespace {

class ProgramCosmeticsTest : public qztest::ProgramHarness {};

TEST_F(ProgramCosmeticsTest, AMalformedPresetIsLoggedAndTheEditorOpensFromTheMenu) {
    qztest::WriteFile("presets/good.json", R"({"presetName": "Good", "blocks": {"cosmetics": {"gCosmetics": null}}})");
    qztest::WriteFile("presets/bad.json", R"({"presetName": "Bad", "blockStrategy": {"cosmetics": 7}})");
    qztest::WriteFile("quorvane.cfg.json", R"({"CVars": {
        "gOpenWindows": {"Menu": 1, "CosmeticsEditor": 1},
        "gSettings": {"Menu": {"ActiveHeader": "Enhancements", "EnhancementsSidebarSection": "Cosmetics Editor"}},
        "gCosmetics": {"Tolvar": {"Fur": {"Enabled": 1}}}}})");
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_TRUE(WaitForLog("bad.json: \"blockStrategy\".\"cosmetics\" is not a string"))
        << qztest::ReadFile("logs/Quorvane.log");

    // The focused title bar of a window in the GUI's default colours.
    const qztest::Rgb titleBar { 41, 74, 122 };
    const auto picture = WaitForPicture([&](const qztest::WindowPicture& shown) { return shown.Count(titleBar) > 0; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(picture.has_value()) << WaitFailure();
    EXPECT_GT(picture->Count(titleBar), 0u);
    EXPECT_TRUE(picture->Save(qztest::ScreenshotPath("cosmetics-editor.png")));

    const std::string log = qztest::ReadFile("logs/Quorvane.log");
    EXPECT_NE(log.find("Failed to load preset "), std::string::npos) << log;
    EXPECT_EQ(log.find("good.json"), std::string::npos) << "the good preset loads quietly\n" << log;
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

} // namespace

}  // namespace cosmetics_program_test
