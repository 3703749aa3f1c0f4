/*
 * Answers questions about connected gamepads by asking SDL directly: which one has a gyro, what
 * the gyro reads, and whether something is pressed. The gyro functions go through the table from
 * GetSDLGyroSensorCalls, and FindFirstGyroGamepad picks the gamepad that ReadGyro is then given.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroSensor.h"

namespace Corran {

namespace {

// A share of 32767, the highest axis reading: 22937 is beyond it and 22936 is not.
constexpr float kPressTravel = 0.7f;

} // namespace

SDL_GameController* FindFirstGyroGamepad(uint8_t portIndex) {
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(portIndex)) {
        if (GetSDLGyroSensorCalls().HasSensor(gamepad, SDL_SENSOR_GYRO)) {
            return gamepad;
        }
    }
    return nullptr;
}

void ReadGyro(SDL_GameController* gamepad, float (&rates)[3]) {
    const auto& calls = GetSDLGyroSensorCalls();
    calls.SetSensorEnabled(gamepad, SDL_SENSOR_GYRO, SDL_TRUE);
    // Cleared before the read, so a read that delivers nothing leaves zeros and not the caller's
    // uninitialised array.
    rates[0] = rates[1] = rates[2] = 0.0f;
    calls.GetSensorData(gamepad, SDL_SENSOR_GYRO, rates, 3);
}

bool GamepadShowsPress(SDL_GameController* gamepad) {
    for (int32_t button = 0; button < SDL_CONTROLLER_BUTTON_MAX; button++) {
        if (SDL_GameControllerGetButton(gamepad, static_cast<SDL_GameControllerButton>(button)) != 0) {
            return true;
        }
    }
    for (int32_t axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; axis++) {
        const float travel = SDL_GameControllerGetAxis(gamepad, static_cast<SDL_GameControllerAxis>(axis)) / 32767.0f;
        if (travel < -kPressTravel || travel > kPressTravel) {
            return true;
        }
    }
    return false;
}

std::optional<SDLRawPress> FindSDLRawPress(const std::unordered_map<int32_t, SDL_GameController*>& gamepads) {
    std::optional<SDLRawPress> axisPress;
    for (const auto& [instanceId, gamepad] : gamepads) {
        for (int32_t button = 0; button < SDL_CONTROLLER_BUTTON_MAX; button++) {
            if (SDL_GameControllerGetButton(gamepad, static_cast<SDL_GameControllerButton>(button)) != 0) {
                return SDLRawPress { true, button, 0 };
            }
        }
        // Placed after this gamepad's buttons and before its axes. With an axis pushed on the
        // first gamepad and button 3 held on the second, button 3 wins; without that button the
        // earlier axis is returned here and later gamepads are not visited.
        if (axisPress.has_value()) {
            return axisPress;
        }
        for (int32_t axis = 0; axis < SDL_CONTROLLER_AXIS_MAX; axis++) {
            const double travel =
                SDL_GameControllerGetAxis(gamepad, static_cast<SDL_GameControllerAxis>(axis)) / 32767.0;
            if (travel < -kPressTravel) {
                axisPress = SDLRawPress { false, axis, -1 };
            } else if (travel > kPressTravel) {
                axisPress = SDLRawPress { false, axis, 1 };
            } else {
                continue;
            }
            // Reached only by a pushed axis, so the lowest-numbered one on this gamepad is kept.
            break;
        }
    }
    return axisPress;
}

} // namespace Corran
