// The connected gamepads per port and the global SDL device settings.
#include "ControllerFixture.h"
#include "support/LogCapture.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/physicaldevice/ConnectedPhysicalDeviceManager.h"
#include "corran/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace physical_device_test {

namespace {

using Corran::ConnectedPhysicalDeviceManager;

class PhysicalDeviceTest : public qztest::ControllerTest {
  protected:
    // Asks the deck on each call, so the tests hold no manager of their own.
    std::shared_ptr<ConnectedPhysicalDeviceManager> Manager() { return Deck()->GetConnectedPhysicalDeviceManager(); }
};

TEST_F(PhysicalDeviceTest, EveryGamepadDrivesTheFirstPortOnly) {
    qztest::VirtualGamepad first({ .name = "First" });
    qztest::VirtualGamepad second({ .name = "Second" });
    RefreshGamepads();

    // The result maps instance ids to open SDL handles, which is why the handle can be compared
    // with the gamepad's own.
    const auto port1 = Manager()->GetConnectedSDLGamepadsForPort(0);
    ASSERT_TRUE(port1.contains(first.InstanceId()));
    ASSERT_TRUE(port1.contains(second.InstanceId()));
    EXPECT_EQ(port1.at(first.InstanceId()), first.Handle());
    // The refresh itself put the new gamepads on the ignore lists of the other ports; the test
    // never calls IgnoreGamepadForPort.
    for (uint8_t port = 1; port < 4; port++) {
        EXPECT_TRUE(Manager()->GetConnectedSDLGamepadsForPort(port).empty()) << int(port);
        EXPECT_TRUE(Manager()->PortIsIgnoringInstanceId(port, first.InstanceId()));
    }
    EXPECT_FALSE(Manager()->PortIsIgnoringInstanceId(0, first.InstanceId()));

    const auto names = Manager()->GetConnectedSDLGamepadNames();
    EXPECT_EQ(names.at(first.InstanceId()), "First");
    EXPECT_EQ(names.at(second.InstanceId()), "Second");
}

TEST_F(PhysicalDeviceTest, AnUnignoredGamepadDrivesTwoPortsUntilTheNextDeviceEvent) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    // Takes effect at once, without a refresh, and does not take the gamepad away from port 0.
    Manager()->UnignoreGamepadForPort(1, pad.InstanceId());
    EXPECT_TRUE(Manager()->GetConnectedSDLGamepadsForPort(0).contains(pad.InstanceId()));
    EXPECT_TRUE(Manager()->GetConnectedSDLGamepadsForPort(1).contains(pad.InstanceId()));
    EXPECT_FALSE(Manager()->GetIgnoredInstanceIdsForPort(1).contains(pad.InstanceId()));

    // No new gamepad has appeared, but a connect event still refreshes the list, and that puts
    // this one back on port 1's ignore list. Assignments to later ports therefore have to be made
    // again after a device event.
    Manager()->HandlePhysicalDeviceConnect(0);
    EXPECT_TRUE(Manager()->GetConnectedSDLGamepadsForPort(1).empty());
    EXPECT_TRUE(Manager()->GetIgnoredInstanceIdsForPort(1).contains(pad.InstanceId()));
}

TEST_F(PhysicalDeviceTest, IgnoringTheFirstPortsGamepadLeavesItWithout) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    // Also effective at once. Nothing takes over the gamepad, so port 0 is simply left without it.
    Manager()->IgnoreGamepadForPort(0, pad.InstanceId());
    EXPECT_FALSE(Manager()->GetConnectedSDLGamepadsForPort(0).contains(pad.InstanceId()));
    // The first port's ignore list survives a refresh.
    Manager()->HandlePhysicalDeviceDisconnect(pad.InstanceId());
    EXPECT_FALSE(Manager()->GetConnectedSDLGamepadsForPort(0).contains(pad.InstanceId()));
}

TEST_F(PhysicalDeviceTest, ARemovedGamepadLeavesTheListAtTheNextRefresh) {
    // Held by pointer so that the gamepad can be removed in the middle of the test. Its id is
    // copied out first, because the manager is asked about it after the object is gone.
    auto pad = std::make_unique<qztest::VirtualGamepad>();
    const SDL_JoystickID id = pad->InstanceId();
    RefreshGamepads();
    ASSERT_TRUE(Manager()->GetConnectedSDLGamepadsForPort(0).contains(id));
    pad.reset();
    // Removing the device does not call the manager here; the event handler is what makes it
    // rebuild its lists.
    Manager()->HandlePhysicalDeviceDisconnect(id);
    EXPECT_FALSE(Manager()->GetConnectedSDLGamepadsForPort(0).contains(id));
    EXPECT_FALSE(Manager()->GetConnectedSDLGamepadNames().contains(id));
}

TEST_F(PhysicalDeviceTest, AJoystickWithoutAGamepadMappingIsLeftOutWithAWarning) {
    qztest::VirtualGamepad joystick({ .name = "Flight Stick", .plainJoystick = true });
    // SDL writes a GUID as 32 hex digits, and one more byte holds the terminator.
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_JoystickFromInstanceID(joystick.InstanceId())), guid,
                              sizeof(guid));
    // Must exist before the refresh, which is when the warning is logged.
    qztest::LogCapture log;
    RefreshGamepads();
    EXPECT_FALSE(Manager()->GetConnectedSDLGamepadsForPort(0).contains(joystick.InstanceId()));
    // Only the start of the message is compared, so the reference that follows it is left open.
    EXPECT_TRUE(log.HasPrefix(spdlog::level::warn, std::string("SDL Joystick (GUID: ") + guid +
                                                       ") not recognized as gamepad.This is likely due to a "
                                                       "missing mapping string in gamecontrollerdb.txt. Refer to "))
        << log.Text();
}

