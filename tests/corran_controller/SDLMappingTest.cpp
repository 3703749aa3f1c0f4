// SDL gamepad buttons, axes and hats driving pad buttons and stick directions.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "corran/controller/physicaldevice/GlobalSDLDeviceSettings.h"

namespace sdl_mapping_test {

namespace {

using namespace Corran;

class SDLMappingTest : public qztest::ControllerTest {
  protected:
    // Starts from an empty word, so the result holds exactly the bits this one mapping sets.
    uint16_t Buttons(ControllerButtonMapping& mapping) {
        uint16_t buttons = 0;
        mapping.UpdatePad(buttons);
        return buttons;
    }

    // Changes the deck's live settings without saving them.
    void SetStickThreshold(int32_t percentage) {
        Deck()->GetGlobalSDLDeviceSettings()->SetStickAxisThresholdPercentage(percentage);
    }
};

TEST_F(SDLMappingTest, WithoutAGamepadNothingIsPressedOrPushed) {
    // One mapping of each of the four kinds, all on port 0 with no gamepad connected. Each must
    // report its resting value instead of failing.
    SDLButtonToButtonMapping button(0, 0x8000, SDL_CONTROLLER_BUTTON_A);
    SDLAxisDirectionToButtonMapping axisButton(0, 0x8000, SDL_CONTROLLER_AXIS_LEFTX, NEGATIVE);
    SDLButtonToAxisDirectionMapping buttonStick(0, LEFT_STICK, UP, SDL_CONTROLLER_BUTTON_A);
    SDLAxisDirectionToAxisDirectionMapping axisStick(0, LEFT_STICK, UP, SDL_CONTROLLER_AXIS_LEFTY, NEGATIVE);
    EXPECT_EQ(Buttons(button), 0);
    EXPECT_EQ(Buttons(axisButton), 0);
    EXPECT_EQ(buttonStick.GetNormalizedAxisDirectionValue(), 0.0f);
    EXPECT_EQ(axisStick.GetNormalizedAxisDirectionValue(), 0.0f);
}

TEST_F(SDLMappingTest, AButtonHeldOnAnyGamepadOfThePortPressesTheBitOnlyThere) {
    qztest::VirtualGamepad first;
    qztest::VirtualGamepad second;
    RefreshGamepads();
    SDLButtonToButtonMapping port0(0, 0x4000, SDL_CONTROLLER_BUTTON_B);
    // The same button and bit as the mapping above, but on port 1, which ignores both gamepads
    // after the refresh.
    SDLButtonToButtonMapping port1(1, 0x4000, SDL_CONTROLLER_BUTTON_B);
    SDLButtonToAxisDirectionMapping stick(0, RIGHT_STICK, LEFT, SDL_CONTROLLER_BUTTON_B);

    EXPECT_EQ(Buttons(port0), 0);
    // Pressed on the second gamepad, so a mapping that looked only at the first would miss it.
    second.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_EQ(Buttons(port0), 0x4000);
    // A held button counts as a full push of the stick, which is 85 on this scale.
    EXPECT_EQ(stick.GetNormalizedAxisDirectionValue(), 85.0f);
    EXPECT_EQ(Buttons(port1), 0);

    // The lowest bit stands for a button set by another mapping. Mappings add their bit with an
    // OR, giving 0x4001, so several can write to the same word.
    uint16_t word = 0x0001;
    port0.UpdatePad(word);
    EXPECT_EQ(word, 0x4001);
    second.SetButton(SDL_CONTROLLER_BUTTON_B, false);
    // The button is up, yet the bit stays in the word. A caller therefore has to start each update
    // from a cleared word, as Buttons does.
    port0.UpdatePad(word);
    EXPECT_EQ(word, 0x4001) << "a mapping never clears bits";
    EXPECT_EQ(stick.GetNormalizedAxisDirectionValue(), 0.0f);
}

TEST_F(SDLMappingTest, ADpadOnAHatReachesTheDpadButtons) {
    qztest::VirtualGamepad pad({ .name = "Hat Pad", .plainJoystick = true });
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_JoystickFromInstanceID(pad.InstanceId())), guid, sizeof(guid));
    // In the mapping string, h0.1, h0.2, h0.4 and h0.8 are the up, right, down and left bits of
    // hat 0. Through it SDL reports the hat as ordinary D-pad buttons, so the mappings need no
    // code for hats.
    ASSERT_EQ(SDL_GameControllerAddMapping((std::string(guid) + ",Hat Pad,a:b0,dpup:h0.1,dpright:h0.2,dpdown:h0.4,"
                                                                "dpleft:h0.8,leftx:a0,lefty:a1")
                                               .c_str()),
              1);
    RefreshGamepads();
    SDLButtonToButtonMapping up(0, 0x0800, SDL_CONTROLLER_BUTTON_DPAD_UP);
    SDLButtonToButtonMapping left(0, 0x0200, SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    SDLButtonToAxisDirectionMapping stickLeft(0, LEFT_STICK, LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT);

    // A diagonal is two bits at once, 0x8 | 0x1, so both the left and the up button must be held.
    pad.SetHat(SDL_HAT_LEFTUP);
    EXPECT_EQ(Buttons(up), 0x0800);
    EXPECT_EQ(Buttons(left), 0x0200);
    EXPECT_EQ(stickLeft.GetNormalizedAxisDirectionValue(), 85.0f);
    // A hat has a single position, so moving it to the right releases left and up together.
    pad.SetHat(SDL_HAT_RIGHT);
    EXPECT_EQ(Buttons(up), 0);
    EXPECT_EQ(Buttons(left), 0);
}

TEST_F(SDLMappingTest, AxisButtonsFireStrictlyBeyondTheThreshold) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    SDLAxisDirectionToButtonMapping negative(0, 0x0002, SDL_CONTROLLER_AXIS_LEFTX, NEGATIVE);
    SDLAxisDirectionToButtonMapping positive(0, 0x0001, SDL_CONTROLLER_AXIS_LEFTX, POSITIVE);
    struct Case {
        int32_t percentage;
        int16_t value;
        uint16_t negativeBits;
        uint16_t positiveBits;
    };
    // The limit is the percentage of 32767 and must be exceeded. 50 percent is 16383.5, so 16383
    // is not enough and 16384 is. 100 percent is 32767, which no positive value can exceed, while
    // -32768 still does. At 0 percent a value of 1 fires and the centre does not.
    const Case cases[] = {
        { 50, -16384, 0x0002, 0 },  { 50, -16383, 0, 0 }, { 50, 16384, 0, 0x0001 }, { 50, 16383, 0, 0 },
        { 25, -8192, 0x0002, 0 },   { 25, -8191, 0, 0 },  { 100, 32767, 0, 0 },     { 100, -32767, 0, 0 },
        { 100, -32768, 0x0002, 0 }, { 0, 1, 0, 0x0001 },  { 0, 0, 0, 0 },
    };
    for (const auto& c : cases) {
        // Changed after the mappings were created, which shows that they look the threshold up at
        // each update and keep no copy.
        SetStickThreshold(c.percentage);
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.value);
        EXPECT_EQ(Buttons(negative), c.negativeBits) << c.percentage << "% at " << c.value;
        EXPECT_EQ(Buttons(positive), c.positiveBits) << c.percentage << "% at " << c.value;
    }
}

