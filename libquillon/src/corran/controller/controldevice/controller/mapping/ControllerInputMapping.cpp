/*
 * Passes the device type to the base and answers "Unknown" when asked for the name of the device
 * or of the input.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

namespace Corran {

ControllerInputMapping::ControllerInputMapping(PhysicalDeviceType physicalDeviceType)
    : ControllerMapping(physicalDeviceType) {}

std::string ControllerInputMapping::GetPhysicalDeviceName() {
    return "Unknown";
}

std::string ControllerInputMapping::GetPhysicalInputName() {
    return "Unknown";
}

} // namespace Corran