TEST_F(PhysicalDeviceTest, AGamepadWithoutANameIsListedUnderItsGuid) {
    qztest::VirtualGamepad pad({ .name = "Nameless", .plainJoystick = true });
    char guid[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetGUID(SDL_JoystickFromInstanceID(pad.InstanceId())), guid, sizeof(guid));
    // The name field between the two commas is empty, which leaves SDL with no name to report
    // although the joystick has one. The mapping has to be added before the refresh, as it is what
    // turns the joystick into a gamepad. A return of 1 means it was new, not an update.
    ASSERT_EQ(SDL_GameControllerAddMapping((std::string(guid) + ",,a:b0,b:b1,leftx:a0,lefty:a1").c_str()), 1);

    qztest::LogCapture log;
    RefreshGamepads();
    ASSERT_TRUE(Manager()->GetConnectedSDLGamepadNames().contains(pad.InstanceId()));
    EXPECT_EQ(Manager()->GetConnectedSDLGamepadNames().at(pad.InstanceId()), guid);
    EXPECT_TRUE(
        log.Has(spdlog::level::warn,
                std::string("SDL_GameControllerName returned null. Setting name to GUID \"") + guid + "\" instead."))
        << log.Text();
}

// Records the function name each message carries.
struct FunctionNameSink : spdlog::sinks::base_sink<std::mutex> {
    // One entry per message in the order of logging, so the first message of the refresh is at the
    // front.
    std::vector<std::string> functions;

  protected:
    // base_sink calls this with its mutex held, so the vector needs no lock of its own. A message
    // logged without a source location has a null function name and is recorded as an empty
    // string.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        functions.emplace_back(msg.source.funcname != nullptr ? msg.source.funcname : "");
    }
    // base_sink declares this pure virtual, so it has to exist, but nothing is buffered here.
    void flush_() override {}
};

TEST_F(PhysicalDeviceTest, RefreshMessagesCarryTheRefreshsFullName) {
    // A joystick without a mapping guarantees that the refresh logs at least its warning.
    qztest::VirtualGamepad joystick({ .name = "Flight Stick", .plainJoystick = true });
    const auto sink = std::make_shared<FunctionNameSink>();
    // The default logger is global. It is put back right after the refresh and ahead of the
    // assertions, because a failing ASSERT returns from the test and would leave the sink in
    // place.
    const auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("functions", sink));
    RefreshGamepads();
    spdlog::set_default_logger(previous);
    ASSERT_FALSE(sink->functions.empty());
    // The name is expected with its namespace and class, not just the bare function name.
    EXPECT_EQ(sink->functions.front(), "Corran::ConnectedPhysicalDeviceManager::RefreshConnectedSDLGamepads");
}

TEST_F(PhysicalDeviceTest, RumbleThreadReadsWhileTheMainThreadRefreshes) {
    qztest::VirtualGamepad pad;
    RefreshGamepads();
    std::atomic<bool> done = false;
    // Reads the list over and over while the main thread replaces it. A null handle would mean
    // that a half-built list was seen.
    std::thread reader([&] {
        while (!done) {
            for (const auto& [id, handle] : Manager()->GetConnectedSDLGamepadsForPort(0)) {
                EXPECT_NE(handle, nullptr);
            }
        }
    });
    for (int i = 0; i < 200; i++) {
        RefreshGamepads();
    }
    // Has to come before the join, since the reader loops until it sees the flag.
    done = true;
    reader.join();
}

class DeviceSettingsTest : public qztest::ControllerTest {};

TEST_F(DeviceSettingsTest, MissingThresholdsReadAs25) {
    // Neither variable has been set in this test, so both values come from the defaults.
    Corran::GlobalSDLDeviceSettings settings;
    EXPECT_EQ(settings.GetStickAxisThresholdPercentage(), 25);
    EXPECT_EQ(settings.GetTriggerAxisThresholdPercentage(), 25);
}

TEST_F(DeviceSettingsTest, ThresholdsAreReadAtCreationAndWrittenOnlyBySave) {
    const char* stickKey = "gSettings.Controllers.GlobalSDLDeviceSettings.StickAxisThresholdPercentage";
    const char* triggerKey = "gSettings.Controllers.GlobalSDLDeviceSettings.TriggerAxisThresholdPercentage";
    // Set before the object is created, because the constructor is what reads the variables. Two
    // different values show that stick and trigger are not mixed up.
    CVars()->SetInteger(stickKey, 40);
    CVars()->SetInteger(triggerKey, 60);
    Corran::GlobalSDLDeviceSettings settings;
    EXPECT_EQ(settings.GetStickAxisThresholdPercentage(), 40);
    EXPECT_EQ(settings.GetTriggerAxisThresholdPercentage(), 60);

    // The setters change the object only. The variable still reads 40 below and the config has no
    // key until SaveToConfig runs.
    settings.SetStickAxisThresholdPercentage(10);
    settings.SetTriggerAxisThresholdPercentage(90);
    EXPECT_EQ(settings.GetStickAxisThresholdPercentage(), 10);
    EXPECT_EQ(CVars()->GetInteger(stickKey, 0), 40);
    EXPECT_FALSE(ConfigHas(stickKey));

    // Writes both thresholds, first seen here in the variables and then in the config file.
    settings.SaveToConfig();
    EXPECT_EQ(CVars()->GetInteger(stickKey, 0), 10);
    EXPECT_EQ(CVars()->GetInteger(triggerKey, 0), 90);
    EXPECT_TRUE(ConfigHas(stickKey));
    EXPECT_TRUE(ConfigHas(triggerKey));
}

} // namespace

}  // namespace physical_device_test
