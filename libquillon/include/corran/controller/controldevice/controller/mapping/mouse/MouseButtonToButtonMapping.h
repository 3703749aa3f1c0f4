#pragma once
// Presses a console button while a mouse button is held.
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

namespace Corran {

class MouseButtonToButtonMapping final : public MouseButtonToAnyMapping, public ControllerButtonMapping {
  public:
    MouseButtonToButtonMapping(uint8_t portIndex, uint16_t bitmask, MouseBtn button);

    void UpdatePad(uint16_t& padButtons) override;
    // MAPPING_TYPE_MOUSE.
    MappingType GetMappingType() override;
    // "P<port>-B<bitmask>-MOUSE<button>".
    std::string GetButtonMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
