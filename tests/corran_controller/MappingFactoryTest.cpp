// The button, stick-direction and rumble mapping factories: from saved records, from
// the default tables and from raw presses.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "libquillon/qln/ConsoleButtons.h"
#include "libquillon/qln/ControlDeck.h"

#include <map>
#include <variant>

namespace mapping_factory_test {

namespace {

using namespace Corran;

using Field = std::variant<int32_t, const char*>;
using Fields = std::map<std::string, Field>;

// Feeds the mapping factories hand-written records and simulated input, then judges most results
// by the mapping's id, because the id spells out port, target and source: P1-B16-SDLB3 is port 1,
// bitmask 16, SDL button 3. The record tests write console variables with WriteRecord, call a
// FromConfig factory, and ask RecordRemains whether the factory erased what it refused. The
// gamepad tests attach virtual gamepads, refresh the gamepad list, set inputs and then call a
// FromSDLInput factory, in that order.
class MappingFactoryTest : public qztest::ControllerTest {
  protected:
    // Writes a record "<group><id>.<key>" from the fields.
    void WriteRecord(const std::string& name, const Fields& fields) {
        for (const auto& [key, value] : fields) {
            const std::string full = name + "." + key;
            // The alternative held by the variant picks the setter: 45 becomes an integer
            // variable, while a quoted text such as a class name becomes a string variable.
            if (const auto* integer = std::get_if<int32_t>(&value)) {
                CVars()->SetInteger(full.c_str(), *integer);
            } else {
                CVars()->SetString(full.c_str(), std::get<const char*>(value));
            }
        }
    }

