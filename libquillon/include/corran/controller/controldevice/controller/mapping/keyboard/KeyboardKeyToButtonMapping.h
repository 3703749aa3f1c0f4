/*
 * Key events set the pressed state in the keyboard half; UpdatePad later carries it into the
 * caller's button mask.
 */
#pragma once
// Presses a console button while a key is held.
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

namespace Corran {

class KeyboardKeyToButtonMapping final : public KeyboardKeyToAnyMapping, public ControllerButtonMapping {
  public:
    // As the most derived class, this must construct the virtual ControllerInputMapping base
    // itself, which has no default constructor.
    KeyboardKeyToButtonMapping(uint8_t portIndex, uint16_t bitmask, int32_t scancode);

    void UpdatePad(uint16_t& padButtons) override;
    // MAPPING_TYPE_KEYBOARD.
    MappingType GetMappingType() override;
    // "P<port>-B<bitmask>-KB<scancode>".
    std::string GetButtonMappingId() override;
    // The record is keyed by the mapping id, so one key bound to two bitmasks has two records.
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
