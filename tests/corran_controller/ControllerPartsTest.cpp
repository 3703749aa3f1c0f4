// The rumble, gyro and LED parts of a controller: their id lists, reloading, defaults,
// learning a device from a press, and rumble pulses from another thread.
#include "ControllerFixture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerLED.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include <atomic>
#include <thread>

namespace controller_parts_test {

namespace {

using namespace Corran;

// The setting names count ports from one, so the parts built below with port 0 use the Port1 keys.
constexpr const char* kRumbleIds = "gSettings.Controllers.Port1.RumbleMappingIds";
constexpr const char* kLedIds = "gSettings.Controllers.Port1.LEDMappingIds";
// A port has one gyro at most, so this key holds a bare id without a comma, unlike the two lists
// above.
constexpr const char* kGyroId = "gSettings.Controllers.Port1.Gyro.GyroMappingId";

class ControllerPartsTest : public qztest::ControllerTest {};

TEST_F(ControllerPartsTest, RumbleDefaultsSaveTheRecordAndTheIdWithItsComma) {
    // The part is built on its own and not taken from the deck. It meets the rest only through the
    // settings in the context.
    ControllerRumble rumble(0);
    rumble.AddDefaultMappings(PhysicalDeviceType::Keyboard);
    EXPECT_STREQ(CVars()->GetString(kRumbleIds, ""), "P0,");
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.RumbleMappings.P0.LowFrequencyIntensity", -1), 50);
    EXPECT_STREQ(CVars()->GetString("gSettings.Controllers.RumbleMappings.P0.RumbleMappingClass", ""),
                 "SDLRumbleMapping");
    // The id is made from the port alone, so the second default lands on "P0" again and replaces
    // the first. A keyboard default had already produced an SDL mapping above.
    rumble.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    EXPECT_EQ(rumble.GetAllRumbleMappings().size(), 1u) << "one rumble mapping per port";
}

TEST_F(ControllerPartsTest, RemovingTheLastRumbleMappingRemovesTheIdKey) {
    ControllerRumble rumble(0);
    rumble.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    rumble.ClearRumbleMapping("P0");
    // The key itself has to go. An empty string left behind would still be found here, and the
    // fallback "none" below would not be returned.
    EXPECT_FALSE(ConfigHas(kRumbleIds));
    EXPECT_STREQ(CVars()->GetString(kRumbleIds, "none"), "none");
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.RumbleMappings.P0.LowFrequencyIntensity"));
}

TEST_F(ControllerPartsTest, ClearingRumbleByTypeRemovesOnlyThatType) {
    ControllerRumble rumble(0);
    rumble.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    // The default mapping belongs to the SDL gamepad type, so clearing the keyboard type must not
    // touch it.
    rumble.ClearAllMappingsForDeviceType(PhysicalDeviceType::Keyboard);
    EXPECT_EQ(rumble.GetAllRumbleMappings().size(), 1u);
    rumble.ClearAllMappingsForDeviceType(PhysicalDeviceType::SDLGamepad);
    EXPECT_TRUE(rumble.GetAllRumbleMappings().empty());
    EXPECT_FALSE(ConfigHas(kRumbleIds));
}

TEST_F(ControllerPartsTest, AListNamingAnIdTwiceReloadsToOneMappingAndLosesOnlyItsStaleId) {
    SDLRumbleMapping(0, 30, 70).SaveToConfig();
    // "P0" has a record and "gone" has none. The reload drops only the id without a record and
    // leaves the repeated one in the list, while the map, keyed by id, holds a single mapping.
    CVars()->SetString(kRumbleIds, "P0,P0,gone,");
    ControllerRumble rumble(0);
    rumble.ReloadAllMappingsFromConfig();
    const auto mappings = rumble.GetAllRumbleMappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings.at("P0")->GetHighFrequencyIntensityPercentage(), 70);
    EXPECT_STREQ(CVars()->GetString(kRumbleIds, ""), "P0,P0,");
}

TEST_F(ControllerPartsTest, StartAndStopReachEveryGamepadOfThePortAndNothingWithoutMappings) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    ControllerRumble rumble(0);
    // Without a mapping the start has nobody to pass the pulse to, even though a gamepad is
    // connected.
    rumble.StartRumble();
    EXPECT_TRUE(pad.rumbles.empty());
    rumble.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    rumble.StartRumble();
    ASSERT_FALSE(pad.rumbles.empty());
    // The default intensity is 50 percent: 65535 * 50 / 100 is 32767 once the fraction is cut off.
    EXPECT_EQ(pad.rumbles.back().low, 32767);
    rumble.StopRumble();
    // Stopping is itself a rumble command with zero intensity, so a new entry is recorded on the
    // pad.
    EXPECT_EQ(pad.rumbles.back().low, 0);
}

TEST_F(ControllerPartsTest, LearningASecondRumbleDeviceReplacesTheFirst) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    ControllerRumble rumble(0);
    // No button is held yet, so there is no device to learn from, and the call must leave the
    // settings alone.
    EXPECT_FALSE(rumble.AddRumbleMappingFromRawPress());
    EXPECT_FALSE(ConfigHas(kRumbleIds)) << "nothing learnt, nothing written";
    // The pointer is kept to tell the old mapping from the learnt one, because both have the id
    // "P0".
    auto quiet = std::make_shared<SDLRumbleMapping>(0, 10, 10);
    rumble.AddRumbleMapping(quiet);
    pad.SetButton(SDL_CONTROLLER_BUTTON_B, true);
    EXPECT_TRUE(rumble.AddRumbleMappingFromRawPress());
    const auto mappings = rumble.GetAllRumbleMappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_NE(mappings.at("P0"), quiet);
    EXPECT_STREQ(CVars()->GetString(kRumbleIds, ""), "P0,");
    // Learning marks the port as configured, the flag by which the deck's Init decides to reload a
    // port.
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port1.HasConfig", 0), 1);
}

