#pragma once
// The SDL sensor calls through which gyro mappings and their factory reach a gamepad's
// gyro, in one replaceable table: SDL's virtual gamepads have no sensors, so tests put
// their own calls here.
#include <SDL2/SDL_gamecontroller.h>

namespace Corran {

struct SDLGyroSensorCalls {
    SDL_bool (*HasSensor)(SDL_GameController* gamepad, SDL_SensorType type);
    int (*SetSensorEnabled)(SDL_GameController* gamepad, SDL_SensorType type, SDL_bool enabled);
    int (*GetSensorData)(SDL_GameController* gamepad, SDL_SensorType type, float* data, int count);
};

// The table in use; SDL's own functions until replaced.
SDLGyroSensorCalls& GetSDLGyroSensorCalls();

} // namespace Corran
