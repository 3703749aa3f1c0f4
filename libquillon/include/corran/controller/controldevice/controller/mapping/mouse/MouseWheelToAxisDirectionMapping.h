#pragma once
// Pushes a stick direction fully while the wheel's buffered motion this way lasts.
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAnyMapping.h"

namespace Corran {

class MouseWheelToAxisDirectionMapping final : public MouseWheelToAnyMapping, public ControllerAxisDirectionMapping {
  public:
    MouseWheelToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex, Direction direction,
                                     WheelDirection wheelDirection);

    // 85.0 while the buffered value of the direction is above 0 and the GUI does not take
    // the mouse, else 0.0.
    float GetNormalizedAxisDirectionValue() override;
    // MAPPING_TYPE_MOUSE.
    MappingType GetMappingType() override;
    // "P<port>-S<stick>-D<direction>-WHEEL<direction>".
    std::string GetAxisDirectionMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
