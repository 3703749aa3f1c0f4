/*
 * Holds the tables of default mappings from keyboard keys, SDL buttons and SDL axes to buttons and
 * stick directions. The constructor passes each table through its setter, and some setters fill in
 * a built-in layout when they get an empty one. The getters hand out the tables by value, so a
 * caller's changes do not reach the stored defaults.
 */
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"

namespace Corran {

ControllerDefaultMappings::ControllerDefaultMappings(
    KeyboardKeyToButtonDefaults keyboardKeyToButton, KeyboardKeyToAxisDirectionDefaults keyboardKeyToAxisDirection,
    SDLButtonToButtonDefaults sdlButtonToButton, SDLButtonToAxisDirectionDefaults sdlButtonToAxisDirection,
    SDLAxisDirectionToButtonDefaults sdlAxisDirectionToButton,
    SDLAxisDirectionToAxisDirectionDefaults sdlAxisDirectionToAxisDirection) {
    // Use the setters and not plain member initialization, because the fallbacks for empty tables
    // live in them.
    ControllerDefaultMappings::SetDefaultKeyboardKeyToButtonMappings(std::move(keyboardKeyToButton));
    ControllerDefaultMappings::SetDefaultKeyboardKeyToAxisDirectionMappings(std::move(keyboardKeyToAxisDirection));
    ControllerDefaultMappings::SetDefaultSDLButtonToButtonMappings(std::move(sdlButtonToButton));
    ControllerDefaultMappings::SetDefaultSDLButtonToAxisDirectionMappings(std::move(sdlButtonToAxisDirection));
    ControllerDefaultMappings::SetDefaultSDLAxisDirectionToButtonMappings(std::move(sdlAxisDirectionToButton));
    ControllerDefaultMappings::SetDefaultSDLAxisDirectionToAxisDirectionMappings(
        std::move(sdlAxisDirectionToAxisDirection));
}

// Six empty tables give the built-in stick layouts, WASD and the SDL axes, and no button defaults.
ControllerDefaultMappings::ControllerDefaultMappings()
    : ControllerDefaultMappings({}, {}, {}, {}, {}, {}) {}

ControllerDefaultMappings::~ControllerDefaultMappings() = default;

// No fallback here: an empty table means that no key is mapped to a button by default.
void ControllerDefaultMappings::SetDefaultKeyboardKeyToButtonMappings(KeyboardKeyToButtonDefaults defaults) {
    mKeyboardKeyToButton = std::move(defaults);
}

void ControllerDefaultMappings::SetDefaultKeyboardKeyToAxisDirectionMappings(
    KeyboardKeyToAxisDirectionDefaults defaults) {
    // A table that is not empty replaces the whole layout and is not merged with the built-in one.
    // If it names just the right stick, the left stick gets no default keys.
    if (!defaults.empty()) {
        mKeyboardKeyToAxisDirection = std::move(defaults);
        return;
    }
    // W, A, S and D as set-1 scancodes.
    mKeyboardKeyToAxisDirection[LEFT_STICK] = { { LEFT, 0x1E }, { RIGHT, 0x20 }, { UP, 0x11 }, { DOWN, 0x1F } };
}

void ControllerDefaultMappings::SetDefaultSDLButtonToButtonMappings(SDLButtonToButtonDefaults defaults) {
    mSDLButtonToButton = std::move(defaults);
}

void ControllerDefaultMappings::SetDefaultSDLButtonToAxisDirectionMappings(SDLButtonToAxisDirectionDefaults defaults) {
    // There is no built-in layout for this pair, so an empty table leaves the current one as it
    // is.
    if (!defaults.empty()) {
        mSDLButtonToAxisDirection = std::move(defaults);
    }
}

void ControllerDefaultMappings::SetDefaultSDLAxisDirectionToButtonMappings(SDLAxisDirectionToButtonDefaults defaults) {
    mSDLAxisDirectionToButton = std::move(defaults);
}

void ControllerDefaultMappings::SetDefaultSDLAxisDirectionToAxisDirectionMappings(
    SDLAxisDirectionToAxisDirectionDefaults defaults) {
    // Same rule as for the keyboard: any entry given replaces the defaults of both sticks. An
    // empty table writes the built-in layout for both.
    if (!defaults.empty()) {
        mSDLAxisDirectionToAxisDirection = std::move(defaults);
        return;
    }
    // SDL's left stick is axes 0 (x) and 1 (y), its right stick axes 2 and 3; y grows downwards.
    mSDLAxisDirectionToAxisDirection[LEFT_STICK] = {
        { LEFT, 0, NEGATIVE }, { RIGHT, 0, POSITIVE }, { UP, 1, NEGATIVE }, { DOWN, 1, POSITIVE }
    };
    mSDLAxisDirectionToAxisDirection[RIGHT_STICK] = {
        { LEFT, 2, NEGATIVE }, { RIGHT, 2, POSITIVE }, { UP, 3, NEGATIVE }, { DOWN, 3, POSITIVE }
    };
}

KeyboardKeyToButtonDefaults ControllerDefaultMappings::GetKeyboardKeyToButtonMappings() {
    return mKeyboardKeyToButton;
}

KeyboardKeyToAxisDirectionDefaults ControllerDefaultMappings::GetKeyboardKeyToAxisDirectionMappings() {
    return mKeyboardKeyToAxisDirection;
}

SDLButtonToButtonDefaults ControllerDefaultMappings::GetSDLButtonToButtonMappings() {
    return mSDLButtonToButton;
}

SDLButtonToAxisDirectionDefaults ControllerDefaultMappings::GetSDLButtonToAxisDirectionMappings() {
    return mSDLButtonToAxisDirection;
}

SDLAxisDirectionToButtonDefaults ControllerDefaultMappings::GetSDLAxisDirectionToButtonMappings() {
    return mSDLAxisDirectionToButton;
}

SDLAxisDirectionToAxisDirectionDefaults ControllerDefaultMappings::GetSDLAxisDirectionToAxisDirectionMappings() {
    return mSDLAxisDirectionToAxisDirection;
}

} // namespace Corran
