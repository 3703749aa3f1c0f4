#pragma once
// The source half of a mapping read from one direction of an SDL game controller axis,
// on every gamepad the port uses.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <cstdint>
#include <string>

namespace Corran {

class SDLAxisDirectionToAnyMapping : virtual public ControllerInputMapping {
  public:
    // An SDL_GameControllerAxis (0 left x, 1 left y, 2 right x, 3 right y, 4 and 5 the
    // triggers; negative y is up).
    SDLAxisDirectionToAnyMapping(int32_t sdlControllerAxis, AxisDirection axisDirection);
    ~SDLAxisDirectionToAnyMapping() override;

    // "SDL Gamepad".
    std::string GetPhysicalDeviceName() override;
    // The axis direction's generic name.
    std::string GetPhysicalInputName() override;

    // Axes 0 to 3.
    bool AxisIsStick();
    // Axes 4 and 5.
    bool AxisIsTrigger();

  protected:
    MappingRecordFields GetSourceRecordFields();

    int32_t mControllerAxis;
    AxisDirection mAxisDirection;
};

// "Left Stick" or "Right Stick" with an arrow glyph, "LT", "RT"; "Axis <n>" with a minus
// or plus glyph for any other axis.
std::string GetGenericAxisDirectionName(int32_t sdlControllerAxis, AxisDirection axisDirection);

} // namespace Corran
