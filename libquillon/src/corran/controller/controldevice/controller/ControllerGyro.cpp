/*
 * Holds at most one gyro mapping for a port and keeps its id in the configuration. The mapping is
 * set directly, learned from gamepad input or recreated from the saved id. Changes take the lock
 * shared with the controller's buttons and sticks; UpdatePad reads the mapping without taking it.
 */
#include "corran/controller/controldevice/controller/ControllerGyro.h"

#include "corran/config/ConsoleVariable.h"
#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/factories/GyroMappingFactory.h"

#include <mutex>

namespace Corran {

ControllerGyro::ControllerGyro(uint8_t portIndex, std::shared_ptr<MappingLock> lock)
    : mPortIndex(portIndex), mLock(std::move(lock)) {}

std::string ControllerGyro::GetMappingIdKey() {
    return PortConfigPrefix(mPortIndex) + "Gyro.GyroMappingId";
}

// Without a mapping, x and y keep the values the caller passed in.
void ControllerGyro::UpdatePad(float& x, float& y) {
    if (mGyroMapping != nullptr) {
        mGyroMapping->UpdatePad(x, y);
    }
}

bool ControllerGyro::SetGyroMappingFromRawPress() {
    // The input is looked up before locking, so a call that finds nothing never waits for the
    // lock.
    auto mapping = CreateGyroMappingFromSDLInput(mPortIndex);
    if (mapping == nullptr) {
        return false;
    }
    std::unique_lock lock(*mLock);
    mGyroMapping = std::move(mapping);
    mGyroMapping->SaveToConfig();
    SaveGyroMappingIdToConfig();
    MarkPortConfigured(mPortIndex);
    SaveControllerConfig();
    return true;
}

// Changes memory only; neither the mapping nor its id is saved. Null is accepted and leaves the
// gyro unmapped.
void ControllerGyro::SetGyroMapping(std::shared_ptr<ControllerGyroMapping> mapping) {
    std::unique_lock lock(*mLock);
    mGyroMapping = std::move(mapping);
}

void ControllerGyro::ClearGyroMapping() {
    std::unique_lock lock(*mLock);
    if (mGyroMapping == nullptr) {
        return;
    }
    // The record is erased through the mapping, so this must come before the pointer is dropped.
    mGyroMapping->EraseFromConfig();
    mGyroMapping = nullptr;
    SaveGyroMappingIdToConfig();
}

void ControllerGyro::ReloadGyroMappingFromConfig() {
    std::unique_lock lock(*mLock);
    const auto cvars = GetControllerConsoleVariables();
    const std::string id = cvars != nullptr ? cvars->GetString(GetMappingIdKey().c_str(), "") : "";
    // No saved id, or no console variables, means no mapping, and the configuration is left
    // untouched.
    if (id.empty()) {
        mGyroMapping = nullptr;
        return;
    }
    mGyroMapping = CreateGyroMappingFromConfig(mPortIndex, id);
    if (mGyroMapping != nullptr) {
        mGyroMapping->SaveToConfig();
    }
    // Without a mapping this removes the id of a record that gave none.
    SaveGyroMappingIdToConfig();
}

void ControllerGyro::SaveGyroMappingIdToConfig() {
    // Taken again under the exclusive lock of the callers above, so it relies on re-entry.
    std::shared_lock lock(*mLock);
    if (const auto cvars = GetControllerConsoleVariables()) {
        if (mGyroMapping != nullptr) {
            cvars->SetString(GetMappingIdKey().c_str(), mGyroMapping->GetGyroMappingId().c_str());
        } else {
            // With no mapping the variable is removed, which the next reload reads as an empty id.
            cvars->ClearVariable(GetMappingIdKey().c_str());
        }
        cvars->Save();
    }
}

std::shared_ptr<ControllerGyroMapping> ControllerGyro::GetGyroMapping() {
    std::shared_lock lock(*mLock);
    return mGyroMapping;
}

} // namespace Corran
