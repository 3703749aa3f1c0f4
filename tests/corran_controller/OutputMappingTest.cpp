// Rumble, gyro and LED mappings on the port's SDL gamepads, and the gyro and LED
// factories. SDL's virtual gamepads have no sensors: the gyro is read through a fake
// sensor table.
#include "ColorEquality.h"
#include "ControllerFixture.h"
#include "support/LogCapture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroSensor.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"

#include <atomic>
#include <map>
#include <optional>
#include <thread>

namespace output_mapping_test {

namespace {

using namespace Corran;

// Gyros of the gamepads the test gives one, in place of SDL's sensor calls.
struct FakeGyros {
    struct Gyro {
        float rates[3] = { 0.0f, 0.0f, 0.0f };
        // Stays false until SetSensorEnabled is called, and GetSensorData gives zeros until then,
        // so code that forgets to switch the sensor on is caught by its readings.
        bool enabled = false;
    };
    // Having an entry here is what makes a gamepad own a gyro. The table is static because the
    // three fakes are static functions with no object to hold it, so it outlives a test and the
    // fixture has to clear it.
    static inline std::map<SDL_GameController*, Gyro> gyros;

    // Only the gyro type is answered with true. A query for another sensor type fails even for a
    // gamepad that has an entry.
    static SDL_bool HasSensor(SDL_GameController* gamepad, SDL_SensorType type) {
        return type == SDL_SENSOR_GYRO && gyros.contains(gamepad) ? SDL_TRUE : SDL_FALSE;
    }
    static int SetSensorEnabled(SDL_GameController* gamepad, SDL_SensorType, SDL_bool enabled) {
        // at() throws for a gamepad without an entry, so enabling a sensor without first finding a
        // gyro fails the test instead of creating one. The 0 returned below is SDL's success
        // value.
        gyros.at(gamepad).enabled = enabled;
        return 0;
    }
    static int GetSensorData(SDL_GameController* gamepad, SDL_SensorType, float* data, int count) {
        const auto& gyro = gyros.at(gamepad);
        // Writes at most three values and at most count, so a shorter buffer is not overrun and a
        // longer one keeps its tail as it was.
        for (int i = 0; i < count && i < 3; i++) {
            data[i] = gyro.enabled ? gyro.rates[i] : 0.0f;
        }
        return 0;
    }
};

// Swaps the sensor calls for the fakes for the length of one test. The gamepads themselves are
// still SDL's virtual ones; only their gyro readings are invented.
class OutputMappingTest : public qztest::ControllerTest {
  protected:
    // The initializer copies the current calls before the body overwrites them through the
    // returned reference. With the order reversed, the destructor would put the fakes back.
    OutputMappingTest() : mSdlCalls(GetSDLGyroSensorCalls()) {
        GetSDLGyroSensorCalls() = { FakeGyros::HasSensor, FakeGyros::SetSensorEnabled, FakeGyros::GetSensorData };
        FakeGyros::gyros.clear();
    }
    // The call table is shared by whatever runs later in the process, so it must be restored, and
    // the handles in the map must not outlive the gamepads of this test.
    ~OutputMappingTest() override {
        GetSDLGyroSensorCalls() = mSdlCalls;
        FakeGyros::gyros.clear();
    }

    // Gives the gamepad a gyro reading these rates.
    void GiveGyro(const qztest::VirtualGamepad& pad, float x, float y, float z) {
        // operator[] creates the entry on first use, with the sensor disabled. A second call for
        // the same gamepad changes the rates and leaves the enabled flag alone.
        FakeGyros::gyros[pad.Handle()].rates[0] = x;
        FakeGyros::gyros[pad.Handle()].rates[1] = y;
        FakeGyros::gyros[pad.Handle()].rates[2] = z;
    }

    std::pair<float, float> Read(ControllerGyroMapping& gyro) {
        // Start values that no test expects. A mapping that returns without writing its outputs
        // gives 123 and 456 and fails a comparison with zero.
        float x = 123.0f;
        float y = 456.0f;
        gyro.UpdatePad(x, y);
        return { x, y };
    }

