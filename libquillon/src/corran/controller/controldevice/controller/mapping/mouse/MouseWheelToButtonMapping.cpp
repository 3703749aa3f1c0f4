/*
 * Sets a pad button's bits when the wheel moved in the mapped direction. It reads the directions
 * of the latest WheelHandler update, not the buffer, so the press ends with the first update that
 * sees no motion.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToButtonMapping.h"

#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"

namespace Corran {

MouseWheelToButtonMapping::MouseWheelToButtonMapping(uint8_t portIndex, uint16_t bitmask, WheelDirection wheelDirection)
    : ControllerInputMapping(PhysicalDeviceType::Mouse), MouseWheelToAnyMapping(wheelDirection),
      ControllerButtonMapping(PhysicalDeviceType::Mouse, portIndex, bitmask) {}

void MouseWheelToButtonMapping::UpdatePad(uint16_t& padButtons) {
    if (ShouldGuiCaptureMouseInput()) {
        return;
    }
    const auto [directionX, directionY] = WheelHandler::GetInstance()->GetDirections();
    // The wheel can move on both axes in one update, so a match on either is enough. A diagonal
    // scroll can thus trigger a horizontal and a vertical mapping together.
    if (mWheelDirection == directionX || mWheelDirection == directionY) {
        padButtons |= mBitmask;
    }
}

MappingType MouseWheelToButtonMapping::GetMappingType() {
    return MAPPING_TYPE_MOUSE;
}

std::string MouseWheelToButtonMapping::GetButtonMappingId() {
    return GetButtonIdPrefix() + "WHEEL" + std::to_string(mWheelDirection);
}

void MouseWheelToButtonMapping::SaveToConfig() {
    SaveButtonRecord("MouseWheelToButtonMapping", GetSourceRecordFields());
}

void MouseWheelToButtonMapping::EraseFromConfig() {
    EraseButtonRecord(GetSourceRecordFields());
}

} // namespace Corran
