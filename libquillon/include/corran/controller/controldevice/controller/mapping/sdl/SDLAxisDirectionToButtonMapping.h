#pragma once
// Presses a console button while any of the port's gamepads pushes an SDL axis past the
// deck's stick or trigger threshold in one direction.
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAnyMapping.h"

namespace Corran {

class SDLAxisDirectionToButtonMapping final : public ControllerButtonMapping, public SDLAxisDirectionToAnyMapping {
  public:
    SDLAxisDirectionToButtonMapping(uint8_t portIndex, uint16_t bitmask, int32_t sdlControllerAxis,
                                    AxisDirection axisDirection);

    void UpdatePad(uint16_t& padButtons) override;
    // MAPPING_TYPE_GAMEPAD.
    MappingType GetMappingType() override;
    // "P<port>-B<bitmask>-SDLA<axis>-ADP" for the positive direction, "-ADN" for the negative.
    std::string GetButtonMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