TEST_F(ControllerPartsTest, RumblePulsesFromAnotherThreadMeetReloadsAndClears) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    ControllerRumble rumble(0);
    rumble.AddDefaultMappings(PhysicalDeviceType::SDLGamepad);
    std::atomic<bool> done = false;
    // One thread walks the mappings to send pulses while the other empties and refills them. The
    // test has no timing of its own to check; it ends well if both get through and one mapping is
    // left.
    std::thread pulses([&] {
        for (int i = 0; i < 300; i++) {
            rumble.StartRumble();
            rumble.StopRumble();
        }
        done = true;
    });
    while (!done) {
        rumble.ReloadAllMappingsFromConfig();
        // The new mapping has the id "P0" like the default, so it replaces an entry and the count
        // stays at one.
        rumble.AddRumbleMapping(std::make_shared<SDLRumbleMapping>(0, 20, 20));
    }
    pulses.join();
    EXPECT_EQ(rumble.GetAllRumbleMappings().size(), 1u);
}

TEST_F(ControllerPartsTest, AGyroPartWithoutAMappingLeavesThePadAlone) {
    ControllerGyro gyro(0);
    // Values other than zero show that the part leaves them alone, as opposed to writing a still
    // reading.
    float x = 1.5f;
    float y = -2.5f;
    gyro.UpdatePad(x, y);
    EXPECT_EQ(x, 1.5f);
    EXPECT_EQ(y, -2.5f);
    // Clearing an empty part is allowed and changes nothing.
    gyro.ClearGyroMapping();
    EXPECT_EQ(gyro.GetGyroMapping(), nullptr);
}

TEST_F(ControllerPartsTest, AGyroReloadsFromItsIdAndSavesItsRecordAgain) {
    // The record and the id are stored separately, and a reload needs both: the id names the
    // record. The first value is the sensitivity as a fraction, so 0.5 reads back as 50 percent.
    SDLGyroMapping(0, 0.5f, 1.0f, 2.0f, 3.0f).SaveToConfig();
    CVars()->SetString(kGyroId, "P0");
    ControllerGyro gyro(0);
    gyro.ReloadGyroMappingFromConfig();
    ASSERT_NE(gyro.GetGyroMapping(), nullptr);
    EXPECT_EQ(gyro.GetGyroMapping()->GetSensitivityPercent(), 50);
    // With the mapping but no gyro gamepad, the pad reads still.
    float x = 9.0f;
    float y = 9.0f;
    // Here the part does write: a mapping without a device to read sets both values to zero,
    // unlike the part without a mapping in the test before.
    gyro.UpdatePad(x, y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);

    gyro.ClearGyroMapping();
    EXPECT_EQ(gyro.GetGyroMapping(), nullptr);
    EXPECT_FALSE(ConfigHas(kGyroId));
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.GyroMappings.P0.Sensitivity"));
}

TEST_F(ControllerPartsTest, AGyroIdWhoseRecordGivesNoMappingIsRemoved) {
    CVars()->SetString(kGyroId, "P0");
    // The record has a sensitivity but nothing that names a mapping class, so no mapping can be
    // made from it. The id is then removed, and the next reload starts from an absent key.
    CVars()->SetFloat("gSettings.Controllers.GyroMappings.P0.Sensitivity", 1.5f);
    ControllerGyro gyro(0);
    gyro.ReloadGyroMappingFromConfig();
    EXPECT_EQ(gyro.GetGyroMapping(), nullptr);
    EXPECT_FALSE(ConfigHas(kGyroId));

    gyro.ReloadGyroMappingFromConfig();
    EXPECT_EQ(gyro.GetGyroMapping(), nullptr) << "an empty id leaves the part empty";
}

TEST_F(ControllerPartsTest, LedMappingsSaveReloadAndClear) {
    SDLLEDMapping(0, LED_COLOR_SOURCE_SET, { 10, 20, 30 }).SaveToConfig();
    // SaveToConfig writes only the record; the list is set by hand so that the reload can find it.
    CVars()->SetString(kLedIds, "P0,");
    ControllerLED led(0);
    led.ReloadAllMappingsFromConfig();
    const auto mappings = led.GetAllLEDMappings();
    ASSERT_EQ(mappings.size(), 1u);
    EXPECT_EQ(mappings.at("P0")->GetColorSource(), LED_COLOR_SOURCE_SET);

    // A type that owns no LED mapping removes nothing. The full clear after it takes the mapping,
    // its list entry and its record.
    led.ClearAllMappingsForDeviceType(PhysicalDeviceType::Mouse);
    EXPECT_EQ(led.GetAllLEDMappings().size(), 1u);
    led.ClearAllMappings();
    EXPECT_TRUE(led.GetAllLEDMappings().empty());
    EXPECT_FALSE(ConfigHas(kLedIds));
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.LEDMappings.P0.ColorSource"));
}

TEST_F(ControllerPartsTest, AnLedIsLearntFromAPressOnAGamepadWithAnLed) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    ControllerLED led(0);
    // As with rumble, learning needs a button held at the time of the call, so the first try gives
    // false.
    EXPECT_FALSE(led.AddLEDMappingFromRawPress());
    pad.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_TRUE(led.AddLEDMappingFromRawPress());
    EXPECT_STREQ(CVars()->GetString(kLedIds, ""), "P0,");
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.Port1.HasConfig", 0), 1);
    // "P0" was the only id, so the list key goes away as well.
    led.ClearLEDMapping("P0");
    EXPECT_FALSE(ConfigHas(kLedIds));
}

} // namespace

}  // namespace controller_parts_test
