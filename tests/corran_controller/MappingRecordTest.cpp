// The mapping classes' identity: ids, device and mapping types, names and the records
// they save to and erase from the console variables.
#include "ColorEquality.h"
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include <functional>
#include <map>
#include <optional>
#include <variant>

namespace mapping_record_test {

namespace {

using namespace Corran;

using FieldValue = std::variant<int32_t, float, std::string, ColorRGB>;

// Pairs a record key with the value a mapping should save under it. AllMappings lists such fields
// for one mapping of each class, the tests save those mappings, and Read looks the values up again
// under group, id and key. The class name is itself one of the fields, because the factories use
// it to decide what to build.
struct Field {
    std::string key;
    // The type of the literal decides which kind of variable is expected. Writing 1 where the
    // mapping saves a float would pick int32_t, and Read would then report the field as absent.
    FieldValue value;
};

// One mapping seen through the operations its family shares.
struct MappingCase {
    std::string className;
    // Held through the common base, which is enough for the device type and name. The calls that
    // differ between families go through the functions below.
    std::shared_ptr<ControllerMapping> mapping;
    // Asks the mapping at the time of the call. Like save and erase it captures the shared
    // pointer, so copies of a case still act on the same mapping object.
    std::function<std::string()> id;
    std::function<void()> save;
    std::function<void()> erase;
    // Taken from the mapping for buttons and sticks. Rumble, gyro and LED cases are given
    // MAPPING_TYPE_UNKNOWN directly.
    MappingType mappingType;
    // Ends in a dot, so a full variable name is group + id + "." + key, for example
    // gSettings.Controllers.ButtonMappings.P0-B16-SDLA2-ADN.Bitmask.
    std::string group;
    std::vector<Field> fields;
};

// Takes the concrete class as T because the id, save, erase and type calls are made on it. The
// lambdas hold copies of m, which keeps the mapping alive for as long as the case exists.
template <typename T> MappingCase ButtonCase(const char* className, std::shared_ptr<T> m, std::vector<Field> fields) {
    return { className,
             m,
             [m] { return m->GetButtonMappingId(); },
             [m] { m->SaveToConfig(); },
             [m] { m->EraseFromConfig(); },
             m->GetMappingType(),
             "gSettings.Controllers.ButtonMappings.",
             std::move(fields) };
}

// Same shape as ButtonCase, but with the stick family's id and record group. A class passed to the
// wrong helper would not compile unless it offered that family's id method.
template <typename T> MappingCase AxisCase(const char* className, std::shared_ptr<T> m, std::vector<Field> fields) {
    return { className,
             m,
             [m] { return m->GetAxisDirectionMappingId(); },
             [m] { m->SaveToConfig(); },
             [m] { m->EraseFromConfig(); },
             m->GetMappingType(),
             "gSettings.Controllers.AxisDirectionMappings.",
             std::move(fields) };
}

// Builds new mapping objects on each call, so tests do not share them. Within a group the ids must
// differ, or two cases would write to the same record and erasing one would take the other with
// it.
std::vector<MappingCase> AllMappings() {
    const ColorRGB teal = { 0, 128, 128 };
    // The three output mappings are created up front because each has its own id method, and so
    // its lambdas are written out by hand instead of coming from a shared helper.
    auto rumble = std::make_shared<SDLRumbleMapping>(2, 30, 70);
    auto gyro = std::make_shared<SDLGyroMapping>(1, 0.5f, 1.5f, -2.0f, 0.25f);
    auto led = std::make_shared<SDLLEDMapping>(3, LED_COLOR_SOURCE_SET, teal);
    // The expected fields are plain numbers even where the constructor gets an enumerator:
    // QLN_WHEEL_UP must be saved as 3, MOUSE_BTN_FORWARD as 4, NEGATIVE as -1. Saved records hold
    // these numbers, so renumbering an enumerator would change the meaning of existing records,
    // and the test would fail.
    return {
        ButtonCase("SDLButtonToButtonMapping", std::make_shared<SDLButtonToButtonMapping>(0, 0x8000, 3),
                   { { "ButtonMappingClass", "SDLButtonToButtonMapping" },
                     { "Bitmask", 32768 },
                     { "SDLControllerButton", 3 } }),
        ButtonCase("SDLAxisDirectionToButtonMapping",
                   std::make_shared<SDLAxisDirectionToButtonMapping>(0, 16, 2, NEGATIVE),
                   { { "ButtonMappingClass", "SDLAxisDirectionToButtonMapping" },
                     { "Bitmask", 16 },
                     { "SDLControllerAxis", 2 },
                     { "AxisDirection", -1 } }),
        ButtonCase("KeyboardKeyToButtonMapping", std::make_shared<KeyboardKeyToButtonMapping>(1, 0x2000, 0x2C),
                   { { "ButtonMappingClass", "KeyboardKeyToButtonMapping" },
                     { "Bitmask", 0x2000 },
                     { "KeyboardScancode", 0x2C } }),
        ButtonCase("MouseButtonToButtonMapping", std::make_shared<MouseButtonToButtonMapping>(0, 1, MOUSE_BTN_RIGHT),
                   { { "ButtonMappingClass", "MouseButtonToButtonMapping" }, { "Bitmask", 1 }, { "MouseButton", 2 } }),
        ButtonCase(
            "MouseWheelToButtonMapping", std::make_shared<MouseWheelToButtonMapping>(3, 0x0800, QLN_WHEEL_UP),
            { { "ButtonMappingClass", "MouseWheelToButtonMapping" }, { "Bitmask", 0x0800 }, { "WheelDirection", 3 } }),
        AxisCase("SDLButtonToAxisDirectionMapping",
                 std::make_shared<SDLButtonToAxisDirectionMapping>(0, RIGHT_STICK, LEFT, 13),
                 { { "AxisDirectionMappingClass", "SDLButtonToAxisDirectionMapping" },
                   { "Stick", 1 },
                   { "Direction", 0 },
                   { "SDLControllerButton", 13 } }),
        AxisCase("SDLAxisDirectionToAxisDirectionMapping",
                 std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(1, LEFT_STICK, DOWN, 1, POSITIVE),
                 { { "AxisDirectionMappingClass", "SDLAxisDirectionToAxisDirectionMapping" },
                   { "Stick", 0 },
                   { "Direction", 3 },
                   { "SDLControllerAxis", 1 },
                   { "AxisDirection", 1 } }),
        AxisCase("KeyboardKeyToAxisDirectionMapping",
                 std::make_shared<KeyboardKeyToAxisDirectionMapping>(0, LEFT_STICK, UP, 17),
                 { { "AxisDirectionMappingClass", "KeyboardKeyToAxisDirectionMapping" },
                   { "Stick", 0 },
                   { "Direction", 2 },
                   { "KeyboardScancode", 17 } }),
        AxisCase("MouseButtonToAxisDirectionMapping",
                 std::make_shared<MouseButtonToAxisDirectionMapping>(2, RIGHT_STICK, RIGHT, MOUSE_BTN_FORWARD),
                 { { "AxisDirectionMappingClass", "MouseButtonToAxisDirectionMapping" },
                   { "Stick", 1 },
                   { "Direction", 1 },
                   { "MouseButton", 4 } }),
        AxisCase("MouseWheelToAxisDirectionMapping",
                 std::make_shared<MouseWheelToAxisDirectionMapping>(0, LEFT_STICK, LEFT, QLN_WHEEL_LEFT),
                 { { "AxisDirectionMappingClass", "MouseWheelToAxisDirectionMapping" },
                   { "Stick", 0 },
                   { "Direction", 0 },
                   { "WheelDirection", 1 } }),
        { "SDLRumbleMapping",
          rumble,
          [rumble] { return rumble->GetRumbleMappingId(); },
          [rumble] { rumble->SaveToConfig(); },
          [rumble] { rumble->EraseFromConfig(); },
          MAPPING_TYPE_UNKNOWN,
          "gSettings.Controllers.RumbleMappings.",
          { { "RumbleMappingClass", "SDLRumbleMapping" },
            { "LowFrequencyIntensity", 30 },
            { "HighFrequencyIntensity", 70 } } },
        { "SDLGyroMapping",
          gyro,
          [gyro] { return gyro->GetGyroMappingId(); },
          [gyro] { gyro->SaveToConfig(); },
          [gyro] { gyro->EraseFromConfig(); },
          MAPPING_TYPE_UNKNOWN,
          "gSettings.Controllers.GyroMappings.",
          { { "GyroMappingClass", "SDLGyroMapping" },
            { "Sensitivity", 0.5f },
            { "NeutralPitch", 1.5f },
            { "NeutralYaw", -2.0f },
            { "NeutralRoll", 0.25f } } },
        { "SDLLEDMapping",
          led,
          [led] { return led->GetLEDMappingId(); },
          [led] { led->SaveToConfig(); },
          [led] { led->EraseFromConfig(); },
          MAPPING_TYPE_UNKNOWN,
          "gSettings.Controllers.LEDMappings.",
          { { "LEDMappingClass", "SDLLEDMapping" }, { "ColorSource", 1 }, { "SavedColor", teal } } },
    };
}

// Adds a typed lookup to the controller fixture. Tests that save or erase run on it because they
// need the console variables and the config file, while the id tests below get by without.
class MappingRecordTest : public qztest::ControllerTest {
  protected:
    // The variable's value in the store, as the field's kind; empty when absent or of
    // another kind.
    std::optional<FieldValue> Read(const std::string& name, const FieldValue& like) {
        const auto var = CVars()->Get(name.c_str());
        if (var == nullptr) {
            return std::nullopt;
        }
        // Both the wanted kind and the stored type must agree before a member of Value is read. An
        // integer stored where a float is expected thus counts as absent instead of being
        // converted.
        if (std::holds_alternative<int32_t>(like) && var->Type == CVarType::Integer) {
            return var->Value.Integer;
        }
        if (std::holds_alternative<float>(like) && var->Type == CVarType::Float) {
            return var->Value.Float;
        }
        if (std::holds_alternative<std::string>(like) && var->Type == CVarType::String) {
            // Copied into a std::string, so the later comparison is by content and the result does
            // not depend on the variable staying in the store.
            return std::string(var->Value.String);
        }
        if (std::holds_alternative<ColorRGB>(like) && var->Type == CVarType::Color24) {
            return var->Value.Color24;
        }
        return std::nullopt;
    }
};

// Uses plain temporaries without the fixture: an id follows from the constructor arguments alone,
// with no deck, gamepad or saved record involved.
TEST(MappingIds, FollowTheirClassFormats) {
    struct Case {
        std::string id;
        std::string expected;
    };
    // Numbers appear in decimal however they were written, so scancode 0x14D becomes KB333. Button
    // ids run port, bitmask, source; stick ids run port, stick, direction, source. An axis source
    // ends in ADN or ADP for its negative or positive half, which keeps the two halves of one axis
    // apart.
    const Case cases[] = {
        { SDLButtonToButtonMapping(0, 32768, 0).GetButtonMappingId(), "P0-B32768-SDLB0" },
        { SDLAxisDirectionToButtonMapping(0, 16, 2, NEGATIVE).GetButtonMappingId(), "P0-B16-SDLA2-ADN" },
        { SDLAxisDirectionToButtonMapping(0, 16, 2, POSITIVE).GetButtonMappingId(), "P0-B16-SDLA2-ADP" },
        { KeyboardKeyToButtonMapping(3, 1, 0x14D).GetButtonMappingId(), "P3-B1-KB333" },
        { MouseButtonToButtonMapping(1, 4096, MOUSE_BTN_LEFT).GetButtonMappingId(), "P1-B4096-MOUSE0" },
        { MouseWheelToButtonMapping(0, 8, QLN_WHEEL_DOWN).GetButtonMappingId(), "P0-B8-WHEEL4" },
        { SDLButtonToAxisDirectionMapping(0, RIGHT_STICK, UP, 11).GetAxisDirectionMappingId(), "P0-S1-D2-SDLB11" },
        { SDLAxisDirectionToAxisDirectionMapping(2, LEFT_STICK, LEFT, 0, NEGATIVE).GetAxisDirectionMappingId(),
          "P2-S0-D0-SDLA0-ADN" },
        { KeyboardKeyToAxisDirectionMapping(0, LEFT_STICK, UP, 17).GetAxisDirectionMappingId(), "P0-S0-D2-KB17" },
        { MouseButtonToAxisDirectionMapping(0, RIGHT_STICK, DOWN, MOUSE_BTN_MIDDLE).GetAxisDirectionMappingId(),
          "P0-S1-D3-MOUSE1" },
        { MouseWheelToAxisDirectionMapping(1, LEFT_STICK, RIGHT, QLN_WHEEL_RIGHT).GetAxisDirectionMappingId(),
          "P1-S0-D1-WHEEL2" },
        { SDLRumbleMapping(2, 50, 50).GetRumbleMappingId(), "P2" },
        { SDLGyroMapping(3, 1.0f, 0, 0, 0).GetGyroMappingId(), "P3" },
        { SDLLEDMapping(0, 0, { 0, 0, 0 }).GetLEDMappingId(), "P0" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id, c.expected);
    }
}

// As a record is named after its id, a port has room for one rumble, one gyro and one LED record.
// Saving a second mapping of the same kind writes over the first, whatever its settings.
TEST(MappingIds, OutputMappingsOfOnePortShareTheirId) {
    EXPECT_EQ(SDLRumbleMapping(1, 10, 20).GetRumbleMappingId(), SDLRumbleMapping(1, 90, 0).GetRumbleMappingId());
    EXPECT_EQ(SDLGyroMapping(1, 0.2f, 1, 2, 3).GetGyroMappingId(), SDLGyroMapping(1, 1.0f, 0, 0, 0).GetGyroMappingId());
    EXPECT_EQ(SDLLEDMapping(1, 0, { 1, 2, 3 }).GetLEDMappingId(), SDLLEDMapping(1, 2, { 0, 0, 0 }).GetLEDMappingId());
}

TEST_F(MappingRecordTest, EachClassHasItsDeviceAndMappingType) {
    struct Expected {
        PhysicalDeviceType device;
        MappingType type;
        const char* deviceName;
    };
    // The output classes belong to the SDL gamepad as a device and yet have an unknown mapping
    // type, so the two columns cannot be derived from each other.
    const std::map<std::string, Expected> expected = {
        { "SDLButtonToButtonMapping", { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_GAMEPAD, "SDL Gamepad" } },
        { "SDLAxisDirectionToButtonMapping", { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_GAMEPAD, "SDL Gamepad" } },
        { "KeyboardKeyToButtonMapping", { PhysicalDeviceType::Keyboard, MAPPING_TYPE_KEYBOARD, "Keyboard" } },
        { "MouseButtonToButtonMapping", { PhysicalDeviceType::Mouse, MAPPING_TYPE_MOUSE, "Mouse" } },
        { "MouseWheelToButtonMapping", { PhysicalDeviceType::Mouse, MAPPING_TYPE_MOUSE, "Mouse" } },
        { "SDLButtonToAxisDirectionMapping", { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_GAMEPAD, "SDL Gamepad" } },
        { "SDLAxisDirectionToAxisDirectionMapping",
          { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_GAMEPAD, "SDL Gamepad" } },
        { "KeyboardKeyToAxisDirectionMapping", { PhysicalDeviceType::Keyboard, MAPPING_TYPE_KEYBOARD, "Keyboard" } },
        { "MouseButtonToAxisDirectionMapping", { PhysicalDeviceType::Mouse, MAPPING_TYPE_MOUSE, "Mouse" } },
        { "MouseWheelToAxisDirectionMapping", { PhysicalDeviceType::Mouse, MAPPING_TYPE_MOUSE, "Mouse" } },
        { "SDLRumbleMapping", { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_UNKNOWN, "SDL Gamepad" } },
        { "SDLGyroMapping", { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_UNKNOWN, "SDL Gamepad" } },
        { "SDLLEDMapping", { PhysicalDeviceType::SDLGamepad, MAPPING_TYPE_UNKNOWN, "SDL Gamepad" } },
    };
    for (const auto& c : AllMappings()) {
        // at() throws when a class has no entry, so a mapping added to AllMappings without an
        // expectation here fails the test instead of being passed over.
        const auto& e = expected.at(c.className);
        EXPECT_EQ(c.mapping->GetPhysicalDeviceType(), e.device) << c.className;
        EXPECT_EQ(c.mappingType, e.type) << c.className;
        EXPECT_EQ(c.mapping->GetPhysicalDeviceName(), e.deviceName) << c.className;
    }
}

TEST_F(MappingRecordTest, ARecordHoldsItsClassAndFieldsAndReachesTheFile) {
    for (const auto& c : AllMappings()) {
        // Saving is the single step taken before both checks: the mapping's own save must fill the
        // store and also write the config file.
        c.save();
        const std::string prefix = c.group + c.id() + ".";
        for (const auto& field : c.fields) {
            const auto value = Read(prefix + field.key, field.value);
            // Asserted because the next line dereferences the optional, which must not be empty
            // there.
            ASSERT_TRUE(value.has_value()) << prefix << field.key;
            // Variants are equal when they hold the same alternative with an equal value. Floats
            // are compared exactly, which works because 0.5, 1.5, -2.0 and 0.25 have exact binary
            // forms; a value such as 0.1 could fail here if it were computed on the way.
            EXPECT_TRUE(*value == field.value) << prefix << field.key;
            EXPECT_TRUE(ConfigHas(prefix + field.key)) << prefix << field.key;
        }
    }
}

// Spells out the full variable names without the helpers above, so a mistake shared by the
// expected fields and the lookup could not hide a changed key.
TEST_F(MappingRecordTest, AKeyboardStickRecordIsWhatTheFactoriesRead) {
    KeyboardKeyToAxisDirectionMapping(0, LEFT_STICK, UP, 17).SaveToConfig();
    const std::string prefix = "gSettings.Controllers.AxisDirectionMappings.P0-S0-D2-KB17.";
    EXPECT_STREQ(CVars()->GetString((prefix + "AxisDirectionMappingClass").c_str(), ""),
                 "KeyboardKeyToAxisDirectionMapping");
    // The fallback of -1 differs from all three expected numbers. With a fallback of 0, a missing
    // Stick field would look like the correct left stick.
    EXPECT_EQ(CVars()->GetInteger((prefix + "Stick").c_str(), -1), 0);
    EXPECT_EQ(CVars()->GetInteger((prefix + "Direction").c_str(), -1), 2);
    EXPECT_EQ(CVars()->GetInteger((prefix + "KeyboardScancode").c_str(), -1), 17);
}

TEST_F(MappingRecordTest, ErasingARecordLeavesEveryOtherRecord) {
    // Kept for the whole test, so the mappings that are erased are the same objects that were
    // saved.
    const auto all = AllMappings();
    // A second mapping of the first case's button keeps its record.
    SDLButtonToButtonMapping sibling(0, 0x8000, 4);
    // Its id, P0-B32768-SDLB4, differs from the first case's P0-B32768-SDLB3 in the last digit
    // alone. An erase that matched by port and bitmask would remove it too.
    sibling.SaveToConfig();
    for (const auto& c : all) {
        c.save();
    }
    // Erases one record at a time and rechecks the whole list after each step. With erased at 1,
    // cases 0 and 1 must be gone and those from 2 on still complete, so both a leftover field and
    // an erase that reaches too far show up at the step that caused them.
    for (size_t erased = 0; erased < all.size(); erased++) {
        all[erased].erase();
        for (size_t i = 0; i < all.size(); i++) {
            const std::string prefix = all[i].group + all[i].id() + ".";
            for (const auto& field : all[i].fields) {
                EXPECT_EQ(Read(prefix + field.key, field.value).has_value(), i > erased) << prefix << field.key;
                // The file is checked along with the store, since a record left on disk could come
                // back when the config is loaded again.
                EXPECT_EQ(ConfigHas(prefix + field.key), i > erased) << prefix << field.key;
            }
        }
    }
    // Looked up after all the cases are erased. The fallback of -1 would show if any of those
    // erases had taken the sibling's record.
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.ButtonMappings.P0-B32768-SDLB4.SDLControllerButton", -1), 4);
}

// Runs without the fixture, as the setters and resets change the object and nothing else; a caller
// who wants the new strength kept has to save the mapping. The gyro's setter behaves differently
// and saves at once.
TEST(RumbleIntensities, DefaultIsFiftyPercentAndSettersStoreOnly) {
    SDLRumbleMapping rumble(0, 30, 50);
    EXPECT_FALSE(rumble.LowFrequencyIntensityIsDefault());
    EXPECT_TRUE(rumble.HighFrequencyIntensityIsDefault());
    rumble.SetHighFrequencyIntensity(80);
    EXPECT_EQ(rumble.GetHighFrequencyIntensityPercentage(), 80);
    rumble.ResetLowFrequencyIntensityToDefault();
    rumble.ResetHighFrequencyIntensityToDefault();
    EXPECT_EQ(rumble.GetLowFrequencyIntensityPercentage(), 50);
    // The percentage becomes a motor strength on a 16-bit scale: half of 65535 is 32767.5, and the
    // fraction is dropped.
    EXPECT_EQ(rumble.GetLowFrequencyIntensity(), 32767);
    EXPECT_EQ(rumble.GetHighFrequencyIntensity(), 32767);
}

TEST_F(MappingRecordTest, GyroSensitivityIsAWholePercentAndSavesItsRecord) {
    SDLGyroMapping gyro(0, 0.555f, 0, 0, 0);
    // The fraction is cut, not rounded: 0.555 is 55.5 percent and reads as 55, where rounding
    // would give 56.
    EXPECT_EQ(gyro.GetSensitivityPercent(), 55);
    EXPECT_FALSE(gyro.SensitivityIsDefault());
    // Building a mapping writes nothing. This also makes the later check on the file meaningful,
    // as the key is known to be missing before the setter runs.
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.GyroMappings.P0.Sensitivity"));

    // Takes a whole percent but stores a fraction, so 40 is saved as 0.4. The record is written
    // without a separate call to SaveToConfig.
    gyro.SetSensitivity(40);
    EXPECT_EQ(gyro.GetSensitivityPercent(), 40);
    EXPECT_FLOAT_EQ(CVars()->GetFloat("gSettings.Controllers.GyroMappings.P0.Sensitivity", -1.0f), 0.4f);
    EXPECT_TRUE(ConfigHas("gSettings.Controllers.GyroMappings.P0.Sensitivity"));

    // The default is 1.0, or 100 percent. The reset overwrites the saved 0.4 as well, so the old
    // sensitivity does not linger in the record.
    gyro.ResetSensitivityToDefault();
    EXPECT_TRUE(gyro.SensitivityIsDefault());
    EXPECT_FLOAT_EQ(CVars()->GetFloat("gSettings.Controllers.GyroMappings.P0.Sensitivity", -1.0f), 1.0f);
}

} // namespace

}  // namespace mapping_record_test
