/*
 * Holds the wheel direction that the wheel mappings react to, with its display name and record
 * field. It stores no pressed state; the derived mappings ask WheelHandler when they are polled.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAnyMapping.h"

namespace Corran {

MouseWheelToAnyMapping::MouseWheelToAnyMapping(WheelDirection wheelDirection)
    : ControllerInputMapping(PhysicalDeviceType::Mouse), mWheelDirection(wheelDirection) {}

MouseWheelToAnyMapping::~MouseWheelToAnyMapping() = default;

std::string MouseWheelToAnyMapping::GetPhysicalDeviceName() {
    return "Mouse";
}

std::string MouseWheelToAnyMapping::GetPhysicalInputName() {
    return GetWheelDirectionName(mWheelDirection);
}

MappingRecordFields MouseWheelToAnyMapping::GetSourceRecordFields() {
    return { { "WheelDirection", mWheelDirection } };
}

} // namespace Corran