TEST_F(SDLMappingTest, TriggersUseTheTriggerThreshold) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    SDLAxisDirectionToButtonMapping trigger(0, 0x2000, SDL_CONTROLLER_AXIS_TRIGGERLEFT, POSITIVE);
    Deck()->GetGlobalSDLDeviceSettings()->SetTriggerAxisThresholdPercentage(80);
    // Far below the trigger's own threshold. If the stick value were used by mistake, the limit
    // would be 3276.7 and the first check would already see a press.
    SetStickThreshold(10);
    // The threshold is 0.8 * 32767 = 26213.6.
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 26000);
    // SDL converts trigger positions on the way, so the value it reports may differ slightly from
    // the one set. The assertion makes sure it really is on the intended side of the limit.
    ASSERT_LT(SDL_GameControllerGetAxis(pad.Handle(), SDL_CONTROLLER_AXIS_TRIGGERLEFT), 26213);
    EXPECT_EQ(Buttons(trigger), 0);
    pad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 26500);
    ASSERT_GT(SDL_GameControllerGetAxis(pad.Handle(), SDL_CONTROLLER_AXIS_TRIGGERLEFT), 26214);
    EXPECT_EQ(Buttons(trigger), 0x2000);
}

TEST_F(SDLMappingTest, AnAxisPushedOnEitherGamepadPressesTheButton) {
    qztest::VirtualGamepad first;
    qztest::VirtualGamepad second;
    RefreshGamepads();
    SDLAxisDirectionToButtonMapping mapping(0, 0x0008, SDL_CONTROLLER_AXIS_RIGHTY, NEGATIVE);
    // Pushed fully the other way, which must neither cancel the second gamepad's push nor end the
    // search at the first gamepad.
    first.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, 32767);
    second.SetAxis(SDL_CONTROLLER_AXIS_RIGHTY, -32768);
    EXPECT_EQ(Buttons(mapping), 0x0008);
}