    // The calls that were in place before the test, held for the destructor.
    SDLGyroSensorCalls mSdlCalls;
};

TEST(RumbleStrength, PercentMapsOntoSDLsRange) {
    // The strength is percent * 65535 / 100 with the fraction cut off: 1 gives 655.35 and so 655,
    // 50 gives 32767.5 and so 32767. 100 must reach 65535 exactly, without wrapping in 16 bits.
    const std::pair<uint8_t, uint16_t> cases[] = { { 0, 0 }, { 1, 655 }, { 50, 32767 }, { 100, 65535 } };
    for (const auto& [percent, strength] : cases) {
        // The high strength starts as the complement, so except at 50 the two differ and swapped
        // constructor arguments would show. The setter below then has to replace it.
        SDLRumbleMapping rumble(0, percent, 100 - percent);
        EXPECT_EQ(rumble.GetLowFrequencyIntensity(), strength) << int(percent);
        rumble.SetHighFrequencyIntensity(percent);
        EXPECT_EQ(rumble.GetHighFrequencyIntensity(), strength) << int(percent);
    }
}

TEST_F(OutputMappingTest, RumbleStartsAndStopsEveryGamepadOfThePort) {
    qztest::VirtualGamepad first;
    qztest::VirtualGamepad second;
    RefreshGamepads();
    // Comes after the refresh, when the second gamepad is already connected. Port 0 is left with
    // the first one only, so the empty list below proves that ignored gamepads get no rumble.
    Deck()->GetConnectedPhysicalDeviceManager()->IgnoreGamepadForPort(0, second.InstanceId());
    SDLRumbleMapping rumble(0, 1, 100);

    rumble.StartRumble();
    ASSERT_EQ(first.rumbles.size(), 1u);
    EXPECT_EQ(first.rumbles[0].low, 655);
    EXPECT_EQ(first.rumbles[0].high, 65535);
    EXPECT_TRUE(second.rumbles.empty());

    // The new strength is only stored. It reaches the gamepad with the next StartRumble, where 50
    // percent arrives as 32767.
    rumble.SetLowFrequencyIntensity(50);
    EXPECT_EQ(first.rumbles.size(), 1u) << "setting a strength does not rumble";
    rumble.StartRumble();
    EXPECT_EQ(first.rumbles.back().low, 32767);

    // Stopping is itself a rumble call with both strengths at zero, so it adds an entry to the
    // record. The strengths kept in the mapping are not what is checked here.
    rumble.StopRumble();
    EXPECT_EQ(first.rumbles.back().low, 0);
    EXPECT_EQ(first.rumbles.back().high, 0);
}

TEST_F(OutputMappingTest, WithoutAGamepadOutputsDoNothing) {
    SDLRumbleMapping rumble(0, 50, 50);
    // There is nothing to assert for rumble and LED with an empty port: these calls pass by
    // returning normally.
    rumble.StartRumble();
    rumble.StopRumble();
    SDLLEDMapping led(0, LED_COLOR_SOURCE_GAME, { 0, 0, 0 });
    led.SetLEDColor({ 1, 2, 3 });
    SDLGyroMapping gyro(0, 1.0f, 0, 0, 0);
    // The gyro differs from the other two outputs: it must still write zeros, since Read starts
    // from other values.
    EXPECT_EQ(Read(gyro), std::make_pair(0.0f, 0.0f));
}

TEST_F(OutputMappingTest, RumbleFromAnotherThreadMeetsHotPlugging) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    SDLRumbleMapping rumble(0, 50, 50);
    // Atomic because the pulse thread sets it while the loop below polls it.
    std::atomic<bool> done = false;
    // Every refresh swaps the list whole, so each pulse finds the gamepad.
    std::thread pulses([&] {
        for (int i = 0; i < 200; i++) {
            rumble.StartRumble();
            rumble.StopRumble();
        }
        // Set after the last StopRumble, so the refresh loop runs for as long as pulses are being
        // sent and ends by itself.
        done = true;
    });
    // The percentage wraps from 100 back to 0, since (100 + 1) % 101 is 0, and so stays within the
    // valid range while the other thread reads the strengths.
    for (uint8_t percent = 0; !done; percent = (percent + 1) % 101) {
        RefreshGamepads();
        rumble.SetLowFrequencyIntensity(percent);
    }
    // The record of rumbles is filled from the other thread, so it may be read only after the
    // join.
    pulses.join();
    ASSERT_FALSE(pad.rumbles.empty());
    // Each pulse ends with StopRumble and setting a strength sends nothing, so the last entry must
    // be zero however the two threads interleaved.
    EXPECT_EQ(pad.rumbles.back().low, 0);
    EXPECT_EQ(pad.rumbles.back().high, 0);
}

TEST_F(OutputMappingTest, TheLedColourFollowsTheColourSource) {
    qztest::VirtualGamepad lit;
    qztest::VirtualGamepad dark({ .led = false });
    RefreshGamepads();
    // Checks the premise: without it, the empty record at the end could not be put down to the
    // gamepad lacking an LED.
    ASSERT_FALSE(SDL_GameControllerHasLED(dark.Handle()));
    const ColorRGB saved = { 10, 20, 30 };
    const ColorRGB game = { 200, 100, 50 };
    struct Case {
        uint8_t source;
        ColorRGB sent;
    };
    // Off sends black and the set source sends the saved colour, whatever the game asks for. 2 is
    // the game source, and 7, which is no known source, is treated like it.
    const Case cases[] = {
        { LED_COLOR_SOURCE_OFF, { 0, 0, 0 } }, { LED_COLOR_SOURCE_SET, saved }, { 2, game }, { 7, game }
    };
    for (const auto& c : cases) {
        // A new mapping is made per case, while the gamepad's record keeps growing, hence the look
        // at its last entry.
        SDLLEDMapping led(0, c.source, saved);
        led.SetLEDColor(game);
        ASSERT_FALSE(lit.leds.empty());
        EXPECT_TRUE(lit.leds.back() == c.sent) << int(c.source);
    }
    EXPECT_TRUE(dark.leds.empty());
}

TEST_F(OutputMappingTest, ChangingTheSourceOrSavedColourSendsAndSaves) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    const char* sourceKey = "gSettings.Controllers.LEDMappings.P0.ColorSource";
    SDLLEDMapping led(0, LED_COLOR_SOURCE_GAME, { 1, 1, 1 });

