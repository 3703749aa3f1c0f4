// The editor's rumble, gyro and LED sections: rumble tests on SDL virtual gamepads,
// motor intensities saved at once, an LED device captured and switched off, and a gyro
// device of the fake deck (SDL's virtual gamepads have no gyro) with its sensitivity.
#include "InputEditorFixture.h"

#include "support/FakeControlDeck.h"
#include "support/VirtualGamepad.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/Controller.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerLED.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

namespace input_editor_devices_test {

namespace {

using qztest::InputEditorTest;

// A rumble test started on one port is stopped from the other port's tab, so the editor has to
// track the running test across ports and not per button.
TEST_F(InputEditorTest, StopOnAnotherRumbleMappingStopsTheTestRunning) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    // The gamepad drives port 2 as well, which gets a rumble device of its own.
    Deck()->GetConnectedPhysicalDeviceManager()->UnignoreGamepadForPort(1, gamepad.InstanceId());
    // Ports count from 0 here, so this is the second port, and its mapping is the P1 clicked
    // further down.
    ControllerOf(1)->GetRumble()->AddDefaultMappings(Corran::PhysicalDeviceType::SDLGamepad);
    OpenEditor();
    ASSERT_EQ(ControllerOf(0)->GetRumble()->GetAllRumbleMappings().count("P0"), 1u);

    ASSERT_TRUE(ClickInTab(0, { "Rumble" }));
    ASSERT_TRUE(ClickInTab(0, { "###rumbleTestButtonP0" }));
    mShell.Steps(3);
    ASSERT_FALSE(gamepad.rumbles.empty());
    EXPECT_GT(gamepad.rumbles.back().low, 0);
    EXPECT_TRUE(Shows("Stop"));

    // The port tabs sit in a tab bar of the window itself, so the click goes through the tab bar's
    // id and not through a tab's contents.
    ASSERT_TRUE(ClickItem(
        kWindow, { std::string(kWindow), std::string("##ControllerConfigPortTabs"), std::string("###port1") }));
    ASSERT_TRUE(ClickInTab(1, { "Rumble" }));
    // Counted before the click, so that the growth checked next proves that the click itself sent
    // a rumble, and the zeros after it that this was a stop.
    const size_t beforeStop = gamepad.rumbles.size();
    ASSERT_TRUE(ClickInTab(1, { "###rumbleTestButtonP1" }));
    ASSERT_GT(gamepad.rumbles.size(), beforeStop);
    EXPECT_EQ(gamepad.rumbles.back().low, 0) << "port 1's test stopped";
    EXPECT_EQ(gamepad.rumbles.back().high, 0);
    const size_t stopped = gamepad.rumbles.size();
    // A running test would have more frames in which to send rumbles; an unchanged count shows
    // that none is left.
    mShell.Steps(5);
    EXPECT_EQ(gamepad.rumbles.size(), stopped) << "no test runs any more";
    EXPECT_TRUE(Shows("Test"));
}

TEST_F(InputEditorTest, MotorIntensitiesStartAtHalfAndEachStepIsSavedAtOnce) {
    OpenEditor();
    // The mapping is held for the whole test, so each click is checked on the live object and,
    // through the variables, on what was saved.
    const auto mapping = ControllerOf(0)->GetRumble()->GetAllRumbleMappings().at("P0");
    EXPECT_EQ(mapping->GetHighFrequencyIntensityPercentage(), 50);
    EXPECT_EQ(mapping->GetLowFrequencyIntensityPercentage(), 50);
    const auto cvars = mShell.Context().CVars();
    ASSERT_TRUE(ClickInTab(0, { "Rumble" }));
    // One press is one percent: the small motor goes from 50 to 51 and the large one stays at 50.
    ASSERT_TRUE(ClickInTab(0, { "###RumbleP0", "+##Small Motor IntensityP0" }));
    EXPECT_EQ(mapping->GetHighFrequencyIntensityPercentage(), 51);
    EXPECT_EQ(mapping->GetLowFrequencyIntensityPercentage(), 50) << "the small motor is the high frequency";
    EXPECT_EQ(cvars->GetInteger("gSettings.Controllers.RumbleMappings.P0.HighFrequencyIntensity", 0), 51);
    // The large motor is the low frequency, and one step down takes it from 50 to 49.
    ASSERT_TRUE(ClickInTab(0, { "###RumbleP0", "-##Large Motor IntensityP0" }));
    EXPECT_EQ(cvars->GetInteger("gSettings.Controllers.RumbleMappings.P0.LowFrequencyIntensity", 0), 49);
    ASSERT_TRUE(ClickInTab(0, { "###RumbleP0", "Reset to Default###resetHighFrequencyIntensityP0" }));
    EXPECT_EQ(cvars->GetInteger("gSettings.Controllers.RumbleMappings.P0.HighFrequencyIntensity", 0), 50);
    // The same reset cannot be clicked twice: with the intensity back at 50 there is nothing left
    // to reset.
    EXPECT_FALSE(ClickInTab(0, { "###RumbleP0", "Reset to Default###resetHighFrequencyIntensityP0" }));
}

TEST_F(InputEditorTest, AnLEDDeviceCapturedFromTheGamepadLightsInItsColourAndGoesOffAtOnce) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    OpenEditor();
    const auto led = ControllerOf(0)->GetLED();
    // Nothing maps an LED at the start, so the P0 found later can only come from the capture.
    ASSERT_TRUE(led->GetAllLEDMappings().empty());
    ASSERT_TRUE(ClickInTab(0, { "LEDs" }));
    ASSERT_TRUE(ClickInTab(0, { "###addLEDMapping0" }));
    mShell.Step();
    EXPECT_TRUE(Shows("Press any button\nor move any axis\nto add LED device")) << FrameText();
    // Pressed only after the prompt is up, because the button press is what tells the editor which
    // gamepad to add.
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    mShell.Steps(2);
    ASSERT_EQ(led->GetAllLEDMappings().count("P0"), 1u);
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_Y, false);

    const std::vector<qztest::IdPart> combo = { "SDL Gamepad##LEDP0", "###ledColorSourceP0" };
    // Picks a row of the colour source list. The first click opens the combo, whose popup ImGui
    // names "##Combo_00" as the outermost one; the row is then found by its index and its text, so
    // both have to fit the list.
    const auto choose = [&](int index, const char* text) {
        ASSERT_TRUE(ClickInTab(0, combo));
        ASSERT_TRUE(ClickItem("##Combo_00", { std::string("##Combo_00"), index, std::string(text) })) << text;
    };
    // The colour is stored before its source is chosen, and the LED record is emptied after that,
    // so what is checked next was sent by the choice alone.
    led->GetAllLEDMappings().at("P0")->SetSavedColor({ 200, 100, 50 });
    gamepad.leds.clear();
    choose(1, "Set");
    EXPECT_EQ(led->GetAllLEDMappings().at("P0")->GetColorSource(), Corran::LED_COLOR_SOURCE_SET);
    ASSERT_FALSE(gamepad.leds.empty());
    EXPECT_EQ(gamepad.leds.back().r, 200);
    EXPECT_EQ(gamepad.leds.back().b, 50);
    // Emptied again, so that the black checked below is not taken from an earlier update.
    gamepad.leds.clear();
    choose(0, "Off");
    ASSERT_FALSE(gamepad.leds.empty()) << "the LED is switched at once";
    EXPECT_EQ(gamepad.leds.back().r, 0);
    EXPECT_EQ(gamepad.leds.back().g, 0);
    EXPECT_EQ(gamepad.leds.back().b, 0);
}

