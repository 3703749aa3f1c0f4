/*
 * Sends a colour to the LEDs of one port's SDL gamepads and stores the mapping's settings in a
 * MappingRecord. The colour source decides at sending time which colour goes out, and saving and
 * erasing reach the same record through an id built from the port index.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"

#include <SDL2/SDL_gamecontroller.h>

namespace Corran {

SDLLEDMapping::SDLLEDMapping(uint8_t portIndex, uint8_t colorSource, ColorRGB savedColor)
    : ControllerLEDMapping(PhysicalDeviceType::SDLGamepad, portIndex, colorSource, savedColor) {}

std::string SDLLEDMapping::GetPhysicalDeviceName() {
    return "SDL Gamepad";
}

void SDLLEDMapping::SetLEDColor(ColorRGB color) {
    ColorRGB sent = color;
    // A source other than these two passes the caller's colour through unchanged.
    if (mColorSource == LED_COLOR_SOURCE_OFF) {
        sent = { 0, 0, 0 };
    } else if (mColorSource == LED_COLOR_SOURCE_SET) {
        sent = mSavedColor;
    }
    // The gamepads are looked up again on each call, so no handle is kept here between calls.
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(mPortIndex)) {
        if (SDL_GameControllerHasLED(gamepad)) {
            SDL_JoystickSetLED(SDL_GameControllerGetJoystick(gamepad), sent.r, sent.g, sent.b);
        }
    }
}

// Only the port index enters the id, so two LED mappings of one port share a record.
std::string SDLLEDMapping::GetLEDMappingId() {
    return "P" + std::to_string(mPortIndex);
}

void SDLLEDMapping::SaveToConfig() {
    MappingRecord record(kLEDMappingGroup, GetLEDMappingId());
    record.SetString("LEDMappingClass", "SDLLEDMapping");
    record.SetInteger("ColorSource", mColorSource);
    record.SetColor24("SavedColor", mSavedColor);
    record.Save();
}

void SDLLEDMapping::EraseFromConfig() {
    MappingRecord record(kLEDMappingGroup, GetLEDMappingId());
    record.Clear("LEDMappingClass");
    record.Clear("ColorSource");
    record.Clear("SavedColor");
    record.Save();
}

} // namespace Corran
