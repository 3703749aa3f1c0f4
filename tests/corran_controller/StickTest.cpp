// A controller stick: shaping (sensitivity, deadzone, gate, notches), its settings and
// id lists in the configuration, and events and raw presses.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"

#include <imgui.h>

#include <cmath>
#include <numbers>

namespace stick_test {

namespace {

using namespace Corran;

// A stick direction pushed by a fixed amount.
class FixedAxisMapping : public ControllerAxisDirectionMapping {
  public:
    // ControllerInputMapping is a virtual base, so this most derived class has to construct it
    // itself.
    FixedAxisMapping(Direction direction, float value)
        : ControllerInputMapping(PhysicalDeviceType::SDLGamepad),
          ControllerAxisDirectionMapping(PhysicalDeviceType::SDLGamepad, 0, LEFT_STICK, direction), value(value) {}

    float GetNormalizedAxisDirectionValue() override { return value; }
    // The id holds the direction but not the value, so the four mappings Push adds to a stick have
    // different ids.
    std::string GetAxisDirectionMappingId() override { return "fixed-" + std::to_string(mDirection); }
    void SaveToConfig() override {}
    void EraseFromConfig() override {}

    float value;
};

class StickTest : public qztest::ControllerTest {
  protected:
    // The value is in stick units, where 85 is a full push, and it is a magnitude: left and down
    // are given as positive numbers too.
    void Push(ControllerStick& stick, Direction direction, float value) {
        stick.AddAxisDirectionMapping(direction, std::make_shared<FixedAxisMapping>(direction, value));
    }

