#pragma once
// The source half of a mapping read from an SDL game controller button, on every
// gamepad the port uses.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

class SDLButtonToAnyMapping : virtual public ControllerInputMapping {
  public:
    // An SDL_GameControllerButton.
    explicit SDLButtonToAnyMapping(int32_t sdlControllerButton);
    ~SDLButtonToAnyMapping() override;

    // "SDL Gamepad".
    std::string GetPhysicalDeviceName() override;
    // The button's generic name.
    std::string GetPhysicalInputName() override;

  protected:
    // True when any of the port's gamepads holds the button and the GUI does not take
    // gamepad input.
    bool IsButtonDown(uint8_t portIndex);
    MappingRecordFields GetSourceRecordFields();

    int32_t mControllerButton;
};

// "A", "B", "X", "Y", "View", "Xbox", a menu glyph, "LS", "RS", "LB", "RB", "D-Pad" and
// an arrow glyph, "Share", "P1" to "P4"; "B<n>" for any other button.
std::string GetGenericButtonName(int32_t sdlControllerButton);

} // namespace Corran