    // Under the game source a new saved colour is stored but not shown. The source key appearing
    // in the config shows that the whole record was written, not just the colour.
    led.SetSavedColor({ 9, 9, 9 });
    EXPECT_TRUE(pad.leds.empty()) << "the game source sends nothing by itself";
    EXPECT_TRUE(ConfigHas(sourceKey));

    // Switching to the set source shows the saved colour at once, without waiting for SetLEDColor.
    // It is the first colour sent in this test, so the size must be exactly 1.
    led.SetColorSource(LED_COLOR_SOURCE_SET);
    ASSERT_EQ(pad.leds.size(), 1u);
    EXPECT_TRUE(pad.leds.back() == (ColorRGB { 9, 9, 9 }));
    // With the set source active, a change of the saved colour goes straight to the gamepad as
    // well.
    led.SetSavedColor({ 4, 5, 6 });
    EXPECT_TRUE(pad.leds.back() == (ColorRGB { 4, 5, 6 }));
    EXPECT_TRUE(led.GetSavedColor() == (ColorRGB { 4, 5, 6 }));

    led.SetColorSource(LED_COLOR_SOURCE_OFF);
    EXPECT_TRUE(pad.leds.back() == (ColorRGB { 0, 0, 0 }));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(CVars()->GetInteger(sourceKey, -1), 0);

