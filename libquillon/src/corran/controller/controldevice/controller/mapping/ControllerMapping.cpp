/*
 * Holds the physical device type that a mapping is built with and hands it back; the device name
 * here is a fixed "Unknown".
 */
#include "corran/controller/controldevice/controller/mapping/ControllerMapping.h"

namespace Corran {

ControllerMapping::ControllerMapping(PhysicalDeviceType physicalDeviceType) : mPhysicalDeviceType(physicalDeviceType) {}

ControllerMapping::~ControllerMapping() = default;

std::string ControllerMapping::GetPhysicalDeviceName() {
    return "Unknown";
}

PhysicalDeviceType ControllerMapping::GetPhysicalDeviceType() {
    return mPhysicalDeviceType;
}

} // namespace Corran
