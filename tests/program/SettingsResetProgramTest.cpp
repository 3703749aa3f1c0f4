// "Reset All Options" in the running program under Xvfb, used with the pointer as a
// player would at the window sizes a player meets: pressed twice, it clears the
// input viewer's settings with the rest; then "Boot Sequence" set to "File Select",
// the choice is saved as a setting of its group and shows again in the menu after a
// restart.
#include "ProgramHarness.h"
#include "SizedScreen.h"

#include "support/Files.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <fmt/format.h>
#include <string>
#include <vector>

namespace settings_reset_program_test {

namespace {

using qztest::Rgb;
using qztest::WindowPicture;

// Where the General page puts its controls at one window size: the reset button, the
// wheel notches that bring the boot sequence's box into view, and that box.
struct Layout {
    int width, height;
    int resetX, resetY;
    int wheelNotches;
    int comboX, comboY;
};

// The line of the list below the box that reads "File Select".
constexpr int kFileSelectBelowBox = 73;

class ProgramSettingsResetTest : public qztest::SizedDisplayHarness, public testing::WithParamInterface<Layout> {
  protected:
    qztest::ScreenSize Size() const override { return { GetParam().width, GetParam().height }; }

    // The wheel turned over the page, which scrolls under the pointer.
    void ScrollToTheBootSequence() {
        ASSERT_TRUE(mScreen.MovePointer("Quorvane", GetParam().resetX, GetParam().resetY));
        LetLooksPass(2);
        for (int notch = 0; notch < GetParam().wheelNotches; notch++) {
            ASSERT_TRUE(mScreen.TurnWheel(true));
            LetLooksPass(2);
        }
    }

    // The picture with the pointer parked on the sidebar's empty foot, where it hovers
    // nothing, saved under name.
    std::optional<WindowPicture> Settled(const std::string& name) {
        EXPECT_TRUE(mScreen.MovePointer("Quorvane", 130, GetParam().height - 20));
        auto shown = CaptureAfter(4);
        if (shown.has_value()) {
            EXPECT_TRUE(shown->Save(qztest::ScreenshotPath(name)));
        }
        return shown;
    }

    // The pixels of the boot sequence's box, where its choice is written.
    std::vector<Rgb> BootSequenceBox(const WindowPicture& picture) const {
        const Layout& layout = GetParam();
        std::vector<Rgb> box;
        for (int y = layout.comboY - 7; y <= layout.comboY + 7; y++) {
            for (int x = layout.comboX - 55; x <= layout.comboX + 40; x++) {
                box.push_back(picture.At(x, y));
            }
        }
        return box;
    }

    // Starts the program and waits until the menu's reset button is drawn.
    void StartOnTheGeneralPage() {
        Start();
        ASSERT_TRUE(WaitForLog("Starting Quorvane version")) << qztest::ReadFile("logs/Quorvane.log");
        const Layout& layout = GetParam();
        const auto menu = WaitForPicture([&](const WindowPicture& shown) {
            return shown.width == layout.width && shown.At(layout.resetX - 120, layout.resetY) != Rgb { 0, 0, 0 };
        });
        ASSERT_GT(mPid, 0) << "the program ended";
        ASSERT_TRUE(menu.has_value()) << WaitFailure();
    }
};

TEST_P(ProgramSettingsResetTest, ASettingChosenAfterAResetIsKeptAcrossARestart) {
    const Layout layout = GetParam();
    qztest::WriteFile("quorvane.cfg.json", fmt::format(R"({{"Window": {{"Width": {}, "Height": {}}},
        "CVars": {{"gOpenWindows": {{"Menu": 1}}, "gInputViewer": {{"AnalogAngles": {{"Enabled": 1}}}},
        "gSettings": {{"BootSequence": 1,
        "Menu": {{"ActiveHeader": "Settings", "SettingsSidebarSection": "General"}}}}}}}})",
                                                       layout.width, layout.height));
    ASSERT_NO_FATAL_FAILURE(StartOnTheGeneralPage());
    // The reset asks for a second press on the button.
    ClickAt(layout.resetX, layout.resetY);
    ClickAt(layout.resetX, layout.resetY);
    ScrollToTheBootSequence();
    const auto reset = Settled("1-reset.png");
    ASSERT_TRUE(reset.has_value()) << WaitFailure();

    ClickAt(layout.comboX, layout.comboY);
    ClickAt(layout.comboX, layout.comboY + kFileSelectBelowBox);
    const auto chosen = Settled("2-file-select-chosen.png");
    ASSERT_TRUE(chosen.has_value()) << WaitFailure();
    EXPECT_NE(BootSequenceBox(*chosen), BootSequenceBox(*reset)) << "the box does not show the choice";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    ASSERT_EQ(WaitForExit(), 0);

    // Saved in its group, not as a dotted name beside an emptied one.
    const std::string saved = qztest::ReadFile("quorvane.cfg.json");
    const auto config = nlohmann::json::parse(saved, nullptr, false);
    ASSERT_TRUE(config.is_object()) << saved;
    const nlohmann::json::json_pointer bootSequence("/CVars/gSettings/BootSequence");
    EXPECT_EQ(config.contains(bootSequence) ? config.at(bootSequence) : nlohmann::json(), 2) << saved;
    for (const auto& [name, value] : config.items()) {
        EXPECT_EQ(name.find('.'), std::string::npos) << name << " stands beside its group\n" << saved;
    }
    EXPECT_FALSE(config.contains(nlohmann::json::json_pointer("/CVars/gInputViewer")))
        << "the input viewer's settings outlived the reset\n" << saved;

    ASSERT_NO_FATAL_FAILURE(StartOnTheGeneralPage());
    ScrollToTheBootSequence();
    const auto restarted = Settled("3-restarted.png");
    ASSERT_TRUE(restarted.has_value()) << WaitFailure();
    EXPECT_EQ(BootSequenceBox(*restarted), BootSequenceBox(*chosen)) << "the choice was not kept";
    ASSERT_EQ(kill(mPid, SIGTERM), 0);
    EXPECT_EQ(WaitForExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ProgramSettingsResetTest,
                         testing::Values(Layout { 640, 480, 449, 317, 5, 564, 196 },
                                         Layout { 1280, 720, 519, 302, 0, 705, 506 },
                                         Layout { 1920, 1080, 744, 356, 0, 1038, 560 }),
                         [](const testing::TestParamInfo<Layout>& info) {
                             return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

} // namespace

}  // namespace settings_reset_program_test
