#pragma once
// Pushes a stick direction as far as the port's gamepads push an SDL axis in one
// direction, the largest over the gamepads.
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAnyMapping.h"

namespace Corran {

class SDLAxisDirectionToAxisDirectionMapping final : public ControllerAxisDirectionMapping,
                                                     public SDLAxisDirectionToAnyMapping {
  public:
    SDLAxisDirectionToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex, Direction direction,
                                           int32_t sdlControllerAxis, AxisDirection axisDirection);

    // The deflection scaled to 0..85, not clamped: -32768 gives a little over 85.
    float GetNormalizedAxisDirectionValue() override;
    // MAPPING_TYPE_GAMEPAD.
    MappingType GetMappingType() override;
    // "P<port>-S<stick>-D<direction>-SDLA<axis>-ADP" or "-ADN".
    std::string GetAxisDirectionMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
