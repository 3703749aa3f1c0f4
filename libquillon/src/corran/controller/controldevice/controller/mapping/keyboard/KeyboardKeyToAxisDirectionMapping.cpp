/*
 * Turns a held key into full deflection of one stick direction, taking the key state from
 * KeyboardKeyToAnyMapping and storing the mapping as an axis direction record.
 */
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"

namespace Corran {

KeyboardKeyToAxisDirectionMapping::KeyboardKeyToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex,
                                                                     Direction direction, int32_t scancode)
    : ControllerInputMapping(PhysicalDeviceType::Keyboard), KeyboardKeyToAnyMapping(scancode),
      ControllerAxisDirectionMapping(PhysicalDeviceType::Keyboard, portIndex, stickIndex, direction) {}

float KeyboardKeyToAxisDirectionMapping::GetNormalizedAxisDirectionValue() {
    // A key has no travel, so the result is either nothing or 85, the value a gamepad axis mapping
    // gives at a reading of 32767.
    return IsActive() ? 85.0f : 0.0f;
}

MappingType KeyboardKeyToAxisDirectionMapping::GetMappingType() {
    return MAPPING_TYPE_KEYBOARD;
}

std::string KeyboardKeyToAxisDirectionMapping::GetAxisDirectionMappingId() {
    // Scancode 30, for example, gives the prefix followed by "KB30".
    return GetAxisDirectionIdPrefix() + "KB" + std::to_string(mKeyboardScancode);
}

void KeyboardKeyToAxisDirectionMapping::SaveToConfig() {
    SaveAxisDirectionRecord("KeyboardKeyToAxisDirectionMapping", GetSourceRecordFields());
}

void KeyboardKeyToAxisDirectionMapping::EraseFromConfig() {
    // Must name the same source fields as SaveToConfig, hence the shared helper.
    EraseAxisDirectionRecord(GetSourceRecordFields());
}

} // namespace Corran