    // Whether any field of the record is still in the store.
    bool RecordRemains(const std::string& name, const Fields& fields) {
        // One surviving field is enough to answer true, so a record counts as dropped only once
        // all the fields the case wrote are gone. A record erased halfway therefore fails a case
        // that expects it dropped.
        for (const auto& [key, value] : fields) {
            if (CVars()->Get((name + "." + key).c_str()) != nullptr) {
                return true;
            }
        }
        return false;
    }
};

// A saved record and the outcome expected of it, shared by the button and stick tests. The rumble
// test has its own struct, since rumble ids tell less.
struct RecordCase {
    const char* what;
    Fields fields;
    // The id of the mapping made; empty when none.
    std::string id;
    // Kept apart from id because an empty id does not settle it: a record with bad values is
    // erased, whereas one whose class the factory does not know yields no mapping either but stays
    // in the store.
    bool dropped;
};

// The bitmask is judged before the class: "Nonsense" with bitmask 0 is dropped, although an
// unknown class with bitmask 1 is kept. Class names are matched by case, so
// "keyboardKeyToButtonMapping" with a small k counts as unknown.
TEST_F(MappingFactoryTest, ButtonRecords) {
    // Absent fields do not all act alike. A missing scancode reads as 0, which is a valid key and
    // gives KB0, while a missing SDL button reads as -1 and a missing wheel direction is refused,
    // so those two records are dropped.
    const RecordCase cases[] = {
        { "bitmask 0 is dropped whatever the class", { { "ButtonMappingClass", "Nonsense" }, { "Bitmask", 0 } }, "",
          true },
        { "no bitmask at all", { { "ButtonMappingClass", "KeyboardKeyToButtonMapping" }, { "KeyboardScancode", 45 } },
          "", true },
        { "a key without a scancode is scancode 0",
          { { "ButtonMappingClass", "KeyboardKeyToButtonMapping" }, { "Bitmask", 32768 } }, "P1-B32768-KB0", false },
        { "the record's bitmask, the caller's port",
          { { "ButtonMappingClass", "SDLButtonToButtonMapping" }, { "Bitmask", 16 }, { "SDLControllerButton", 3 } },
          "P1-B16-SDLB3", false },
        { "an SDL button -1", { { "ButtonMappingClass", "SDLButtonToButtonMapping" }, { "Bitmask", 16 } }, "", true },
        { "an axis half of 0",
          { { "ButtonMappingClass", "SDLAxisDirectionToButtonMapping" },
            { "Bitmask", 16 },
            { "SDLControllerAxis", 2 },
            { "AxisDirection", 0 } },
          "", true },
        { "an axis half of -1",
          { { "ButtonMappingClass", "SDLAxisDirectionToButtonMapping" },
            { "Bitmask", 16 },
            { "SDLControllerAxis", 2 },
            { "AxisDirection", -1 } },
          "P1-B16-SDLA2-ADN", false },
        { "a mouse button",
          { { "ButtonMappingClass", "MouseButtonToButtonMapping" }, { "Bitmask", 1 }, { "MouseButton", 2 } },
          "P1-B1-MOUSE2", false },
        { "a wheel direction",
          { { "ButtonMappingClass", "MouseWheelToButtonMapping" }, { "Bitmask", 1 }, { "WheelDirection", 3 } },
          "P1-B1-WHEEL3", false },
        { "a wheel without a direction would hold its button: dropped",
          { { "ButtonMappingClass", "MouseWheelToButtonMapping" }, { "Bitmask", 1 } }, "", true },
        { "a wheel direction outside the four motions",
          { { "ButtonMappingClass", "MouseWheelToButtonMapping" }, { "Bitmask", 1 }, { "WheelDirection", 5 } }, "",
          true },
        { "an unknown class is kept", { { "ButtonMappingClass", "keyboardKeyToButtonMapping" }, { "Bitmask", 1 } }, "",
          false },
        { "no class is kept", { { "Bitmask", 1 }, { "KeyboardScancode", 4 } }, "", false },
    };
    int index = 0;
    for (const auto& c : cases) {
        // A fresh id per case keeps the fields of one record out of the next, as nothing clears
        // the store between cases. The id merely names the record: "button3" yields a mapping
        // whose own id is P1-B16-SDLB3.
        const std::string id = "button" + std::to_string(index++);
        const std::string name = "gSettings.Controllers.ButtonMappings." + id;
        WriteRecord(name, c.fields);
        const auto mapping = CreateButtonMappingFromConfig(1, id);
        // A null mapping is turned into an empty string, so that one comparison covers both the
        // cases that make a mapping and those that make none.
        EXPECT_EQ(mapping != nullptr ? mapping->GetButtonMappingId() : "", c.id) << c.what;
        EXPECT_EQ(RecordRemains(name, c.fields), !c.dropped) << c.what;
    }
}

// Here the class is judged before the direction, the reverse of the button records: an unknown
// class without a direction is kept, while a known class without one is dropped.
TEST_F(MappingFactoryTest, StickDirectionRecords) {
    // Directions run from 0 to 3 as left, right, up, down, so 4 is the first value out of range.
    // The record with Stick 1 still gives S0, because the stick comes from the caller's LEFT_STICK
    // and not from the saved field.
    const RecordCase cases[] = {
        { "a listed class without a direction is dropped",
          { { "AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping" }, { "KeyboardScancode", 17 } }, "",
          true },
        { "direction 4 is dropped",
          { { "AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping" }, { "Direction", 4 } }, "", true },
        { "the caller's stick, the record's direction",
          { { "AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping" },
            { "Stick", 1 },
            { "Direction", 2 },
            { "KeyboardScancode", 17 } },
          "P0-S0-D2-KB17", false },
        { "an SDL axis half",
          { { "AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping" },
            { "Direction", 1 },
            { "SDLControllerAxis", 0 },
            { "AxisDirection", 1 } },
          "P0-S0-D1-SDLA0-ADP", false },
        { "an SDL axis without a half",
          { { "AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping" },
            { "Direction", 1 },
            { "SDLControllerAxis", 0 } },
          "", true },
        { "an SDL button -1",
          { { "AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping" }, { "Direction", 0 } }, "", true },
        { "an SDL button",
          { { "AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping" },
            { "Direction", 0 },
            { "SDLControllerButton", 13 } },
          "P0-S0-D0-SDLB13", false },
        { "a mouse button",
          { { "AxisDirectionMappingClass", "MouseButtonToAxisDirectionMapping" },
            { "Direction", 3 },
            { "MouseButton", 4 } },
          "P0-S0-D3-MOUSE4", false },
        { "a wheel without a wheel direction",
          { { "AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping" }, { "Direction", 2 } }, "", true },
        { "a wheel direction",
          { { "AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping" },
            { "Direction", 2 },
            { "WheelDirection", 4 } },
          "P0-S0-D2-WHEEL4", false },
        { "an unknown class without a direction is kept", { { "AxisDirectionMappingClass", "Other" } }, "", false },
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string id = "stick" + std::to_string(index++);
        const std::string name = "gSettings.Controllers.AxisDirectionMappings." + id;
        WriteRecord(name, c.fields);
        const auto mapping = CreateAxisDirectionMappingFromConfig(0, LEFT_STICK, id);
        EXPECT_EQ(mapping != nullptr ? mapping->GetAxisDirectionMappingId() : "", c.id) << c.what;
        EXPECT_EQ(RecordRemains(name, c.fields), !c.dropped) << c.what;
    }
}

TEST_F(MappingFactoryTest, RumbleRecords) {
    // Tells whether a mapping was made with a flag instead of an id: a rumble id holds nothing but
    // the port, so it could not tell one case from another.
    struct Case {
        const char* what;
        Fields fields;
        bool made;
        bool dropped;
    };
    // Intensities are percentages. 0 is accepted and 101 refused, and leaving them out is treated
    // like a bad value rather than as a request for the default. Valid intensities do not help an
    // unknown class, which still gives no mapping but keeps its record.
    const Case cases[] = {
        { "101 percent",
          { { "RumbleMappingClass", "SDLRumbleMapping" },
            { "LowFrequencyIntensity", 101 },
            { "HighFrequencyIntensity", 50 } },
          false, true },
        { "no intensities", { { "RumbleMappingClass", "SDLRumbleMapping" } }, false, true },
        { "both 0",
          { { "RumbleMappingClass", "SDLRumbleMapping" },
            { "LowFrequencyIntensity", 0 },
            { "HighFrequencyIntensity", 0 } },
          true, false },
        { "an unknown class with valid intensities",
          { { "RumbleMappingClass", "HapticMapping" },
            { "LowFrequencyIntensity", 10 },
            { "HighFrequencyIntensity", 10 } },
          false, false },
    };
    int index = 0;
    for (const auto& c : cases) {
        const std::string id = "rumble" + std::to_string(index++);
        const std::string name = "gSettings.Controllers.RumbleMappings." + id;
        WriteRecord(name, c.fields);
        const auto mapping = CreateRumbleMappingFromConfig(3, id);
        EXPECT_EQ(mapping != nullptr, c.made) << c.what;
        EXPECT_EQ(RecordRemains(name, c.fields), !c.dropped) << c.what;
        // Just the "both 0" case gets here, which is why the expected intensity is a fixed 0.
        // Another case that makes a mapping would need its own expected intensity.
        if (mapping != nullptr) {
            EXPECT_EQ(mapping->GetRumbleMappingId(), "P3");
            EXPECT_EQ(mapping->GetLowFrequencyIntensityPercentage(), 0);
        }
    }
}

// The device type does not change the result: even Keyboard and Mouse yield an SDLRumbleMapping
// for the port passed in. Half strength is checked through the mapping's own idea of its default.
TEST_F(MappingFactoryTest, TheRumbleDefaultIsOneSDLMappingAtHalfStrengthWhateverTheType) {
    for (const auto type : { PhysicalDeviceType::Keyboard, PhysicalDeviceType::Mouse, PhysicalDeviceType::SDLGamepad }) {
        const auto defaults = CreateDefaultSDLRumbleMappings(type, 2);
        // Stops the test before defaults[0] is read from an empty list.
        ASSERT_EQ(defaults.size(), 1u);
        EXPECT_NE(std::dynamic_pointer_cast<SDLRumbleMapping>(defaults[0]), nullptr);
        EXPECT_EQ(defaults[0]->GetRumbleMappingId(), "P2");
        EXPECT_TRUE(defaults[0]->LowFrequencyIntensityIsDefault());
        EXPECT_TRUE(defaults[0]->HighFrequencyIntensityIsDefault());
    }
}

TEST_F(MappingFactoryTest, TheFrameworkDefaultsGiveSticksButNoButtons) {
    EXPECT_TRUE(CreateDefaultKeyboardButtonMappings(0, QLN::A).empty());
    EXPECT_TRUE(CreateDefaultSDLButtonMappings(0, QLN::A).empty());
    const auto keys = CreateDefaultKeyboardAxisDirectionMappings(0, LEFT_STICK);
    // The entries are pairs of direction and mapping, read by position below, so both the number
    // of entries and their order matter. Index 2 is UP with scancode 17.
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[2].first, UP);
    EXPECT_EQ(keys[2].second->GetAxisDirectionMappingId(), "P0-S0-D2-KB17");
    EXPECT_TRUE(CreateDefaultKeyboardAxisDirectionMappings(0, RIGHT_STICK).empty());
    const auto axes = CreateDefaultSDLAxisDirectionMappings(1, RIGHT_STICK);
    ASSERT_EQ(axes.size(), 4u);
    // P1-S1-D3-SDLA3-ADP shows the vertical axis convention of SDL: pushing a stick down gives
    // positive values, so DOWN on the right stick is the positive half of axis 3.
    EXPECT_EQ(axes[3].second->GetAxisDirectionMappingId(), "P1-S1-D3-SDLA3-ADP");
}

// A plain TEST, so the fixture and the deck the other tests reach through Deck() are not set up.
// The table factories must answer with an empty list and the raw press factory with null instead
// of using a deck that is not there.
TEST(MappingFactories, WithoutADeckThereAreNoDefaults) {
    qztest::ContextScope bare;
    EXPECT_TRUE(CreateDefaultKeyboardAxisDirectionMappings(0, LEFT_STICK).empty());
    EXPECT_TRUE(CreateDefaultSDLButtonMappings(0, QLN::A).empty());
    EXPECT_EQ(CreateButtonMappingFromSDLInput(0, QLN::A), nullptr);
}

class ConsoleDefaultsTest : public qztest::ControllerTest {
  protected:
    // Hands the fixture a QLN::ControlDeck. With it A has a default button and a default key,
    // whereas the same calls on the plain fixture return empty lists.
    ConsoleDefaultsTest() : qztest::ControllerTest(std::make_shared<QLN::ControlDeck>()) {}
};

// P0-B16-SDLA5-ADP is the positive half of SDL axis 5, the right trigger, bound to R's bitmask 16.
// A list of one entry also shows that R gets no second binding to a gamepad button.
TEST_F(ConsoleDefaultsTest, ButtonRIsASingleTriggerAxisAndAIsAButtonAndAKey) {
    const auto r = CreateDefaultSDLButtonMappings(0, QLN::R);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0]->GetButtonMappingId(), "P0-B16-SDLA5-ADP");
    const auto a = CreateDefaultSDLButtonMappings(0, QLN::A);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0]->GetButtonMappingId(), "P0-B32768-SDLB0");
    // Asked for port 2 to show that the port in the id comes from the argument, not from the
    // table.
    const auto keys = CreateDefaultKeyboardButtonMappings(2, QLN::CUp);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0]->GetButtonMappingId(), "P2-B8-KB328");
}

