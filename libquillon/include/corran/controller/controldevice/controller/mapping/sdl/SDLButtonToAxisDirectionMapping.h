#pragma once
// Pushes a stick direction fully while any of the port's gamepads holds an SDL button.
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAnyMapping.h"

namespace Corran {

class SDLButtonToAxisDirectionMapping final : public ControllerAxisDirectionMapping, public SDLButtonToAnyMapping {
  public:
    SDLButtonToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex, Direction direction,
                                    int32_t sdlControllerButton);

    // 85.0 while held, else 0.0.
    float GetNormalizedAxisDirectionValue() override;
    // MAPPING_TYPE_GAMEPAD.
    MappingType GetMappingType() override;
    // "P<port>-S<stick>-D<direction>-SDLB<button>".
    std::string GetAxisDirectionMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
