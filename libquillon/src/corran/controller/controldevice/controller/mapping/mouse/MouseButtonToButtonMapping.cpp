/*
 * Sets a pad button's bits while a mouse button is held, with the state and the GUI check coming
 * from MouseButtonToAnyMapping.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"

namespace Corran {

MouseButtonToButtonMapping::MouseButtonToButtonMapping(uint8_t portIndex, uint16_t bitmask, MouseBtn button)
    : ControllerInputMapping(PhysicalDeviceType::Mouse), MouseButtonToAnyMapping(button),
      ControllerButtonMapping(PhysicalDeviceType::Mouse, portIndex, bitmask) {}

void MouseButtonToButtonMapping::UpdatePad(uint16_t& padButtons) {
    if (IsActive()) {
        // An inactive mapping leaves the pad untouched and does not clear its bits, because
        // another mapping may have set the same ones during this pass.
        padButtons |= mBitmask;
    }
}

MappingType MouseButtonToButtonMapping::GetMappingType() {
    return MAPPING_TYPE_MOUSE;
}

std::string MouseButtonToButtonMapping::GetButtonMappingId() {
    return GetButtonIdPrefix() + "MOUSE" + std::to_string(mButton);
}

void MouseButtonToButtonMapping::SaveToConfig() {
    SaveButtonRecord("MouseButtonToButtonMapping", GetSourceRecordFields());
}

void MouseButtonToButtonMapping::EraseFromConfig() {
    EraseButtonRecord(GetSourceRecordFields());
}

} // namespace Corran
