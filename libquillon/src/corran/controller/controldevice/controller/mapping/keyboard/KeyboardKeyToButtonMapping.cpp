/*
 * Sets a pad button's bits while a keyboard key is held, taking the key state from
 * KeyboardKeyToAnyMapping and storing the mapping as a button record.
 */
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"

namespace Corran {

KeyboardKeyToButtonMapping::KeyboardKeyToButtonMapping(uint8_t portIndex, uint16_t bitmask, int32_t scancode)
    : ControllerInputMapping(PhysicalDeviceType::Keyboard), KeyboardKeyToAnyMapping(scancode),
      ControllerButtonMapping(PhysicalDeviceType::Keyboard, portIndex, bitmask) {}

void KeyboardKeyToButtonMapping::UpdatePad(uint16_t& padButtons) {
    if (IsActive()) {
        // Bits are only added, so several mappings can feed one pad: 0x0010 with a mask of 0x8000
        // becomes 0x8010. Clearing released buttons is left to the caller.
        padButtons |= mBitmask;
    }
}

MappingType KeyboardKeyToButtonMapping::GetMappingType() {
    return MAPPING_TYPE_KEYBOARD;
}

std::string KeyboardKeyToButtonMapping::GetButtonMappingId() {
    return GetButtonIdPrefix() + "KB" + std::to_string(mKeyboardScancode);
}

void KeyboardKeyToButtonMapping::SaveToConfig() {
    SaveButtonRecord("KeyboardKeyToButtonMapping", GetSourceRecordFields());
}

void KeyboardKeyToButtonMapping::EraseFromConfig() {
    EraseButtonRecord(GetSourceRecordFields());
}

} // namespace Corran
