#pragma once
// Pushes a stick direction fully while a key is held.
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

namespace Corran {

class KeyboardKeyToAxisDirectionMapping final : public KeyboardKeyToAnyMapping, public ControllerAxisDirectionMapping {
  public:
    KeyboardKeyToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex, Direction direction, int32_t scancode);

    // 85.0 while active, else 0.0.
    float GetNormalizedAxisDirectionValue() override;
    // MAPPING_TYPE_KEYBOARD.
    MappingType GetMappingType() override;
    // "P<port>-S<stick>-D<direction>-KB<scancode>".
    std::string GetAxisDirectionMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