    // Returns ints, because a failed comparison would print int8_t values as characters.
    std::pair<int, int> Shape(ControllerStick& stick) {
        // 99 lies outside the stick's range of 85, so an axis that Process leaves unwritten shows
        // up as a failure.
        int8_t x = 99;
        int8_t y = 99;
        stick.Process(x, y);
        return { x, y };
    }
};

TEST_F(StickTest, ShapesLikeTheConsoleStick) {
    // These give the two parts of a full push of length 85 at an angle. At 10 degrees they are
    // about 83.7 to the right and 14.8 up.
    const auto cosDeg = [](double degrees) { return static_cast<float>(85.0 * std::cos(degrees * std::numbers::pi / 180.0)); };
    const auto sinDeg = [](double degrees) { return static_cast<float>(85.0 * std::sin(degrees * std::numbers::pi / 180.0)); };
    struct Case {
        const char* what;
        // Opposite directions are subtracted, so x is right minus left and y is up minus down, and
        // up is positive.
        float right, left, up, down;
        // Sensitivity and deadzone are percentages, the notch is an angle in degrees. The cases
        // agree with a snap zone of half that angle on each side: with 30, a push at 10 degrees
        // snaps and one at 20 does not.
        uint8_t sensitivity, deadzone, notch;
        // The gate is an octagon with corners such as (85, 0) and (69, 69). A full push at 10
        // degrees meets its edge at about (81.7, 14.4), which is cut to (81, 14). Snapping turns
        // that point onto the axis and keeps its length of 82.9, hence (82, 0).
        int x, y;
    };
    // A deadzone of 20 cuts off the first 17 units and stretches the rest over the full range: 51
    // gives (51 - 17) * 85 / 68 = 42.5, cut to 42. Sensitivity comes first: 85 at 50 percent is
    // 42.5, which becomes 25.5 * 1.25 = 31.875, so 31. The cases with no input and with a full
    // deadzone cover the spots where such a formula would divide by zero.
    const Case cases[] = {
        { "full right", 85, 0, 0, 0, 100, 20, 0, 85, 0 },
        { "full left", 0, 85, 0, 0, 100, 20, 0, -85, 0 },
        { "full down", 0, 0, 0, 85, 100, 20, 0, 0, -85 },
        { "at the deadzone's edge", 17, 0, 0, 0, 100, 20, 0, 0, 0 },
        { "inside the deadzone", 10, 0, 0, 0, 100, 20, 0, 0, 0 },
        { "between deadzone and rim", 51, 0, 0, 0, 100, 20, 0, 42, 0 },
        { "clamped, then shortened by the gate", 85, 0, 40, 0, 100, 20, 0, 76, 36 },
        { "opposite directions cancel", 85, 85, 0, 0, 100, 20, 0, 0, 0 },
        { "double sensitivity is clamped", 50, 0, 0, 0, 200, 20, 0, 85, 0 },
        { "no deadzone and no input", 0, 0, 0, 0, 100, 0, 0, 0, 0 },
        { "no deadzone keeps small values", 5, 0, 0, 0, 100, 0, 0, 5, 0 },
        { "full diagonal reaches the gate's corner", 85, 0, 85, 0, 100, 20, 0, 69, 69 },
        { "full push 10 degrees up snaps onto the axis", cosDeg(10), 0, sinDeg(10), 0, 100, 20, 30, 82, 0 },
        { "full push 20 degrees up is outside the snap zone", cosDeg(20), 0, sinDeg(20), 0, 100, 20, 30, 78, 28 },
        { "without a notch angle nothing snaps", cosDeg(10), 0, sinDeg(10), 0, 100, 20, 0, 81, 14 },
        { "full push 40 degrees up snaps onto the diagonal", cosDeg(40), 0, sinDeg(40), 0, 100, 20, 20, 65, 65 },
        { "down and left snapped onto the diagonal", 0, cosDeg(50), 0, sinDeg(50), 100, 20, 20, -65, -65 },
        { "full deadzone gives nothing", 85, 0, 0, 0, 100, 100, 0, 0, 0 },
        { "half sensitivity", 85, 0, 0, 0, 50, 20, 0, 31, 0 },
    };
    for (const auto& c : cases) {
        // Mappings add up on a stick, so each case needs a new one. The setters also write to the
        // configuration, which is why every case sets all three settings.
        ControllerStick stick(0, LEFT_STICK);
        stick.SetSensitivity(c.sensitivity);
        stick.SetDeadzone(c.deadzone);
        stick.SetNotchSnapAngle(c.notch);
        Push(stick, RIGHT, c.right);
        Push(stick, LEFT, c.left);
        Push(stick, UP, c.up);
        Push(stick, DOWN, c.down);
        EXPECT_EQ(Shape(stick), std::make_pair(c.x, c.y)) << c.what;
    }
}

TEST_F(StickTest, ADirectionTakesItsLargestMapping) {
    ControllerStick stick(0, LEFT_STICK);
    // A direction without mappings reads as zero.
    EXPECT_EQ(stick.GetAxisDirectionValue(RIGHT), 0.0f);
    stick.AddAxisDirectionMapping(RIGHT, std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(
                                             0, LEFT_STICK, RIGHT, SDL_CONTROLLER_AXIS_LEFTX, POSITIVE));
    auto key = std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, RIGHT, 0x20);
    stick.AddAxisDirectionMapping(RIGHT, key);
    EXPECT_EQ(stick.GetAxisDirectionValue(RIGHT), 0.0f);
    // The event goes straight to the key's mapping, not through the stick. The idle axis still
    // gives 0, so the direction reads the key's 85.
    key->ProcessKeyboardEvent(KEY_DOWN, 0x20);
    EXPECT_EQ(stick.GetAxisDirectionValue(RIGHT), 85.0f);
}

TEST_F(StickTest, SettingsAreWrittenAndLargeSavedValuesWrap) {
    // Ports and sticks count from 0 in the code, but the configuration keys count ports from 1:
    // port 1 is saved under Port2.
    ControllerStick stick(1, RIGHT_STICK);
    stick.SetDeadzone(35);
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port2.RightStick.DeadzonePercentage", 0), 35);
    EXPECT_FALSE(stick.DeadzoneIsDefault());
    stick.ResetDeadzoneToDefault();
    EXPECT_TRUE(stick.DeadzoneIsDefault());

    // Written past the setter, as a hand-edited configuration could hold it. The stick keeps the
    // percentage in 8 bits, so 300 becomes 300 - 256 = 44, while 15 below fits and stays as it is.
    CVars()->SetInteger("gSettings.Controllers.Port2.RightStick.SensitivityPercentage", 300);
    CVars()->SetInteger("gSettings.Controllers.Port2.RightStick.NotchSnapAngle", 15);
    stick.ReloadAllMappingsFromConfig();
    EXPECT_EQ(stick.GetSensitivityPercentage(), 44);
    EXPECT_EQ(stick.GetNotchSnapAngle(), 15);
    EXPECT_EQ(stick.GetDeadzonePercentage(), 20);
    // The wrapped value replaces the 300 in the configuration too, so the saved number does not
    // survive a reload.
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port2.RightStick.SensitivityPercentage", 0), 44);
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port2.RightStick.DeadzonePercentage", 0), 20)
        << "reloading writes every setting back";
}

TEST_F(StickTest, IdListsAreSavedPerDirectionAndReloadIntoTheMappingsDirection) {
    ControllerStick stick(0, LEFT_STICK);
    auto up = std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, UP, 0x11);
    stick.AddAxisDirectionMapping(UP, up);
    // A mapping's own record and the stick's list of ids are saved by separate calls. A reload
    // needs both: the list says which ids to load, the record says what each one is.
    up->SaveToConfig();
    stick.SaveAxisDirectionMappingIdsToConfig();
    EXPECT_STREQ(CVars()->GetString("gSettings.Controllers.Port1.LeftStick.UpAxisDirectionMappingIds", ""),
                 "P0-S0-D2-KB17,");
    // A direction without mappings gets no key at all, not an empty list.
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.Port1.LeftStick.DownAxisDirectionMappingIds"));