// Runs the editor tests on the fake deck, so that a gyro press, its saves and its recalibrations
// can be set or counted directly.
class GyroEditorTest : public InputEditorTest {
  protected:
    GyroEditorTest() : InputEditorTest(std::make_shared<qztest::FakeControlDeck>()) {}

    // The cast holds because the constructor hands a FakeControlDeck to the base class; another
    // deck there would make it undefined.
    qztest::FakeControlDeck& FakeDeck() { return static_cast<qztest::FakeControlDeck&>(*Deck()); }
};

TEST_F(GyroEditorTest, AGyroDeviceIsCapturedAndItsSensitivityStopsAtTheTop) {
    OpenEditor();
    ASSERT_TRUE(ClickInTab(0, { "Gyro" }));
    EXPECT_TRUE(Shows("Add gyro device"));
    ASSERT_TRUE(ClickInTab(0, { "###addGyroMapping0" }));
    mShell.Steps(3);
    EXPECT_TRUE(Shows("Press any button\nor move any axis\nto add gyro device")) << "it waits for a press";
    const auto gyro = FakeDeck().controllers[0]->gyro;
    // Stands in for a button press on the device. It is set only after the prompt has been
    // checked, and the frames that follow pick it up.
    gyro->pressed = true;
    mShell.Steps(2);
    // The cast gives null both when nothing was captured and when the mapping is of another type,
    // so the check below covers both.
    const auto mapping = std::dynamic_pointer_cast<qztest::FakeGyroMapping>(gyro->GetGyroMapping());
    ASSERT_NE(mapping, nullptr);
    EXPECT_FALSE(Shows("Add gyro device")) << "one gyro device at most";
    EXPECT_TRUE(Shows("SDL Gamepad"));

    EXPECT_EQ(mapping->GetSensitivityPercent(), 100);
    // The count of saves tells a disabled button from one that was pressed and clamped: the
    // sensitivity would read 100 in either case.
    const int saves = mapping->saves;
    ASSERT_TRUE(ClickInTab(0, { "+##GyroSensitivityFakeGyro0" }));
    EXPECT_EQ(mapping->saves, saves) << "the plus button is disabled at the top";
    ASSERT_TRUE(ClickInTab(0, { "-##GyroSensitivityFakeGyro0" }));
    // One step down from 100 gives 99 and is saved; the plus button then works again and brings it
    // back to 100.
    EXPECT_EQ(mapping->GetSensitivityPercent(), 99);
    EXPECT_GT(mapping->saves, saves);
    ASSERT_TRUE(ClickInTab(0, { "+##GyroSensitivityFakeGyro0" }));
    EXPECT_EQ(mapping->GetSensitivityPercent(), 100);
    ASSERT_TRUE(ClickInTab(0, { "Recalibrate" }));
    EXPECT_EQ(mapping->recalibrations, 1);
}

