/*
 * Keeps the state of one mouse button: ProcessMouseButtonEvent stores its presses and releases,
 * and IsActive reports the result unless the GUI claims the mouse.
 */
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

#include "corran/controller/controldeck/ControlDeck.h"

namespace Corran {

MouseButtonToAnyMapping::MouseButtonToAnyMapping(MouseBtn button)
    : ControllerInputMapping(PhysicalDeviceType::Mouse), mButton(button) {}

MouseButtonToAnyMapping::~MouseButtonToAnyMapping() = default;

std::string MouseButtonToAnyMapping::GetPhysicalDeviceName() {
    return "Mouse";
}

std::string MouseButtonToAnyMapping::GetPhysicalInputName() {
    return GetMouseButtonName(mButton);
}

bool MouseButtonToAnyMapping::ProcessMouseButtonEvent(bool isPressed, MouseBtn button) {
    // The return value tells whether the event was for this button, so a matching release also
    // returns true.
    if (button != mButton) {
        return false;
    }
    mButtonPressed = isPressed;
    return true;
}

bool MouseButtonToAnyMapping::IsActive() {
    // Capture hides the stored state without clearing it.
    return mButtonPressed && !ShouldGuiCaptureMouseInput();
}

MappingRecordFields MouseButtonToAnyMapping::GetSourceRecordFields() {
    return { { "MouseButton", mButton } };
}

} // namespace Corran