TEST_F(MappingFactoryTest, AFullyPressedLeftTriggerGivesItsPositiveHalf) {
    qztest::VirtualGamepad gamepad;
    // The gamepad must be attached before this call, as the refresh is what lets the factories see
    // it.
    RefreshGamepads();
    EXPECT_EQ(CreateButtonMappingFromSDLInput(0, QLN::Z), nullptr) << "nothing held";
    // A trigger is an axis to SDL, so the result names axis 4 and a half rather than a button.
    gamepad.SetTrigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    const auto mapping = CreateButtonMappingFromSDLInput(0, QLN::Z);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetButtonMappingId(), "P0-B8192-SDLA4-ADP");
}

TEST_F(MappingFactoryTest, AnAxisCountsOnlyBeyondSeventyPercent) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    struct Case {
        int16_t value;
        std::string id;
    };
    // Seventy percent of 32767 is 22936.9, so 22936 falls short and 22937 is the first whole value
    // beyond it. The negative side uses the same limit: measured against 32768 it would be
    // 22937.6, and -22937 would not count.
    const Case cases[] = {
        { 22936, "" },
        { 22937, "P0-S0-D1-SDLA0-ADP" },
        { -22936, "" },
        { -22937, "P0-S0-D1-SDLA0-ADN" },
    };
    for (const auto& c : cases) {
        gamepad.SetAxis(SDL_CONTROLLER_AXIS_LEFTX, c.value);
        // RIGHT is the direction to be bound, not the one to be pushed. Moving the axis the
        // negative way still gives D1, with the negative half as its source.
        const auto mapping = CreateAxisDirectionMappingFromSDLInput(0, LEFT_STICK, RIGHT);
        EXPECT_EQ(mapping != nullptr ? mapping->GetAxisDirectionMappingId() : "", c.id) << c.value;
    }
}

