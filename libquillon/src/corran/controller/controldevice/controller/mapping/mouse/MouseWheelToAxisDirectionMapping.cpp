/*
 * Turns wheel motion in one direction into full stick deflection. It reads the decaying buffer of
 * WheelHandler, so the stick stays deflected for some updates after the wheel has stopped.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAxisDirectionMapping.h"

#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"

namespace Corran {

MouseWheelToAxisDirectionMapping::MouseWheelToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex,
                                                                   Direction direction, WheelDirection wheelDirection)
    : ControllerInputMapping(PhysicalDeviceType::Mouse), MouseWheelToAnyMapping(wheelDirection),
      ControllerAxisDirectionMapping(PhysicalDeviceType::Mouse, portIndex, stickIndex, direction) {}

float MouseWheelToAxisDirectionMapping::GetNormalizedAxisDirectionValue() {
    // The wheel state is shared and has no GUI check of its own, so the check is made here.
    if (ShouldGuiCaptureMouseInput()) {
        return 0.0f;
    }
    // The buffered amount decides only how long the deflection lasts, not how strong it is: 0.5
    // and 3 both give 85.
    return WheelHandler::GetInstance()->GetBufferedDirectionValue(mWheelDirection) > 0.0f ? 85.0f : 0.0f;
}

MappingType MouseWheelToAxisDirectionMapping::GetMappingType() {
    return MAPPING_TYPE_MOUSE;
}

std::string MouseWheelToAxisDirectionMapping::GetAxisDirectionMappingId() {
    return GetAxisDirectionIdPrefix() + "WHEEL" + std::to_string(mWheelDirection);
}

void MouseWheelToAxisDirectionMapping::SaveToConfig() {
    SaveAxisDirectionRecord("MouseWheelToAxisDirectionMapping", GetSourceRecordFields());
}

void MouseWheelToAxisDirectionMapping::EraseFromConfig() {
    EraseAxisDirectionRecord(GetSourceRecordFields());
}

} // namespace Corran
