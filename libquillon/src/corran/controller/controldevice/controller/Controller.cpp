/*
 * Gathers the buttons, sticks, gyro, rumble and LED of one port and applies loading, clearing,
 * defaults and input events to them as a group. Buttons, sticks and gyro share one mapping lock,
 * created here: changes to the whole set hold it exclusively, and event delivery holds it shared.
 * Rumble and LED are not given that lock and are handled after it is released. Methods that change
 * mappings also open a config save batch that outlives the lock.
 */
#include "corran/controller/controldevice/controller/Controller.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/ControllerButton.h"
#include "corran/controller/controldevice/controller/ControllerGyro.h"
#include "corran/controller/controldevice/controller/ControllerLED.h"
#include "corran/controller/controldevice/controller/ControllerRumble.h"
#include "corran/controller/controldevice/controller/ControllerStick.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"

#include <spdlog/spdlog.h>

#include <mutex>

namespace Corran {

// The sticks and gyro copy the lock pointer while being constructed, so mMappingLock must be
// declared before them in the class; members are initialised in declaration order.
Controller::Controller(uint8_t portIndex, std::vector<uint16_t> bitmasks)
    : ControlDevice(portIndex), mMappingLock(std::make_shared<MappingLock>()),
      mLeftStick(std::make_shared<ControllerStick>(portIndex, LEFT_STICK, mMappingLock)),
      mRightStick(std::make_shared<ControllerStick>(portIndex, RIGHT_STICK, mMappingLock)),
      mGyro(std::make_shared<ControllerGyro>(portIndex, mMappingLock)),
      mRumble(std::make_shared<ControllerRumble>(portIndex)), mLED(std::make_shared<ControllerLED>(portIndex)) {
    for (const uint16_t bitmask : bitmasks) {
        // A bitmask listed twice yields one button, since the later one replaces the earlier.
        mButtons[bitmask] = std::make_shared<ControllerButton>(portIndex, bitmask, mMappingLock);
    }
}

Controller::~Controller() {
    SPDLOG_TRACE("destruct controller");
}

std::unordered_map<uint16_t, std::shared_ptr<ControllerButton>> Controller::GetAllButtons() {
    return mButtons;
}

// Null for a bitmask the controller was not built with.
std::shared_ptr<ControllerButton> Controller::GetButton(uint16_t bitmask) {
    const auto entry = mButtons.find(bitmask);
    return entry != mButtons.end() ? entry->second : nullptr;
}

std::shared_ptr<ControllerStick> Controller::GetLeftStick() {
    return mLeftStick;
}

std::shared_ptr<ControllerStick> Controller::GetRightStick() {
    return mRightStick;
}

std::shared_ptr<ControllerGyro> Controller::GetGyro() {
    return mGyro;
}

std::shared_ptr<ControllerRumble> Controller::GetRumble() {
    return mRumble;
}

std::shared_ptr<ControllerLED> Controller::GetLED() {
    return mLED;
}

uint8_t Controller::GetPortIndex() {
    return mPortIndex;
}

// Without console variables the port counts as not configured.
bool Controller::HasConfig() {
    const auto cvars = GetControllerConsoleVariables();
    return cvars != nullptr && cvars->GetInteger((PortConfigPrefix(mPortIndex) + "HasConfig").c_str(), 0) != 0;
}

// Adds to the mappings already present rather than replacing them. The port is marked as
// configured even when the device type has no defaults for some of its parts.
void Controller::AddDefaultMappings(PhysicalDeviceType deviceType) {
    const ControllerConfigSaveBatch batch;
    {
        // Keeps events out until the whole set is changed. The buttons lock the same object again
        // inside their own methods, so MappingLock must let the owning thread re-enter, both
        // exclusively and shared.
        std::unique_lock lock(*mMappingLock);
        for (const auto& [bitmask, button] : mButtons) {
            button->AddDefaultMappings(deviceType);
        }
        mLeftStick->AddDefaultMappings(deviceType);
        mRightStick->AddDefaultMappings(deviceType);
    }
    // ControllerRumble guards its table with its own mutex, so the mapping lock is not needed
    // here.
    GetRumble()->AddDefaultMappings(deviceType);
    MarkPortConfigured(mPortIndex);
    SaveControllerConfig();
}

void Controller::ClearAllMappings() {
    const ControllerConfigSaveBatch batch;
    {
        std::unique_lock lock(*mMappingLock);
        for (const auto& [bitmask, button] : mButtons) {
            button->ClearAllButtonMappings();
        }
        mLeftStick->ClearAllMappings();
        mRightStick->ClearAllMappings();
        mGyro->ClearGyroMapping();
    }
    GetRumble()->ClearAllMappings();
    mLED->ClearAllMappings();
}

void Controller::ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType) {
    const ControllerConfigSaveBatch batch;
    {
        std::unique_lock lock(*mMappingLock);
        for (const auto& [bitmask, button] : mButtons) {
            button->ClearAllButtonMappingsForDeviceType(deviceType);
        }
        mLeftStick->ClearAllMappingsForDeviceType(deviceType);
        mRightStick->ClearAllMappingsForDeviceType(deviceType);
        // The gyro has a single mapping rather than a table, so its device type is checked here
        // before it is cleared.
        const auto gyroMapping = mGyro->GetGyroMapping();
        if (gyroMapping != nullptr && gyroMapping->GetPhysicalDeviceType() == deviceType) {
            mGyro->ClearGyroMapping();
        }
    }
    GetRumble()->ClearAllMappingsForDeviceType(deviceType);
    mLED->ClearAllMappingsForDeviceType(deviceType);
}

void Controller::ReloadAllMappingsFromConfig() {
    const ControllerConfigSaveBatch batch;
    {
        // The parts empty their tables before refilling them; under this lock, no event is matched
        // against a half-loaded set.
        std::unique_lock lock(*mMappingLock);
        for (const auto& [bitmask, button] : mButtons) {
            button->ReloadAllMappingsFromConfig();
        }
        mLeftStick->ReloadAllMappingsFromConfig();
        mRightStick->ReloadAllMappingsFromConfig();
        mGyro->ReloadGyroMappingFromConfig();
    }
    GetRumble()->ReloadAllMappingsFromConfig();
    mLED->ReloadAllMappingsFromConfig();
}

bool Controller::ProcessKeyboardEvent(KbEventType eventType, int32_t scancode) {
    // The buttons' event methods take no lock themselves and rely on this one. It is shared, so
    // deliveries can overlap each other but not a change of the mappings.
    std::shared_lock lock(*mMappingLock);
    bool used = false;
    for (const auto& [bitmask, button] : mButtons) {
        // The same key may be mapped to several buttons, so each is offered the event even once
        // used is true.
        used = button->ProcessKeyboardEvent(eventType, scancode) || used;
    }
    used = mLeftStick->ProcessKeyboardEvent(eventType, scancode) || used;
    used = mRightStick->ProcessKeyboardEvent(eventType, scancode) || used;
    return used;
}

bool Controller::ProcessMouseButtonEvent(bool isPressed, MouseBtn button) {
    std::shared_lock lock(*mMappingLock);
    bool used = false;
    for (const auto& [bitmask, controllerButton] : mButtons) {
        used = controllerButton->ProcessMouseButtonEvent(isPressed, button) || used;
    }
    // As with the keyboard, both sticks get the event whatever the buttons answered.
    used = mLeftStick->ProcessMouseButtonEvent(isPressed, button) || used;
    used = mRightStick->ProcessMouseButtonEvent(isPressed, button) || used;
    return used;
}

} // namespace Corran
