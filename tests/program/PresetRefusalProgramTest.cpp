// A refused preset in the running program under Xvfb, at the window sizes a player
// meets: its Apply button, pressed with the pointer, leaves the settings as they were
// and says why, in red, under the presets table.
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fmt/format.h>
#include <string>

namespace preset_refusal_program_test {

namespace {

using qztest::Rgb;
using qztest::WindowPicture;

// The colour of the widget's refusal line.
constexpr Rgb kRefusalText { 255, 89, 89 };

// Where the Presets page puts the Apply button of its one row at one window size.
struct Layout {
    int width, height;
    int applyX, applyY;
};

class ProgramPresetRefusalTest : public qztest::SizedDisplayHarness, public testing::WithParamInterface<Layout> {
  protected:
    qztest::ScreenSize Size() const override { return { GetParam().width, GetParam().height }; }
};

TEST_P(ProgramPresetRefusalTest, ApplyingAPresetThatDoesNotFitSaysWhyOnTheScreen) {
    const Layout layout = GetParam();
    // The preset holds a text where the boot sequence is a number.
    qztest::WriteFile("presets/loud.json",
                      R"({"presetName": "Loud", "blocks": {"settings": {"gSettings": {"BootSequence": "loud"}}}})");
    qztest::WriteFile("quorvane.cfg.json", fmt::format(R"({{"Window": {{"Width": {}, "Height": {}}},
        "CVars": {{"gOpenWindows": {{"Menu": 1}}, "gSettings": {{"BootSequence": 1,
        "Menu": {{"ActiveHeader": "Settings", "SettingsSidebarSection": "Presets"}}}}}}}})",
                                                       layout.width, layout.height));
    Start();
    ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
    const auto page = WaitForPicture([&](const WindowPicture& shown) {
        return shown.width == layout.width && shown.At(layout.applyX, layout.applyY) != Rgb { 0, 0, 0 };
    });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(page.has_value()) << WaitFailure();
    EXPECT_EQ(page->Count(kRefusalText), 0u);

    ASSERT_TRUE(mScreen.MovePointer("Quorvane", layout.applyX, layout.applyY));
    LetLooksPass(3);
    ASSERT_TRUE(mScreen.PressButton(true));
    LetLooksPass(3);
    ASSERT_TRUE(mScreen.PressButton(false));
    const auto told = WaitForPicture([](const WindowPicture& shown) { return shown.Count(kRefusalText) > 20; });
    ASSERT_GT(mPid, 0) << "the program ended";
    ASSERT_TRUE(told.has_value()) << WaitFailure();
    EXPECT_TRUE(told->Save(qztest::ScreenshotPath("refused.png")));
    EXPECT_TRUE(WaitForLog("[Presets] Preset \"Loud\" is not applied: \"gSettings.BootSequence\" is a text where the "
                           "setting is a number"))
        << qztest::ReadFile("logs/Quorvane.log");
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);

    const std::string saved = qztest::ReadFile("quorvane.cfg.json");
    const auto config = nlohmann::json::parse(saved, nullptr, false);
    const nlohmann::json::json_pointer bootSequence("/CVars/gSettings/BootSequence");
    EXPECT_EQ(config.contains(bootSequence) ? config.at(bootSequence) : nlohmann::json(), 1) << saved;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramPresetRefusalTest,
                         testing::Values(Layout { 640, 480, 599, 155 }, Layout { 1280, 720, 985, 141 },
                                         Layout { 1920, 1080, 1104, 195 }),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

} // namespace

}  // namespace preset_refusal_program_test