    // The count is compared because the last colour would look the same either way. After the
    // switch to the game source, nothing is sent until the game supplies a colour.
    const size_t sent = pad.leds.size();
    led.SetColorSource(LED_COLOR_SOURCE_GAME);
    EXPECT_EQ(pad.leds.size(), sent);
    EXPECT_EQ(CVars()->GetInteger(sourceKey, -1), 2);
}

TEST_F(OutputMappingTest, TheGyroReadsTheFirstGyroGamepadLessItsRest) {
    // This gamepad has no entry in the fake table, so the mapping has to pass over it to reach the
    // one with a gyro.
    qztest::VirtualGamepad plain;
    qztest::VirtualGamepad gyroPad;
    RefreshGamepads();
    GiveGyro(gyroPad, 3.0f, -1.0f, 9.0f);
    // Each output is (rate - rest) * sensitivity: (3 - 1) * 0.5 = 1 and (-1 - 1) * 0.5 = -1. The
    // roll rest of 100 is far off on purpose, so any roll leaking into the two outputs would show.
    SDLGyroMapping gyro(0, 0.5f, 1.0f, 1.0f, 100.0f);
    EXPECT_EQ(Read(gyro), std::make_pair(1.0f, -1.0f));
    // Nothing in the test enables the sensor, so the mapping must have done it before reading.
    EXPECT_TRUE(FakeGyros::gyros.at(gyroPad.Handle()).enabled);
}

TEST_F(OutputMappingTest, TheGyroGivesNothingWhileTheGuiTakesTheGamepad) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    GiveGyro(pad, 3.0f, 4.0f, 0.0f);
    // With full sensitivity and a rest of zero, the rates 3 and 4 would pass through unchanged.
    // The zeros below can therefore come only from the block.
    SDLGyroMapping gyro(0, 1.0f, 0, 0, 0);
    Deck()->BlockGameInput(95237930);
    EXPECT_EQ(Read(gyro), std::make_pair(0.0f, 0.0f));
}

TEST_F(OutputMappingTest, AfterRecalibrationTheGyroRestsAtZeroWhateverItsSensitivity) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    GiveGyro(pad, 0.3f, -0.2f, 0.1f);
    // Recalibration has to store the raw rates. If it took the scaled output, a sensitivity of
    // 0.25 would store 0.075 instead of 0.3, and 0 would store nothing but zeros.
    for (float sensitivity : { 0.0f, 0.25f, 1.0f }) {
        // The rest values start at 5, well away from the rates, so a recalibration that did
        // nothing would fail.
        SDLGyroMapping gyro(0, sensitivity, 5.0f, 5.0f, 5.0f);
        gyro.Recalibrate();
        EXPECT_FLOAT_EQ(gyro.GetNeutralPitch(), 0.3f);
        EXPECT_FLOAT_EQ(gyro.GetNeutralYaw(), -0.2f);
        EXPECT_FLOAT_EQ(gyro.GetNeutralRoll(), 0.1f);
        EXPECT_EQ(Read(gyro), std::make_pair(0.0f, 0.0f)) << sensitivity;
    }
    // Recalibrate changes the object alone; keeping the new rest takes a separate SaveToConfig.
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.GyroMappings.P0.NeutralPitch")) << "recalibration saves nothing";
}

TEST_F(OutputMappingTest, RecalibratingWithoutAGyroRestsAtZero) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    // The rest values are non-zero so that the test tells resetting them from leaving them
    // untouched when there is no gyro to read.
    SDLGyroMapping gyro(0, 1.0f, 5.0f, 6.0f, 7.0f);
    gyro.Recalibrate();
    EXPECT_EQ(gyro.GetNeutralPitch(), 0.0f);
    EXPECT_EQ(gyro.GetNeutralYaw(), 0.0f);
    EXPECT_EQ(gyro.GetNeutralRoll(), 0.0f);
}

