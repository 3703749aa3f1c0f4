#pragma once
// Colours the LED of every SDL gamepad of the port that has one.
#include "corran/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

namespace Corran {

class SDLLEDMapping final : public ControllerLEDMapping {
  public:
    SDLLEDMapping(uint8_t portIndex, uint8_t colorSource, ColorRGB savedColor);

    // "SDL Gamepad".
    std::string GetPhysicalDeviceName() override;
    void SetLEDColor(ColorRGB color) override;
    // "P<port>".
    std::string GetLEDMappingId() override;
    void SaveToConfig() override;
    void EraseFromConfig() override;
};

} // namespace Corran
