#pragma once
// Gamepad navigation of the GUI for a platform layer without its own (the Win32 one):
// the first open game controller's buttons and left stick become the GUI library's
// navigation inputs, as its SDL layer makes them. Main thread only.
#include <SDL2/SDL_gamecontroller.h>
#include <imgui.h>

#include <array>
#include <cstdint>
#include <optional>

namespace Yarro {

struct NavigationPad {
    std::array<bool, SDL_CONTROLLER_BUTTON_MAX> buttons {};
    std::array<int16_t, SDL_CONTROLLER_AXIS_MAX> axes {};
};

// The first game controller's state, or nothing without one.
std::optional<NavigationPad> ReadFirstGameController();
// Clears the navigation inputs, then, with gamepad navigation on and a pad, sets them
// from it and reports a gamepad to the GUI.
void FeedGamepadNavigation(ImGuiIO& io, const std::optional<NavigationPad>& pad);

} // namespace Yarro