    // A list under the wrong direction still reloads into the record's own direction;
    // an empty piece and an unknown id give nothing.
    CVars()->ClearVariable("gSettings.Controllers.Port1.LeftStick.UpAxisDirectionMappingIds");
    CVars()->SetString("gSettings.Controllers.Port1.LeftStick.LeftAxisDirectionMappingIds", "P0-S0-D2-KB17,,nothing,");
    stick.ReloadAllMappingsFromConfig();
    // Found under UP because the record holds direction 2, although the id stood in the list for
    // left.
    EXPECT_NE(stick.GetAxisDirectionMappingById(UP, "P0-S0-D2-KB17"), nullptr);
    EXPECT_TRUE(stick.GetAllAxisDirectionMappingsByDirection(LEFT).empty());
}

TEST_F(StickTest, ClearingAllRemovesTheIdKeysAndResetsDeadzoneAndNotchButNotSensitivity) {
    ControllerStick stick(0, LEFT_STICK);
    stick.AddDefaultMappings(PhysicalDeviceType::Keyboard);
    stick.SetSensitivity(150);
    stick.SetDeadzone(5);
    stick.SetNotchSnapAngle(20);
    // These two checks stop the test if the default mappings were not saved. Without them, the
    // checks for missing keys below would pass with nothing having been cleared.
    ASSERT_TRUE(ConfigHas("gSettings.Controllers.Port1.LeftStick.RightAxisDirectionMappingIds"));
    ASSERT_TRUE(ConfigHas("gSettings.Controllers.AxisDirectionMappings.P0-S0-D1-KB32.KeyboardScancode"));

    stick.ClearAllMappings();
    for (const char* direction : { "Left", "Right", "Up", "Down" }) {
        EXPECT_FALSE(ConfigHas(std::string("gSettings.Controllers.Port1.LeftStick.") + direction +
                               "AxisDirectionMappingIds"))
            << direction;
    }
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.AxisDirectionMappings.P0-S0-D1-KB32.KeyboardScancode"));
    EXPECT_EQ(stick.GetDeadzonePercentage(), 20);
    EXPECT_EQ(stick.GetNotchSnapAngle(), 0);
    // Clearing keeps the 150 set above, unlike the deadzone and the notch angle, which go back to
    // 20 and 0.
    EXPECT_EQ(stick.GetSensitivityPercentage(), 150);
}

TEST_F(StickTest, ClearingAKeyboardLeavesOnlyTheOtherMappingsInTheSavedLists) {
    ControllerStick stick(0, LEFT_STICK);
    stick.AddDefaultMappings(PhysicalDeviceType::Keyboard);
    stick.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    // Both devices' mappings share one list per direction, so clearing one device has to write the
    // lists again with the ids that remain.
    stick.ClearAllMappingsForDeviceType(PhysicalDeviceType::Keyboard);
    EXPECT_STREQ(CVars()->GetString("gSettings.Controllers.Port1.LeftStick.UpAxisDirectionMappingIds", ""),
                 "P0-S0-D2-SDLA1-ADN,");
    EXPECT_FALSE(stick.HasMappingsForPhysicalDeviceType(PhysicalDeviceType::Keyboard));
    EXPECT_TRUE(stick.HasMappingsForPhysicalDeviceType(PhysicalDeviceType::SDLGamepad));
}

