/*
 * Turns a held mouse button into full deflection of one stick direction, with the button state
 * coming from MouseButtonToAnyMapping.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"

namespace Corran {

MouseButtonToAxisDirectionMapping::MouseButtonToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex,
                                                                     Direction direction, MouseBtn button)
    : ControllerInputMapping(PhysicalDeviceType::Mouse), MouseButtonToAnyMapping(button),
      ControllerAxisDirectionMapping(PhysicalDeviceType::Mouse, portIndex, stickIndex, direction) {}

float MouseButtonToAxisDirectionMapping::GetNormalizedAxisDirectionValue() {
    // There is no halfway value: 85 while the button is active, and 0 when it is released or the
    // GUI captures the mouse.
    return IsActive() ? 85.0f : 0.0f;
}

MappingType MouseButtonToAxisDirectionMapping::GetMappingType() {
    return MAPPING_TYPE_MOUSE;
}

std::string MouseButtonToAxisDirectionMapping::GetAxisDirectionMappingId() {
    // The button's numeric value goes into the ID, so a value of 2 ends it in "MOUSE2".
    // Renumbering MouseBtn would change the IDs.
    return GetAxisDirectionIdPrefix() + "MOUSE" + std::to_string(mButton);
}

void MouseButtonToAxisDirectionMapping::SaveToConfig() {
    SaveAxisDirectionRecord("MouseButtonToAxisDirectionMapping", GetSourceRecordFields());
}

void MouseButtonToAxisDirectionMapping::EraseFromConfig() {
    EraseAxisDirectionRecord(GetSourceRecordFields());
}

} // namespace Corran
