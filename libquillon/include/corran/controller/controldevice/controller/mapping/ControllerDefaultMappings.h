#pragma once
// The keyboard keys and SDL gamepad inputs that buttons and sticks receive when a port
// asks for the defaults of a device type. The framework set knows no buttons: its only
// built-in defaults are the left stick's WASD keys and both sticks' SDL axes.
#include "corran/controller/controldevice/controller/mapping/InputNames.h"

#include <cstdint>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Corran {

// Keyed by the button bitmask: the keys that press it.
using KeyboardKeyToButtonDefaults = std::unordered_map<uint16_t, std::unordered_set<int32_t>>;
// Keyed by stick: (direction, scancode) pairs.
using KeyboardKeyToAxisDirectionDefaults = std::unordered_map<StickIndex, std::vector<std::pair<Direction, int32_t>>>;
// Keyed by the button bitmask: the SDL buttons that press it.
using SDLButtonToButtonDefaults = std::unordered_map<uint16_t, std::unordered_set<int32_t>>;
// Keyed by stick: (direction, SDL button) pairs.
using SDLButtonToAxisDirectionDefaults = std::unordered_map<StickIndex, std::vector<std::pair<Direction, int32_t>>>;
// Keyed by the button bitmask: (SDL axis, axis half) pairs.
using SDLAxisDirectionToButtonDefaults =
    std::unordered_map<uint16_t, std::vector<std::pair<int32_t, AxisDirection>>>;
// Keyed by stick: (direction, SDL axis, axis half) triples.
using SDLAxisDirectionToAxisDirectionDefaults =
    std::unordered_map<StickIndex, std::vector<std::tuple<Direction, int32_t, AxisDirection>>>;

class ControllerDefaultMappings {
  public:
    // Applies each table with this class's own setter, never an override.
    ControllerDefaultMappings(KeyboardKeyToButtonDefaults keyboardKeyToButton,
                              KeyboardKeyToAxisDirectionDefaults keyboardKeyToAxisDirection,
                              SDLButtonToButtonDefaults sdlButtonToButton,
                              SDLButtonToAxisDirectionDefaults sdlButtonToAxisDirection,
                              SDLAxisDirectionToButtonDefaults sdlAxisDirectionToButton,
                              SDLAxisDirectionToAxisDirectionDefaults sdlAxisDirectionToAxisDirection);
    // Six empty tables: only the built-in stick defaults.
    ControllerDefaultMappings();
    virtual ~ControllerDefaultMappings();

    // The button tables replace the stored one, also when empty.
    virtual void SetDefaultKeyboardKeyToButtonMappings(KeyboardKeyToButtonDefaults defaults);
    // An empty table puts back the left stick's WASD keys and keeps the other sticks.
    virtual void SetDefaultKeyboardKeyToAxisDirectionMappings(KeyboardKeyToAxisDirectionDefaults defaults);
    virtual void SetDefaultSDLButtonToButtonMappings(SDLButtonToButtonDefaults defaults);
    // An empty table changes nothing: there is no built-in default.
    virtual void SetDefaultSDLButtonToAxisDirectionMappings(SDLButtonToAxisDirectionDefaults defaults);
    virtual void SetDefaultSDLAxisDirectionToButtonMappings(SDLAxisDirectionToButtonDefaults defaults);
    // An empty table puts back both sticks' SDL axes and keeps other entries.
    virtual void SetDefaultSDLAxisDirectionToAxisDirectionMappings(SDLAxisDirectionToAxisDirectionDefaults defaults);

    // Copies; a key absent from a copy has no defaults.
    KeyboardKeyToButtonDefaults GetKeyboardKeyToButtonMappings();
    KeyboardKeyToAxisDirectionDefaults GetKeyboardKeyToAxisDirectionMappings();
    SDLButtonToButtonDefaults GetSDLButtonToButtonMappings();
    SDLButtonToAxisDirectionDefaults GetSDLButtonToAxisDirectionMappings();
    SDLAxisDirectionToButtonDefaults GetSDLAxisDirectionToButtonMappings();
    SDLAxisDirectionToAxisDirectionDefaults GetSDLAxisDirectionToAxisDirectionMappings();

  private:
    KeyboardKeyToButtonDefaults mKeyboardKeyToButton;
    KeyboardKeyToAxisDirectionDefaults mKeyboardKeyToAxisDirection;
    SDLButtonToButtonDefaults mSDLButtonToButton;
    SDLButtonToAxisDirectionDefaults mSDLButtonToAxisDirection;
    SDLAxisDirectionToButtonDefaults mSDLAxisDirectionToButton;
    SDLAxisDirectionToAxisDirectionDefaults mSDLAxisDirectionToAxisDirection;
};

} // namespace Corran
