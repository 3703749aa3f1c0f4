/*
 * Holds two rumble strengths for a port, low and high frequency, as percentages that can be read,
 * set, compared with the default and reset to it. The setters change the members alone: nothing in
 * them saves the value or drives a motor.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"

namespace Corran {

namespace {

// RumbleMappingFactory.cpp has its own constant with this value for new mappings; if the two
// differ, a freshly made mapping no longer counts as default.
constexpr uint8_t kDefaultIntensityPercentage = 50;

} // namespace

ControllerRumbleMapping::ControllerRumbleMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex,
                                                 uint8_t lowFrequencyIntensityPercentage,
                                                 uint8_t highFrequencyIntensityPercentage)
    : ControllerMapping(physicalDeviceType), mPortIndex(portIndex),
      mLowFrequencyIntensityPercentage(lowFrequencyIntensityPercentage),
      mHighFrequencyIntensityPercentage(highFrequencyIntensityPercentage) {}

void ControllerRumbleMapping::SetLowFrequencyIntensity(uint8_t intensityPercentage) {
    mLowFrequencyIntensityPercentage = intensityPercentage;
}

void ControllerRumbleMapping::SetHighFrequencyIntensity(uint8_t intensityPercentage) {
    mHighFrequencyIntensityPercentage = intensityPercentage;
}

uint8_t ControllerRumbleMapping::GetLowFrequencyIntensityPercentage() {
    return mLowFrequencyIntensityPercentage;
}

uint8_t ControllerRumbleMapping::GetHighFrequencyIntensityPercentage() {
    return mHighFrequencyIntensityPercentage;
}

// Compares values, not history: an intensity set to 50 by hand counts as default, 51 does not.
bool ControllerRumbleMapping::LowFrequencyIntensityIsDefault() {
    return mLowFrequencyIntensityPercentage == kDefaultIntensityPercentage;
}

bool ControllerRumbleMapping::HighFrequencyIntensityIsDefault() {
    return mHighFrequencyIntensityPercentage == kDefaultIntensityPercentage;
}

void ControllerRumbleMapping::ResetLowFrequencyIntensityToDefault() {
    SetLowFrequencyIntensity(kDefaultIntensityPercentage);
}

void ControllerRumbleMapping::ResetHighFrequencyIntensityToDefault() {
    SetHighFrequencyIntensity(kDefaultIntensityPercentage);
}

} // namespace Corran