TEST_F(MappingFactoryTest, AButtonComesBeforeAnAxisOfTheSameGamepad) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    // The axis is moved first and the higher button, 13, is pressed before Y, which is 3. The
    // expected SDLB3 therefore cannot come from the order of the presses.
    gamepad.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, -32768);
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_Y, true);
    const auto mapping = CreateAxisDirectionMappingFromSDLInput(0, LEFT_STICK, UP);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetAxisDirectionMappingId(), "P0-S0-D2-SDLB3") << "the lowest button number";
}

TEST_F(MappingFactoryTest, AButtonOnTheNextGamepadReplacesAnAxisAndTheWalkStopsThere) {
    qztest::VirtualGamepad pads[3];
    RefreshGamepads();
    // The order in which the factory visits them.
    std::vector<SDL_JoystickID> order;
    // The visiting order need not match the order in which the pads were made, so it is read from
    // the same per-port list and the pads are then addressed by visit.
    for (const auto& [instanceId, handle] :
         Deck()->GetConnectedPhysicalDeviceManager()->GetConnectedSDLGamepadsForPort(0)) {
        order.push_back(instanceId);
    }
    ASSERT_EQ(order.size(), 3u);
    // Turns a visit number into the pad with that instance id. It returns a reference, since the
    // inputs have to be set on the attached pad itself.
    const auto pad = [&](size_t visit) -> qztest::VirtualGamepad& {
        for (auto& p : pads) {
            if (p.InstanceId() == order[visit]) {
                return p;
            }
        }
        return pads[0];
    };
    pad(0).SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    pad(2).SetButton(SDL_CONTROLLER_BUTTON_A, true);
    // The first pad has just an axis and the second nothing, so the axis result stands and the
    // search ends. Had the third pad been read, its held A would have given SDLB0.
    auto mapping = CreateButtonMappingFromSDLInput(0, QLN::A);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetButtonMappingId(), "P0-B32768-SDLA2-ADP") << "the third gamepad is never looked at";

    // Both earlier inputs are still held. SDLB1 shows that a button on the second pad beats the
    // axis of the first, and that the A on the third pad still plays no part.
    pad(1).SetButton(SDL_CONTROLLER_BUTTON_B, true);
    mapping = CreateButtonMappingFromSDLInput(0, QLN::A);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetButtonMappingId(), "P0-B32768-SDLB1");
}

