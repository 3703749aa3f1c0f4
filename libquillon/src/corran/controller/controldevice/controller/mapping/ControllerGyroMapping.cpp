/*
 * Holds the port and the sensitivity of a gyro mapping, as a percentage for display and comparison
 * and as a factor, and saves the mapping whenever the sensitivity is set.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

namespace Corran {

namespace {

constexpr uint8_t kDefaultSensitivityPercent = 100;

} // namespace

ControllerGyroMapping::ControllerGyroMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex,
                                             float sensitivity)
    : ControllerInputMapping(physicalDeviceType), mPortIndex(portIndex),
      mSensitivityPercent(static_cast<uint8_t>(sensitivity * 100.0)), mSensitivity(sensitivity) {}

ControllerGyroMapping::~ControllerGyroMapping() = default;

uint8_t ControllerGyroMapping::GetSensitivityPercent() {
    return mSensitivityPercent;
}

// Updates both forms before saving, so that they agree in what is stored: 50 percent gives a
// factor of 0.5.
void ControllerGyroMapping::SetSensitivity(uint8_t sensitivityPercent) {
    mSensitivityPercent = sensitivityPercent;
    mSensitivity = static_cast<float>(sensitivityPercent / 100.0);
    SaveToConfig();
}

void ControllerGyroMapping::ResetSensitivityToDefault() {
    SetSensitivity(kDefaultSensitivityPercent);
}

// Compares the whole percentage, so no float rounding is involved.
bool ControllerGyroMapping::SensitivityIsDefault() {
    return mSensitivityPercent == kDefaultSensitivityPercent;
}

} // namespace Corran
