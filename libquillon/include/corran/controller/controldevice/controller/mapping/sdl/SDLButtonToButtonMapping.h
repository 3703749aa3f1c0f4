#pragma once
// Presses a console button while any of the port's gamepads holds an SDL button.
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAnyMapping.h"

namespace Corran {

class SDLButtonToButtonMapping final : public SDLButtonToAnyMapping, public ControllerButtonMapping {
  public:
    SDLButtonToButtonMapping(uint8_t portIndex, uint16_t bitmask, int32_t sdlControllerButton);

    void UpdatePad(uint16_t& padButtons) override;
    // MAPPING_TYPE_GAMEPAD.
    MappingType GetMappingType() override;
    // "P<port>-B<bitmask>-SDLB<button>".
    std::string GetButtonMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