TEST_F(SDLMappingTest, AxisToStickScalesTheDeflectionInItsDirection) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    SDLAxisDirectionToAxisDirectionMapping positive(0, LEFT_STICK, RIGHT, SDL_CONTROLLER_AXIS_LEFTX, POSITIVE);
    SDLAxisDirectionToAxisDirectionMapping negative(0, LEFT_STICK, LEFT, SDL_CONTROLLER_AXIS_LEFTX, NEGATIVE);
    struct Case {
        int16_t value;
        float positive;
        float negative;
    };
    // The result is the deflection * 85 / 32767 and is zero for the opposite direction. -100 gives
    // about 0.26 and 16384 about 42.5.
    const Case cases[] = {
        { 0, 0.0f, 0.0f },
        { 32767, 85.0f, 0.0f },
        { -100, 0.0f, 100 * 85.0f / 32767.0f },
        { 16384, 16384 * 85.0f / 32767.0f, 0.0f },
        { -32768, 0.0f, 32768 * 85.0f / 32767.0f },
    };
    for (const auto& c : cases) {
        pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.value);
        EXPECT_FLOAT_EQ(positive.GetNormalizedAxisDirectionValue(), c.positive) << c.value;
        EXPECT_FLOAT_EQ(negative.GetNormalizedAxisDirectionValue(), c.negative) << c.value;
    }
    // The loop ends on -32768, which is one step longer than the positive side and gives about
    // 85.003. The value is not clamped, so code that uses it must cope with slightly more than 85.
    EXPECT_GT(negative.GetNormalizedAxisDirectionValue(), 85.0f);
}

TEST_F(SDLMappingTest, AxisToStickTakesTheLargestOverTheGamepads) {
    qztest::VirtualGamepad first;
    qztest::VirtualGamepad second;
    RefreshGamepads();
    SDLAxisDirectionToAxisDirectionMapping up(0, LEFT_STICK, UP, SDL_CONTROLLER_AXIS_LEFTY, NEGATIVE);
    first.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -10000);
    second.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -20000);
    // The larger push wins and the two are not added up: -20000 gives about 51.9, where a sum of
    // 30000 would give 77.8.
    EXPECT_FLOAT_EQ(up.GetNormalizedAxisDirectionValue(), 20000 * 85.0f / 32767.0f);
    // The second gamepad now points the other way and counts as zero, so the first one's -10000
    // decides the result.
    second.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
    EXPECT_FLOAT_EQ(up.GetNormalizedAxisDirectionValue(), 10000 * 85.0f / 32767.0f);
}

TEST_F(SDLMappingTest, WhileTheGuiTakesTheGamepadNothingIsReported) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    pad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDLButtonToButtonMapping button(0, 0x8000, SDL_CONTROLLER_BUTTON_A);
    SDLAxisDirectionToButtonMapping axisButton(0, 0x0001, SDL_CONTROLLER_AXIS_LEFTX, POSITIVE);
    SDLButtonToAxisDirectionMapping buttonStick(0, LEFT_STICK, UP, SDL_CONTROLLER_BUTTON_A);
    SDLAxisDirectionToAxisDirectionMapping axisStick(0, LEFT_STICK, RIGHT, SDL_CONTROLLER_AXIS_LEFTX, POSITIVE);
    // Proves that the input arrives before anything blocks it, so the zeros below mean something.
    ASSERT_EQ(Buttons(button), 0x8000);

    // The menu being visible is one condition and the navigation setting the other. Together they
    // hand the gamepad to the GUI, and all four kinds of mapping go quiet.
    mGui->menuVisible = true;
    CVars()->SetInteger("gSettings.ControlNav", 1);
    EXPECT_EQ(Buttons(button), 0);
    EXPECT_EQ(Buttons(axisButton), 0);
    EXPECT_EQ(buttonStick.GetNormalizedAxisDirectionValue(), 0.0f);
    EXPECT_EQ(axisStick.GetNormalizedAxisDirectionValue(), 0.0f);

    // The menu is still visible, but with navigation off the held button reaches the game again.
    CVars()->SetInteger("gSettings.ControlNav", 0);
    EXPECT_EQ(Buttons(button), 0x8000);
    // A block placed on the deck silences the mappings too, even though the menu no longer takes
    // the gamepad.
    Deck()->BlockGameInput(95237930);
    EXPECT_EQ(Buttons(axisButton), 0);
}

