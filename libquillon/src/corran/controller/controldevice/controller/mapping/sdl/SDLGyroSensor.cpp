/*
 * Keeps one process-wide table of SDL's gamepad sensor functions, handed out by reference so that
 * callers can replace entries.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGyroSensor.h"

namespace Corran {

SDLGyroSensorCalls& GetSDLGyroSensorCalls() {
    static SDLGyroSensorCalls calls = { SDL_GameControllerHasSensor, SDL_GameControllerSetSensorEnabled,
                                        SDL_GameControllerGetSensorData };
    return calls;
}

} // namespace Corran
