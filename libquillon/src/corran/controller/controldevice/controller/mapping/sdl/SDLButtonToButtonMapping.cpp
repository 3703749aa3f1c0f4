/*
 * Sets a pad button's bits while a gamepad button is held on the mapping's port, with the reading
 * and the GUI check done by IsButtonDown.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"

namespace Corran {

SDLButtonToButtonMapping::SDLButtonToButtonMapping(uint8_t portIndex, uint16_t bitmask, int32_t sdlControllerButton)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad), SDLButtonToAnyMapping(sdlControllerButton),
      ControllerButtonMapping(PhysicalDeviceType::SDLGamepad, portIndex, bitmask) {}

void SDLButtonToButtonMapping::UpdatePad(uint16_t& padButtons) {
    if (IsButtonDown(mPortIndex)) {
        // The mask may hold more than one bit, and all of them are set together. Bits set by
        // earlier mappings are kept.
        padButtons |= mBitmask;
    }
}

MappingType SDLButtonToButtonMapping::GetMappingType() {
    return MAPPING_TYPE_GAMEPAD;
}

std::string SDLButtonToButtonMapping::GetButtonMappingId() {
    return GetButtonIdPrefix() + "SDLB" + std::to_string(mControllerButton);
}

void SDLButtonToButtonMapping::SaveToConfig() {
    SaveButtonRecord("SDLButtonToButtonMapping", GetSourceRecordFields());
}

void SDLButtonToButtonMapping::EraseFromConfig() {
    EraseButtonRecord(GetSourceRecordFields());
}

} // namespace Corran