// At the largest menu scale in a column about as wide as the menu's at 640 by 480, the
// sensitivity goes on below the gyro's preview and keeps to the column.
TEST_F(GyroEditorTest, TheGyroSensitivityGoesBelowItsPreviewInANarrowColumn) {
    OpenEditor();
    ASSERT_TRUE(ClickInTab(0, { "Gyro" }));
    ASSERT_TRUE(ClickInTab(0, { "###addGyroMapping0" }));
    FakeDeck().controllers[0]->gyro->pressed = true;
    mShell.Steps(3);
    UseTheLargestMenuScale();
    // The sections above it closed, so that it stands in the shell's screen.
    for (const char* header : { "Buttons", "D-Pad", "Analog Stick" }) {
        // These headers start open, so one click closes each; a second click would open it again.
        ASSERT_TRUE(ClickInTab(0, { header })) << header;
    }
    // Moves the sensitivity from 100 to 99, since the reset button measured below needs a value
    // off the default.
    ASSERT_TRUE(ClickInTab(0, { "-##GyroSensitivityFakeGyro0" })) << "a reset to show";
    // The window is made very tall so that only its width limits the layout.
    ImGui::SetWindowSize(kWindow, ImVec2(300.0f, 2300.0f));
    mShell.Step();
    // Taken after the frame drawn at the new size, since the clip edge belongs to the last layout.
    const float columnEnd = ImGui::FindWindowByName(kWindow)->InnerClipRect.Max.x;
    for (const char* label : { "+##GyroSensitivityFakeGyro0", "Reset to Default###resetGyroSensitivityFakeGyro0",
                               "Recalibrate", "###removeGyroMappingFakeGyro0" }) {
        const ImRect box = InTab({ std::string(label) });
        // An empty box would pass the edge check without the item having been drawn, so its area
        // is checked first. The half pixel below allows for rounding.
        ASSERT_GT(box.GetArea(), 0.0f) << label;
        EXPECT_LE(box.Max.x, columnEnd + 0.5f) << label;
    }
}

// At the largest menu scale in a column about as wide as the menu's at 640 by 480, and
// narrower, an LED's colour source and its colour keep to the column.
TEST_F(InputEditorTest, AnLEDsColourSourceAndColourKeepToANarrowColumn) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    OpenEditor();
    ASSERT_TRUE(ClickInTab(0, { "LEDs" }));
    ASSERT_TRUE(ClickInTab(0, { "###addLEDMapping0" }));
    mShell.Step();
    // The capture has to finish before the scale and the width change, because the rows measured
    // below exist only for a mapped LED.
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    mShell.Steps(2);
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_Y, false);
    const auto led = ControllerOf(0)->GetLED();
    ASSERT_EQ(led->GetAllLEDMappings().count("P0"), 1u);
    // Set on the mapping directly, as choosing it in the list is not what this test is about; the
    // saved colour's button is one of the items measured.
    led->GetAllLEDMappings().at("P0")->SetColorSource(Corran::LED_COLOR_SOURCE_SET);
    UseTheLargestMenuScale();
    // The sections above it closed, so that it stands in the shell's screen.
    for (const char* header : { "Buttons", "D-Pad", "Analog Stick", "Rumble" }) {
        ASSERT_TRUE(ClickInTab(0, { header })) << header;
    }
    // The narrower width comes second in the same window, so the row also has to follow a resize
    // and not just fit when first drawn.
    for (const float width : { 300.0f, 240.0f }) {
        ImGui::SetWindowSize(kWindow, ImVec2(width, 2300.0f));
        mShell.Step();
        const float columnEnd = ImGui::FindWindowByName(kWindow)->InnerClipRect.Max.x;
        for (const std::vector<qztest::IdPart>& path :
             std::vector<std::vector<qztest::IdPart>> { { "SDL Gamepad##LEDP0", "###ledColorSourceP0" },
                                                        { "SDL Gamepad##LEDP0", "###ledSavedColorP0", "##ColorButton" },
                                                        { "###removeLEDMappingP0" } }) {
            const ImRect box = InTab(path);
            // Each path ends in a text part, which std::get relies on: a path ending in an index
            // would throw here.
            ASSERT_GT(box.GetArea(), 0.0f) << std::get<std::string>(path.back());
            EXPECT_LE(box.Max.x, columnEnd + 0.5f) << std::get<std::string>(path.back()) << " at " << width;
        }
    }
}

} // namespace

} // namespace input_editor_devices_test