TEST_F(OutputMappingTest, AGyroLearntFromASecondGamepadReadsTheFirst) {
    qztest::VirtualGamepad a;
    qztest::VirtualGamepad b;
    RefreshGamepads();
    GiveGyro(a, 1.0f, 1.0f, 1.0f);
    GiveGyro(b, 2.0f, 2.0f, 2.0f);
    const auto gamepads = Deck()->GetConnectedPhysicalDeviceManager()->GetConnectedSDLGamepadsForPort(0);
    // The order of the map decides which gamepad is first, so the test asks the manager instead of
    // relying on the order of creation.
    SDL_GameController* firstHandle = gamepads.begin()->second;
    const qztest::VirtualGamepad& first = firstHandle == a.Handle() ? a : b;
    qztest::VirtualGamepad& other = firstHandle == a.Handle() ? b : a;

    // The press comes from the gamepad that is not first, while the rates of 1 and 2 tell which of
    // them was measured.
    other.SetButton(SDL_CONTROLLER_BUTTON_X, true);
    const auto gyro = std::dynamic_pointer_cast<SDLGyroMapping>(CreateGyroMappingFromSDLInput(0));
    ASSERT_NE(gyro, nullptr);
    EXPECT_EQ(gyro->GetSensitivityPercent(), 100);
    // The factory recalibrates on creation, using the gamepad that later reads will use. Were the
    // rest taken from one and the reading from the other, the difference of 1 would appear as a
    // constant drift.
    EXPECT_EQ(gyro->GetNeutralPitch(), FakeGyros::gyros.at(first.Handle()).rates[0]);
    EXPECT_EQ(Read(*gyro), std::make_pair(0.0f, 0.0f));
}

TEST_F(OutputMappingTest, PressFactoriesNeedTheDeviceAndAPressBeyondSeventyPercent) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    EXPECT_EQ(CreateGyroMappingFromSDLInput(0), nullptr) << "no gyro";
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(CreateGyroMappingFromSDLInput(0), nullptr) << "a press, but no gyro";
    // All rates are zero: it is the presence of a gyro that counts, not its movement.
    GiveGyro(pad, 0, 0, 0);
    EXPECT_NE(CreateGyroMappingFromSDLInput(0), nullptr);
    EXPECT_NE(CreateLEDMappingFromSDLInput(0), nullptr);
    EXPECT_EQ(CreateGyroMappingFromSDLInput(1), nullptr) << "the second port ignores the gamepad";
    // The button has to be released first, or it would count as a press in each of the axis cases
    // below.
    pad.SetButton(SDL_CONTROLLER_BUTTON_A, false);

    // 70 percent of 32767 is 22936.9, so 22936 falls just short and 22937 is just beyond. The same
    // limit holds in both directions of the axis.
    const std::pair<int16_t, bool> travels[] = {
        { 22936, false }, { 22937, true }, { -22936, false }, { -22937, true }, { 0, false }
    };
    for (const auto& [value, pressed] : travels) {
        pad.SetAxis(SDL_CONTROLLER_AXIS_RIGHTX, value);
        EXPECT_EQ(CreateGyroMappingFromSDLInput(0) != nullptr, pressed) << value;
        EXPECT_EQ(CreateLEDMappingFromSDLInput(0) != nullptr, pressed) << value;
    }
}

TEST_F(OutputMappingTest, ALearntLedStartsOffAndNeedsAnLed) {
    qztest::VirtualGamepad dark({ .led = false });
    RefreshGamepads();
    dark.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    // The press is there, so the null result is due to the missing LED alone.
    EXPECT_EQ(CreateLEDMappingFromSDLInput(0), nullptr);

    // The first gamepad stays connected with its button held, so the factory has to succeed in
    // spite of it.
    qztest::VirtualGamepad lit;
    RefreshGamepads();
    lit.SetButton(SDL_CONTROLLER_BUTTON_START, true);
    const auto led = CreateLEDMappingFromSDLInput(0);
    ASSERT_NE(led, nullptr);
    // A learnt mapping starts with the off source and black, whatever the gamepad was showing
    // before.
    EXPECT_EQ(led->GetColorSource(), LED_COLOR_SOURCE_OFF);
    EXPECT_TRUE(led->GetSavedColor() == (ColorRGB { 0, 0, 0 }));
    EXPECT_FALSE(ConfigHas("gSettings.Controllers.LEDMappings.P0.LEDMappingClass")) << "the factory saves nothing";
}

