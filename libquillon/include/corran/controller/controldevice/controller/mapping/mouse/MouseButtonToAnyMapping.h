#pragma once
// The source half of a mapping read from a mouse button; its state follows the
// window's mouse button events.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <string>

namespace Corran {

class MouseButtonToAnyMapping : virtual public ControllerInputMapping {
  public:
    // The button starts released.
    explicit MouseButtonToAnyMapping(MouseBtn button);
    ~MouseButtonToAnyMapping() override;

    // "Mouse".
    std::string GetPhysicalDeviceName() override;
    // The button's entry of the mouse button names.
    std::string GetPhysicalInputName() override;
    // True when the event was this mapping's button; it then records the pressed state.
    bool ProcessMouseButtonEvent(bool isPressed, MouseBtn button);

  protected:
    // Pressed and the GUI does not take the mouse.
    bool IsActive();
    MappingRecordFields GetSourceRecordFields();

    MouseBtn mButton;
    bool mButtonPressed = false;
};

} // namespace Corran