TEST_F(StickTest, AKeyMappedToTwoDirectionsReachesOnlyTheFirst) {
    ControllerStick stick(0, LEFT_STICK);
    auto left = std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, LEFT, 0x1E);
    auto right = std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, RIGHT, 0x1E);
    stick.AddAxisDirectionMapping(LEFT, left);
    stick.AddAxisDirectionMapping(RIGHT, right);
    EXPECT_TRUE(stick.ProcessKeyboardEvent(KEY_DOWN, 0x1E));
    // If the key reached both mappings, left and right would cancel and x would be 0.
    EXPECT_EQ(Shape(stick), std::make_pair(-85, 0));
}

TEST_F(StickTest, AnAllKeysUpReleasesEveryHeldKeyOfTheStick) {
    ControllerStick stick(0, LEFT_STICK);
    stick.AddDefaultMappings(PhysicalDeviceType::Keyboard);
    // The default keys for left, right, up and down. With all four held the directions cancel, so
    // two are released below to leave a push to the upper right.
    for (const int32_t key : { 0x1E, 0x20, 0x11, 0x1F }) {
        stick.ProcessKeyboardEvent(KEY_DOWN, key);
    }
    stick.ProcessKeyboardEvent(KEY_UP, 0x1E);
    stick.ProcessKeyboardEvent(KEY_UP, 0x1F);
    // Shows that two keys are still held before the event under test. Otherwise the final (0, 0)
    // would prove nothing.
    ASSERT_EQ(Shape(stick), std::make_pair(69, 69));
    // Key 0 is none of the held keys: the release follows from the event type alone.
    EXPECT_TRUE(stick.ProcessKeyboardEvent(ALL_KEYS_UP, 0));
    EXPECT_EQ(Shape(stick), std::make_pair(0, 0));
}

TEST_F(StickTest, ARawPressTakesTheCapturedKeyForTheDirection) {
    ControllerStick stick(2, LEFT_STICK);
    // Nothing is pressed yet, so this call adds no mapping and only starts listening. The caller
    // repeats it until it returns true.
    EXPECT_FALSE(stick.AddOrEditAxisDirectionMappingFromRawPress(DOWN, ""));
    EXPECT_TRUE(stick.ProcessKeyboardEvent(KEY_DOWN, 0x50)) << "captured while listening";
    // The second call finds the captured key, 0x50, and builds the mapping from it. The id ends in
    // KB80 because ids write the key in decimal.
    EXPECT_TRUE(stick.AddOrEditAxisDirectionMappingFromRawPress(DOWN, ""));
    EXPECT_NE(stick.GetAxisDirectionMappingById(DOWN, "P2-S0-D3-KB80"), nullptr);
    EXPECT_STREQ(CVars()->GetString("gSettings.Controllers.Port3.LeftStick.DownAxisDirectionMappingIds", ""),
                 "P2-S0-D3-KB80,");
    // Taking a raw press also marks the port as configured.
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port3.HasConfig", 0), 1);
    // No mapping uses this key, so only a stick that still listens would accept it.
    EXPECT_FALSE(stick.ProcessKeyboardEvent(KEY_DOWN, 0x51)) << "no longer listening";
}

TEST_F(StickTest, ARawPressFromAGamepadAxisReplacesTheEditedMapping) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    ControllerStick stick(0, RIGHT_STICK);
    auto old = std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, RIGHT_STICK, UP, 0x48);
    stick.AddAxisDirectionMapping(UP, old);
    // The old mapping's record has to exist in the configuration first, so that its absence at the
    // end shows that the edit erased it.
    old->SaveToConfig();
    // SDL's vertical axes are negative when pushed up, so this is a full push up. The new id marks
    // that side of the axis with ADN.
    gamepad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    // The axis is already pushed, so the first call succeeds without a round of listening. Passing
    // the old mapping's id makes the new one take its place.
    EXPECT_TRUE(stick.AddOrEditAxisDirectionMappingFromRawPress(UP, old->GetAxisDirectionMappingId()));
    EXPECT_EQ(stick.GetAllAxisDirectionMappingsByDirection(UP).size(), 1u);
    EXPECT_NE(stick.GetAxisDirectionMappingById(UP, "P0-S1-D2-SDLA3-ADN"), nullptr);
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.AxisDirectionMappings.P0-S1-D2-KB72.KeyboardScancode"));
    EXPECT_TRUE(ConfigHas("gSettings.Controllers.AxisDirectionMappings.P0-S1-D2-SDLA3-ADN.SDLControllerAxis"));
}

} // namespace

}  // namespace stick_test