TEST(SDLMappingNames, ButtonsHaveTheirGenericNames) {
    // Names depend on the button number alone, so no gamepad is connected. Numbers without a name
    // of their own, such as 20 and -1, become a B followed by the number.
    const std::pair<int32_t, std::string> cases[] = {
        { 0, "A" },
        { 1, "B" },
        { 2, "X" },
        { 3, "Y" },
        { 4, "View" },
        { 5, "Xbox" },
        { 6, "\xEF\x83\x89" },
        { 7, "LS" },
        { 8, "RS" },
        { 9, "LB" },
        { 10, "RB" },
        { 11, "D-Pad \xEF\x81\xA2" },
        { 12, "D-Pad \xEF\x81\xA3" },
        { 13, "D-Pad \xEF\x81\xA0" },
        { 14, "D-Pad \xEF\x81\xA1" },
        { 15, "Share" },
        { 16, "P1" },
        { 19, "P4" },
        { 20, "B20" },
        { -1, "B-1" },
    };
    for (const auto& [button, name] : cases) {
        EXPECT_EQ(SDLButtonToButtonMapping(0, 1, button).GetPhysicalInputName(), name) << button;
    }
}

TEST(SDLMappingNames, AxisDirectionsHaveTheirGenericNames) {
    struct Case {
        int32_t axis;
        AxisDirection direction;
        std::string name;
    };
    // The sticks and the unknown axes show the direction as a symbol after the name. The triggers
    // leave it out, so axis 5 reads RT even for the negative direction.
    const Case cases[] = {
        { 0, NEGATIVE, "Left Stick \xEF\x81\xA0" },
        { 0, POSITIVE, "Left Stick \xEF\x81\xA1" },
        { 1, NEGATIVE, "Left Stick \xEF\x81\xA2" },
        { 1, POSITIVE, "Left Stick \xEF\x81\xA3" },
        { 2, NEGATIVE, "Right Stick \xEF\x81\xA0" },
        { 3, POSITIVE, "Right Stick \xEF\x81\xA3" },
        { 4, POSITIVE, "LT" },
        { 5, NEGATIVE, "RT" },
        { 7, NEGATIVE, "Axis 7 \xEF\x81\xA8" },
        { 6, POSITIVE, "Axis 6 \xEF\x81\xA7" },
    };
    for (const auto& c : cases) {
        // The stick and direction being driven are the same in all cases. The name has to follow
        // the physical axis and its direction, not the target.
        EXPECT_EQ(SDLAxisDirectionToAxisDirectionMapping(0, LEFT_STICK, UP, c.axis, c.direction).GetPhysicalInputName(),
                  c.name)
            << c.axis;
    }
}

TEST(SDLMappingNames, StickAndTriggerAxes) {
    // Axes 0 to 3 belong to sticks, 4 and 5 to triggers, and 6 to neither, so the two answers are
    // not simply opposites. The threshold tests above depend on this split.
    for (int32_t axis = 0; axis < 7; axis++) {
        SDLAxisDirectionToButtonMapping mapping(0, 1, axis, POSITIVE);
        EXPECT_EQ(mapping.AxisIsStick(), axis <= 3) << axis;
        EXPECT_EQ(mapping.AxisIsTrigger(), axis == 4 || axis == 5) << axis;
    }
}

} // namespace

}  // namespace sdl_mapping_test
