#pragma once
// Questions the gyro and LED mappings and their factories ask of a port's gamepads.
#include <SDL2/SDL_gamecontroller.h>

#include <cstdint>

namespace Corran {

// The first gamepad of the port, in the device manager's order, that has a gyro; null
// when none has.
SDL_GameController* FindFirstGyroGamepad(uint8_t portIndex);
// Enables the gamepad's gyro and reads its rates about x, y and z.
void ReadGyro(SDL_GameController* gamepad, float (&rates)[3]);
// True when a button (0 to 20) is down or an axis (0 to 5) is beyond 70 percent of its
// travel either way.
bool GamepadShowsPress(SDL_GameController* gamepad);

} // namespace Corran