TEST_F(OutputMappingTest, SavedGyroAndLedRecordsComeBack) {
    // Both mappings are temporaries that are gone by the end of their statements. The factories
    // below have only the saved record to rebuild them from.
    SDLGyroMapping(2, 0.75f, 1.0f, 2.0f, 3.0f).SaveToConfig();
    SDLLEDMapping(2, LED_COLOR_SOURCE_SET, { 7, 8, 9 }).SaveToConfig();

    // The cast gives null for any other mapping class, so the assertion below checks the class as
    // well as the success. The id is the port's P2, the same part that appears in the record's
    // keys.
    const auto gyro = std::dynamic_pointer_cast<SDLGyroMapping>(CreateGyroMappingFromConfig(2, "P2"));
    ASSERT_NE(gyro, nullptr);
    EXPECT_EQ(gyro->GetSensitivityPercent(), 75);
    EXPECT_EQ(gyro->GetNeutralPitch(), 1.0f);
    EXPECT_EQ(gyro->GetNeutralYaw(), 2.0f);
    EXPECT_EQ(gyro->GetNeutralRoll(), 3.0f);
    EXPECT_EQ(gyro->GetGyroMappingId(), "P2");

    const auto led = CreateLEDMappingFromConfig(2, "P2");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->GetColorSource(), LED_COLOR_SOURCE_SET);
    EXPECT_TRUE(led->GetSavedColor() == (ColorRGB { 7, 8, 9 }));
}

TEST_F(OutputMappingTest, AGyroOfSensitivityZeroIsValidAndStill) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    GiveGyro(pad, 5.0f, 5.0f, 5.0f);
    // Zero is the lower end of the valid sensitivities, so the record must be accepted. The
    // reading of 5 is then multiplied by 0, which leaves the output still.
    SDLGyroMapping(0, 0.0f, 0, 0, 0).SaveToConfig();
    const auto gyro = CreateGyroMappingFromConfig(0, "P0");
    ASSERT_NE(gyro, nullptr);
    EXPECT_EQ(Read(*gyro), std::make_pair(0.0f, 0.0f));
}

TEST_F(OutputMappingTest, InvalidGyroRecordsAreDroppedWithAWarning) {
    const std::string prefix = "gSettings.Controllers.GyroMappings.P1";
    // One value above the range of 0 to 1, one below it and one missing. The missing case comes
    // last and works only because the round before it removed the key.
    const std::optional<float> sensitivities[] = { 1.5f, -0.1f, std::nullopt };
    for (const auto& sensitivity : sensitivities) {
        // The record is written anew in each round, since the previous round must have dropped all
        // of it.
        CVars()->SetString((prefix + ".GyroMappingClass").c_str(), "SDLGyroMapping");
        CVars()->SetFloat((prefix + ".NeutralPitch").c_str(), 1.0f);
        if (sensitivity) {
            CVars()->SetFloat((prefix + ".Sensitivity").c_str(), *sensitivity);
        }
        // Saving puts the record into the config file too, so the factory has two places to clear:
        // the variables in memory and the file.
        CVars()->Save();
        ASSERT_TRUE(ConfigHas(prefix + ".GyroMappingClass"));

        // A new capture per round, so a warning from an earlier round cannot satisfy this one.
        qztest::LogCapture log;
        EXPECT_EQ(CreateGyroMappingFromConfig(1, "P1"), nullptr);
        EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Dropping controller mapping record " + prefix)) << log.Text();
        // The rest value was valid by itself, yet it has to go as well: a record is dropped as a
        // whole.
        for (const char* key : { ".GyroMappingClass", ".Sensitivity", ".NeutralPitch" }) {
            EXPECT_EQ(CVars()->Get((prefix + key).c_str()), nullptr) << key;
            EXPECT_FALSE(ConfigHas(prefix + key)) << key;
        }
        // A variable left in memory would be written back to the file by this save.
        CVars()->Save();
        EXPECT_FALSE(ConfigHas(prefix + ".GyroMappingClass")) << "a later save brings nothing back";
    }
}

