/*
 * Turns a held gamepad button into full deflection of one stick direction, with the button read
 * through SDLButtonToAnyMapping.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"

namespace Corran {

SDLButtonToAxisDirectionMapping::SDLButtonToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex,
                                                                 Direction direction, int32_t sdlControllerButton)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad),
      ControllerAxisDirectionMapping(PhysicalDeviceType::SDLGamepad, portIndex, stickIndex, direction),
      SDLButtonToAnyMapping(sdlControllerButton) {}

float SDLButtonToAxisDirectionMapping::GetNormalizedAxisDirectionValue() {
    // Passes the port of the axis mapping, so only gamepads assigned to that port count. The GUI
    // check is inside IsButtonDown, and a digital button gives 0 or the full 85.
    return IsButtonDown(mPortIndex) ? 85.0f : 0.0f;
}

MappingType SDLButtonToAxisDirectionMapping::GetMappingType() {
    return MAPPING_TYPE_GAMEPAD;
}

std::string SDLButtonToAxisDirectionMapping::GetAxisDirectionMappingId() {
    // "SDLB" keeps button sources apart from axis sources, which use "SDLA": button 1 ends in
    // "SDLB1".
    return GetAxisDirectionIdPrefix() + "SDLB" + std::to_string(mControllerButton);
}

void SDLButtonToAxisDirectionMapping::SaveToConfig() {
    SaveAxisDirectionRecord("SDLButtonToAxisDirectionMapping", GetSourceRecordFields());
}

void SDLButtonToAxisDirectionMapping::EraseFromConfig() {
    EraseAxisDirectionRecord(GetSourceRecordFields());
}

} // namespace Corran
