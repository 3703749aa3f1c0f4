#pragma once
// Questions the gyro and LED mappings and their factories ask of a port's gamepads.
#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>
#include <optional>
#include <unordered_map>

namespace Corran {

// The first gamepad of the port, in the device manager's order, that has a gyro; null
// when none has.
SDL_GameController* FindFirstGyroGamepad(uint8_t portIndex);
// Enables the gamepad's gyro and reads its rates about x, y and z.
void ReadGyro(SDL_GameController* gamepad, float (&rates)[3]);
// True when a button (0 to 20) is down or an axis (0 to 5) is beyond 70 percent of its
// travel either way.
bool GamepadShowsPress(SDL_GameController* gamepad);

// The input a raw press found: an SDL button, or an SDL axis pushed beyond 70 percent.
struct SDLRawPress {
    bool IsButton;
    int32_t Input;
    // The half of the axis; unused for a button.
    int32_t AxisDirection;
};

// Visits the gamepads in the map's order. A gamepad's buttons (lowest first) come
// before its axes; the first pushed axis is kept, but a button held on the next gamepad
// replaces it, and there the walk stops. Empty when nothing is held or pushed.
std::optional<SDLRawPress> FindSDLRawPress(const std::unordered_map<int32_t, SDL_GameController*>& gamepads);

} // namespace Corran