TEST_F(OutputMappingTest, InvalidLedRecordsAreDroppedWithAWarning) {
    const std::string prefix = "gSettings.Controllers.LEDMappings.P0";
    // The valid sources are 0 to 2, so 3 and -1 lie just outside. The constructor takes an unknown
    // source such as 7, as the colour test shows; the range is enforced when a record is read.
    const std::optional<int32_t> sources[] = { 3, -1, std::nullopt };
    for (const auto& source : sources) {
        CVars()->SetString((prefix + ".LEDMappingClass").c_str(), "SDLLEDMapping");
        CVars()->SetColor24((prefix + ".SavedColor").c_str(), { 1, 2, 3 });
        if (source) {
            CVars()->SetInteger((prefix + ".ColorSource").c_str(), *source);
        }
        CVars()->Save();

        qztest::LogCapture log;
        EXPECT_EQ(CreateLEDMappingFromConfig(0, "P0"), nullptr);
        EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, "Dropping controller mapping record " + prefix)) << log.Text();
        // The saved colour is well formed but is removed together with the bad or missing source.
        for (const char* key : { ".LEDMappingClass", ".ColorSource", ".SavedColor" }) {
            EXPECT_EQ(CVars()->Get((prefix + key).c_str()), nullptr) << key;
            EXPECT_FALSE(ConfigHas(prefix + key)) << key;
        }
    }
}

TEST_F(OutputMappingTest, RecordsOfAnUnknownClassGiveNothingAndStay) {
    CVars()->SetString("gSettings.Controllers.GyroMappings.P0.GyroMappingClass", "MotionPlusMapping");
    CVars()->SetFloat("gSettings.Controllers.GyroMappings.P0.Sensitivity", 0.5f);
    CVars()->SetString("gSettings.Controllers.LEDMappings.P0.LEDMappingClass", "");
    CVars()->SetInteger("gSettings.Controllers.LEDMappings.P0.ColorSource", 1);
    // A class name the factory does not know is no reason to drop the record. It gives null and
    // the keys stay, unlike a known class with bad values.
    EXPECT_EQ(CreateGyroMappingFromConfig(0, "P0"), nullptr);
    EXPECT_EQ(CreateLEDMappingFromConfig(0, "P0"), nullptr);
    EXPECT_STREQ(CVars()->GetString("gSettings.Controllers.GyroMappings.P0.GyroMappingClass", ""), "MotionPlusMapping");
    EXPECT_EQ(CVars()->GetInteger("gSettings.Controllers.LEDMappings.P0.ColorSource", -1), 1);
}

TEST_F(OutputMappingTest, ALedOfTheGameSourceComesBackFromItsRecord) {
    // No saved colour is written here. Unlike a missing source, that does not invalidate the
    // record, and the colour reads as black.
    CVars()->SetString("gSettings.Controllers.LEDMappings.P3.LEDMappingClass", "SDLLEDMapping");
    CVars()->SetInteger("gSettings.Controllers.LEDMappings.P3.ColorSource", 2);
    const auto led = CreateLEDMappingFromConfig(3, "P3");
    ASSERT_NE(led, nullptr);
    EXPECT_EQ(led->GetColorSource(), LED_COLOR_SOURCE_GAME);
    EXPECT_TRUE(led->GetSavedColor() == (ColorRGB { 0, 0, 0 }));
}

} // namespace

}  // namespace output_mapping_test
