/*
 * Reads one SDL gamepad button and names it for display. The derived mappings call IsButtonDown
 * with their own port when polled; the state comes straight from SDL each time, so there are no
 * events to process and no flag to reset. The button number is the only data kept here.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAnyMapping.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldeck/ControlDeck.h"

#include <SDL2/SDL_gamecontroller.h>
#include <fmt/format.h>

namespace Corran {

SDLButtonToAnyMapping::SDLButtonToAnyMapping(int32_t sdlControllerButton)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad), mControllerButton(sdlControllerButton) {}

SDLButtonToAnyMapping::~SDLButtonToAnyMapping() = default;

std::string SDLButtonToAnyMapping::GetPhysicalDeviceName() {
    return "SDL Gamepad";
}

std::string SDLButtonToAnyMapping::GetPhysicalInputName() {
    return GetGenericButtonName(mControllerButton);
}

// True when any gamepad of the port holds the button, and false for a port without gamepads. The
// port is a parameter because this class stores none.
bool SDLButtonToAnyMapping::IsButtonDown(uint8_t portIndex) {
    // Checked first, so a button held while the GUI captures the gamepad counts as released.
    if (ShouldGuiCaptureGamepadInput()) {
        return false;
    }
    const auto button = static_cast<SDL_GameControllerButton>(mControllerButton);
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(portIndex)) {
        if (SDL_GameControllerGetButton(gamepad, button) != 0) {
            return true;
        }
    }
    return false;
}

MappingRecordFields SDLButtonToAnyMapping::GetSourceRecordFields() {
    return { { "SDLControllerButton", mControllerButton } };
}

// The labels are fixed per SDL button number and do not depend on the connected gamepad, so they
// may differ from what is printed on it.
std::string GetGenericButtonName(int32_t sdlControllerButton) {
    switch (sdlControllerButton) {
        case SDL_CONTROLLER_BUTTON_A:
            return "A";
        case SDL_CONTROLLER_BUTTON_B:
            return "B";
        case SDL_CONTROLLER_BUTTON_X:
            return "X";
        case SDL_CONTROLLER_BUTTON_Y:
            return "Y";
        case SDL_CONTROLLER_BUTTON_BACK:
            return "View";
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return "Xbox";
        case SDL_CONTROLLER_BUTTON_START:
            return "\uF0C9"; // three bars, a menu icon
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return "LS";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return "RS";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return "LB";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return "RB";
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            // Uses the same arrow code points as the stick names in GetGenericAxisDirectionName,
            // and needs the same icon font.
            return fmt::format("D-Pad {}", "\uF062");
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return fmt::format("D-Pad {}", "\uF063");
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return fmt::format("D-Pad {}", "\uF060");
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return fmt::format("D-Pad {}", "\uF061");
        case SDL_CONTROLLER_BUTTON_MISC1:
            return "Share";
        case SDL_CONTROLLER_BUTTON_PADDLE1:
            return "P1";
        case SDL_CONTROLLER_BUTTON_PADDLE2:
            return "P2";
        case SDL_CONTROLLER_BUTTON_PADDLE3:
            return "P3";
        case SDL_CONTROLLER_BUTTON_PADDLE4:
            return "P4";
        default:
            // Keeps a number without a label recognisable: 25 becomes "B25".
            return fmt::format("B{}", sdlControllerButton);
    }
}

} // namespace Corran
