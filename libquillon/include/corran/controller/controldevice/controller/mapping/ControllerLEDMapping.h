#pragma once
// An output mapping that colours the LEDs of a port's devices. One per port: its id is
// the port.
#include "corran/color.h"
#include "corran/controller/controldevice/controller/mapping/ControllerMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

// Where the colour sent to the LEDs comes from; the menus call them "Off", "Set" and "Game".
enum LEDColorSource : uint8_t {
    LED_COLOR_SOURCE_OFF = 0,
    LED_COLOR_SOURCE_SET = 1,
    LED_COLOR_SOURCE_GAME = 2,
};

class ControllerLEDMapping : public ControllerMapping {
  public:
    ControllerLEDMapping(PhysicalDeviceType physicalDeviceType, uint8_t portIndex, uint8_t colorSource,
                         ColorRGB savedColor);

    // Sends black, the saved colour or the given colour, as the colour source says.
    virtual void SetLEDColor(ColorRGB color) = 0;
    virtual std::string GetLEDMappingId() = 0;
    // Writes the record under "gSettings.Controllers.LEDMappings.<id>" and saves;
    // EraseFromConfig clears it.
    virtual void SaveToConfig() = 0;
    virtual void EraseFromConfig() = 0;

    uint8_t GetColorSource();
    ColorRGB GetSavedColor();
    // Stores the source, sends black for off and the saved colour for the saved source
    // (the game source sends nothing by itself), then saves the record.
    void SetColorSource(uint8_t colorSource);
    // Stores the colour, sends it when it is the source, then saves the record.
    void SetSavedColor(ColorRGB color);

  protected:
    uint8_t mPortIndex;
    uint8_t mColorSource;
    ColorRGB mSavedColor;
};

} // namespace Corran
