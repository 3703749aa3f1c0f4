#pragma once
// Pushes a stick direction fully while a mouse button is held.
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

namespace Corran {

class MouseButtonToAxisDirectionMapping final : public MouseButtonToAnyMapping, public ControllerAxisDirectionMapping {
  public:
    MouseButtonToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex, Direction direction, MouseBtn button);

    // 85.0 while active, else 0.0.
    float GetNormalizedAxisDirectionValue() override;
    // MAPPING_TYPE_MOUSE.
    MappingType GetMappingType() override;
    // "P<port>-S<stick>-D<direction>-MOUSE<button>".
    std::string GetAxisDirectionMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
