#pragma once
// Presses a console button for each pad fill whose wheel update saw motion this way.
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAnyMapping.h"

namespace Corran {

class MouseWheelToButtonMapping final : public MouseWheelToAnyMapping, public ControllerButtonMapping {
  public:
    MouseWheelToButtonMapping(uint8_t portIndex, uint16_t bitmask, WheelDirection wheelDirection);

    void UpdatePad(uint16_t& padButtons) override;
    // MAPPING_TYPE_MOUSE.
    MappingType GetMappingType() override;
    // "P<port>-B<bitmask>-WHEEL<direction>".
    std::string GetButtonMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
