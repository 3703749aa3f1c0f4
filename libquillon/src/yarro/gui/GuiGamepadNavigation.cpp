/*
 * Polls SDL for a game controller and turns its state into ImGui navigation inputs.
 * ReadFirstGameController() copies the buttons and axes into a plain NavigationPad, and
 * FeedGamepadNavigation() maps that copy onto io.NavInputs without touching SDL. The inputs are
 * rebuilt from zero on every feed, so the pair has to run once per frame, before ImGui starts the
 * frame.
 */
#include "yarro/gui/GuiGamepadNavigation.h"

#include <SDL2/SDL_joystick.h>

#include <algorithm>
#include <utility>

namespace Yarro {

namespace {

constexpr int kThumbDeadZone = 8000;

// The shoulder buttons are listed twice: holding the left one raises both FocusPrev and TweakSlow,
// and ImGui uses whichever fits the moment.
constexpr std::pair<ImGuiNavInput_, SDL_GameControllerButton> kButtons[] = {
    { ImGuiNavInput_Activate, SDL_CONTROLLER_BUTTON_A },
    { ImGuiNavInput_Cancel, SDL_CONTROLLER_BUTTON_B },
    { ImGuiNavInput_Menu, SDL_CONTROLLER_BUTTON_X },
    { ImGuiNavInput_Input, SDL_CONTROLLER_BUTTON_Y },
    { ImGuiNavInput_DpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT },
    { ImGuiNavInput_DpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT },
    { ImGuiNavInput_DpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP },
    { ImGuiNavInput_DpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN },
    { ImGuiNavInput_FocusPrev, SDL_CONTROLLER_BUTTON_LEFTSHOULDER },
    { ImGuiNavInput_FocusNext, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER },
    { ImGuiNavInput_TweakSlow, SDL_CONTROLLER_BUTTON_LEFTSHOULDER },
    { ImGuiNavInput_TweakFast, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER },
};

struct StickDirection {
    ImGuiNavInput_ input;
    SDL_GameControllerAxis axis;
    int sign;
};

// SDL's Y axis grows downwards, so up takes the negative sign.
constexpr StickDirection kStick[] = {
    { ImGuiNavInput_LStickLeft, SDL_CONTROLLER_AXIS_LEFTX, -1 },
    { ImGuiNavInput_LStickRight, SDL_CONTROLLER_AXIS_LEFTX, 1 },
    { ImGuiNavInput_LStickUp, SDL_CONTROLLER_AXIS_LEFTY, -1 },
    { ImGuiNavInput_LStickDown, SDL_CONTROLLER_AXIS_LEFTY, 1 },
};

// How far past the dead zone the axis leans that way, 0 to 1.
float Lean(int16_t value, int sign) {
    // For value 20000 and sign 1 this is 12000 / 24767, about 0.48; with sign -1 it is negative
    // and clamps to 0. A full -32768 gives 24768 / 24767, which the clamp brings back to 1.
    const float past = static_cast<float>(sign * value - kThumbDeadZone);
    return std::clamp(past / static_cast<float>(32767 - kThumbDeadZone), 0.0f, 1.0f);
}

} // namespace

std::optional<NavigationPad> ReadFirstGameController() {
    for (int i = 0; i < SDL_NumJoysticks(); i++) {
        if (!SDL_IsGameController(i)) {
            continue;
        }
        // SDL finds only controllers that are already open by instance id; an unopened one yields
        // null and the search goes on.
        SDL_GameController* controller = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
        if (controller == nullptr) {
            continue;
        }
        NavigationPad pad;
        for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; button++) {
            pad.buttons[static_cast<size_t>(button)] =
                SDL_GameControllerGetButton(controller, static_cast<SDL_GameControllerButton>(button)) != 0;
        }
        for (int axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; axis++) {
            pad.axes[static_cast<size_t>(axis)] =
                SDL_GameControllerGetAxis(controller, static_cast<SDL_GameControllerAxis>(axis));
        }
        return pad;
    }
    return std::nullopt;
}

void FeedGamepadNavigation(ImGuiIO& io, const std::optional<NavigationPad>& pad) {
    // Cleared before the flag test, so switching gamepad navigation off leaves no input stuck
    // down.
    std::fill(std::begin(io.NavInputs), std::end(io.NavInputs), 0.0f);
    if ((io.ConfigFlags & ImGuiConfigFlags_NavEnableGamepad) == 0) {
        return;
    }
    if (!pad.has_value()) {
        io.BackendFlags &= ~ImGuiBackendFlags_HasGamepad;
        return;
    }
    for (const auto& [input, button] : kButtons) {
        if (pad->buttons[static_cast<size_t>(button)]) {
            io.NavInputs[input] = 1.0f;
        }
    }
    for (const StickDirection& direction : kStick) {
        // Opposite directions share one axis, so at most one of the two is above 0.
        io.NavInputs[direction.input] = std::max(io.NavInputs[direction.input],
                                                 Lean(pad->axes[static_cast<size_t>(direction.axis)], direction.sign));
    }
    io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
}

} // namespace Yarro