TEST_F(MappingFactoryTest, GamepadsIgnoredByThePortAreNotLookedAt) {
    qztest::VirtualGamepad gamepad;
    RefreshGamepads();
    gamepad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(CreateButtonMappingFromSDLInput(1, QLN::A), nullptr);
    // Asks port 0 about the same press, which proves that the null for port 1 comes from the port
    // and not from an input that never arrived.
    EXPECT_NE(CreateButtonMappingFromSDLInput(0, QLN::A), nullptr);
}

TEST_F(MappingFactoryTest, ARumbleRawPressNeedsAGamepadThatCanRumble) {
    qztest::VirtualGamepad::Options options;
    options.rumble = false;
    {
        // The inner block ends this gamepad's life before the rumbling one is made, so the two are
        // never alive together.
        qztest::VirtualGamepad silent(options);
        RefreshGamepads();
        for (const auto button : { SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_START }) {
            silent.SetButton(button, true);
        }
        EXPECT_EQ(CreateRumbleMappingFromSDLInput(0), nullptr);
    }
    qztest::VirtualGamepad rumbling;
    RefreshGamepads();
    EXPECT_EQ(CreateRumbleMappingFromSDLInput(0), nullptr) << "nothing held";
    // An axis serves as a press just like a button. Which input was used leaves no trace, as the
    // id is the bare port and the intensity starts at 50 percent.
    rumbling.SetAxis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    const auto mapping = CreateRumbleMappingFromSDLInput(0);
    ASSERT_NE(mapping, nullptr);
    EXPECT_EQ(mapping->GetRumbleMappingId(), "P0");
    EXPECT_EQ(mapping->GetHighFrequencyIntensityPercentage(), 50);
}

TEST_F(MappingFactoryTest, TheWheelGivesItsSidewaysMotionFirst) {
    const auto wheel = WheelHandler::GetInstance();
    // The handler is a shared instance and may hold motion from earlier use, so it is first
    // brought to rest. Update has to follow each change to the window's wheel, or the factories
    // would still see the old motion.
    mWindow->wheel = { 0.0f, 0.0f };
    wheel->Update();
    EXPECT_EQ(CreateButtonMappingFromMouseWheelInput(0, QLN::A), nullptr);
    // Sideways wins even when it is the smaller motion: 1.0 across and 2.0 up give WHEEL2, right,
    // and not WHEEL3, up.
    mWindow->wheel = { 1.0f, 2.0f };
    wheel->Update();
    EXPECT_EQ(CreateButtonMappingFromMouseWheelInput(0, QLN::A)->GetButtonMappingId(), "P0-B32768-WHEEL2");
    mWindow->wheel = { 0.0f, -1.0f };
    wheel->Update();
    EXPECT_EQ(CreateAxisDirectionMappingFromMouseWheelInput(0, RIGHT_STICK, DOWN)->GetAxisDirectionMappingId(),
              "P0-S1-D3-WHEEL4");
}

} // namespace

}  // namespace mapping_factory_test
