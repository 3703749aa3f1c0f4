#include "libquillon/qln/ControllerDefaultMappings.h"

#include "libquillon/qln/ConsoleButtons.h"

#include <SDL2/SDL_gamecontroller.h>

namespace QLN {

namespace {

// One set-1 scancode per button; the arrow keys carry the extended prefix (0x100).
Corran::KeyboardKeyToButtonDefaults ConsoleKeyboardDefaults() {
    return {
        { A, { 0x2D } },       // X
        { B, { 0x2E } },       // C
        { Z, { 0x2C } },       // Z
        { Start, { 0x39 } },   // Space
        { DUp, { 0x14 } },     // T
        { DDown, { 0x22 } },   // G
        { DLeft, { 0x21 } },   // F
        { DRight, { 0x23 } },  // H
        { L, { 0x12 } },       // E
        { R, { 0x13 } },       // R
        { CUp, { 0x148 } },    // Up arrow
        { CDown, { 0x150 } },  // Down arrow
        { CLeft, { 0x14B } },  // Left arrow
        { CRight, { 0x14D } }, // Right arrow
    };
}

Corran::SDLButtonToButtonDefaults ConsoleSDLButtonDefaults() {
    return {
        { A, { SDL_CONTROLLER_BUTTON_A } },
        { B, { SDL_CONTROLLER_BUTTON_B } },
        { Start, { SDL_CONTROLLER_BUTTON_START } },
        { DUp, { SDL_CONTROLLER_BUTTON_DPAD_UP } },
        { DDown, { SDL_CONTROLLER_BUTTON_DPAD_DOWN } },
        { DLeft, { SDL_CONTROLLER_BUTTON_DPAD_LEFT } },
        { DRight, { SDL_CONTROLLER_BUTTON_DPAD_RIGHT } },
        { L, { SDL_CONTROLLER_BUTTON_LEFTSHOULDER } },
    };
}

// The triggers press Z and R; the right stick's halves press the four C buttons.
Corran::SDLAxisDirectionToButtonDefaults ConsoleSDLAxisDefaults() {
    return {
        { Z, { { SDL_CONTROLLER_AXIS_TRIGGERLEFT, Corran::POSITIVE } } },
        { R, { { SDL_CONTROLLER_AXIS_TRIGGERRIGHT, Corran::POSITIVE } } },
        { CUp, { { SDL_CONTROLLER_AXIS_RIGHTY, Corran::NEGATIVE } } },
        { CDown, { { SDL_CONTROLLER_AXIS_RIGHTY, Corran::POSITIVE } } },
        { CLeft, { { SDL_CONTROLLER_AXIS_RIGHTX, Corran::NEGATIVE } } },
        { CRight, { { SDL_CONTROLLER_AXIS_RIGHTX, Corran::POSITIVE } } },
    };
}

} // namespace

ControllerDefaultMappings::ControllerDefaultMappings(
    Corran::KeyboardKeyToButtonDefaults keyboardKeyToButton,
    Corran::KeyboardKeyToAxisDirectionDefaults keyboardKeyToAxisDirection,
    Corran::SDLButtonToButtonDefaults sdlButtonToButton,
    Corran::SDLButtonToAxisDirectionDefaults sdlButtonToAxisDirection,
    Corran::SDLAxisDirectionToButtonDefaults sdlAxisDirectionToButton,
    Corran::SDLAxisDirectionToAxisDirectionDefaults sdlAxisDirectionToAxisDirection)
    : Corran::ControllerDefaultMappings(keyboardKeyToButton, std::move(keyboardKeyToAxisDirection),
                                        sdlButtonToButton, std::move(sdlButtonToAxisDirection),
                                        sdlAxisDirectionToButton, std::move(sdlAxisDirectionToAxisDirection)) {
    SetDefaultKeyboardKeyToButtonMappings(std::move(keyboardKeyToButton));
    SetDefaultSDLButtonToButtonMappings(std::move(sdlButtonToButton));
    SetDefaultSDLAxisDirectionToButtonMappings(std::move(sdlAxisDirectionToButton));
}

ControllerDefaultMappings::ControllerDefaultMappings() : ControllerDefaultMappings({}, {}, {}, {}, {}, {}) {}

void ControllerDefaultMappings::SetDefaultKeyboardKeyToButtonMappings(Corran::KeyboardKeyToButtonDefaults defaults) {
    Corran::ControllerDefaultMappings::SetDefaultKeyboardKeyToButtonMappings(
        defaults.empty() ? ConsoleKeyboardDefaults() : std::move(defaults));
}

void ControllerDefaultMappings::SetDefaultSDLButtonToButtonMappings(Corran::SDLButtonToButtonDefaults defaults) {
    Corran::ControllerDefaultMappings::SetDefaultSDLButtonToButtonMappings(
        defaults.empty() ? ConsoleSDLButtonDefaults() : std::move(defaults));
}

void ControllerDefaultMappings::SetDefaultSDLAxisDirectionToButtonMappings(
    Corran::SDLAxisDirectionToButtonDefaults defaults) {
    Corran::ControllerDefaultMappings::SetDefaultSDLAxisDirectionToButtonMappings(
        defaults.empty() ? ConsoleSDLAxisDefaults() : std::move(defaults));
}

} // namespace QLN
