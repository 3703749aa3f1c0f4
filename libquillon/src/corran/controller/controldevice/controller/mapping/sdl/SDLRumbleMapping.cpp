/*
 * Runs the rumble motors of one port's SDL gamepads at two set strengths. Each strength exists
 * twice: as a percentage, which is saved to the config, and as SDL's 16-bit value, which the
 * constructor and the setters derive from it and StartRumble sends.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>

namespace Corran {

namespace {

// SDL's strength for a percent: 50 gives 32767, 100 gives 65535.
uint16_t ToSDLIntensity(uint8_t intensityPercentage) {
    // The cap keeps percentages above 100 within uint16_t: 150 would give 98302.5 and becomes
    // 65535. The cast drops the fraction.
    return static_cast<uint16_t>(std::min(intensityPercentage / 100.0f * 65535.0f, 65535.0f));
}

} // namespace

SDLRumbleMapping::SDLRumbleMapping(uint8_t portIndex, uint8_t lowFrequencyIntensityPercentage,
                                   uint8_t highFrequencyIntensityPercentage)
    : ControllerRumbleMapping(PhysicalDeviceType::SDLGamepad, portIndex, lowFrequencyIntensityPercentage,
                              highFrequencyIntensityPercentage),
      mLowFrequencyIntensity(ToSDLIntensity(lowFrequencyIntensityPercentage)),
      mHighFrequencyIntensity(ToSDLIntensity(highFrequencyIntensityPercentage)) {}

std::string SDLRumbleMapping::GetPhysicalDeviceName() {
    return "SDL Gamepad";
}

void SDLRumbleMapping::StartRumble() {
    const uint16_t low = mLowFrequencyIntensity;
    const uint16_t high = mHighFrequencyIntensity;
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(mPortIndex)) {
        SDL_GameControllerRumble(gamepad, low, high, 0);
    }
}

void SDLRumbleMapping::StopRumble() {
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(mPortIndex)) {
        // Zero strength on both motors makes SDL cancel the rumble that is running.
        SDL_GameControllerRumble(gamepad, 0, 0, 0);
    }
}

// Hands the percentage to the base class and keeps the scaled strength here; both have to change
// together, as StartRumble reads only the scaled one. A rumble already running keeps its strength
// until the next StartRumble.
void SDLRumbleMapping::SetLowFrequencyIntensity(uint8_t intensityPercentage) {
    ControllerRumbleMapping::SetLowFrequencyIntensity(intensityPercentage);
    mLowFrequencyIntensity = ToSDLIntensity(intensityPercentage);
}

void SDLRumbleMapping::SetHighFrequencyIntensity(uint8_t intensityPercentage) {
    ControllerRumbleMapping::SetHighFrequencyIntensity(intensityPercentage);
    mHighFrequencyIntensity = ToSDLIntensity(intensityPercentage);
}

// Gives the scaled strength, 0 to 65535, not the percentage that the setter takes.
uint16_t SDLRumbleMapping::GetLowFrequencyIntensity() {
    return mLowFrequencyIntensity;
}

uint16_t SDLRumbleMapping::GetHighFrequencyIntensity() {
    return mHighFrequencyIntensity;
}

std::string SDLRumbleMapping::GetRumbleMappingId() {
    return "P" + std::to_string(mPortIndex);
}

void SDLRumbleMapping::SaveToConfig() {
    MappingRecord record(kRumbleMappingGroup, GetRumbleMappingId());
    record.SetString("RumbleMappingClass", "SDLRumbleMapping");
    // The percentages are stored rather than the scaled strengths, since the constructor takes
    // percentages and scales them itself.
    record.SetInteger("LowFrequencyIntensity", mLowFrequencyIntensityPercentage);
    record.SetInteger("HighFrequencyIntensity", mHighFrequencyIntensityPercentage);
    record.Save();
}

void SDLRumbleMapping::EraseFromConfig() {
    MappingRecord record(kRumbleMappingGroup, GetRumbleMappingId());
    record.Clear("RumbleMappingClass");
    record.Clear("LowFrequencyIntensity");
    record.Clear("HighFrequencyIntensity");
    record.Save();
}

} // namespace Corran
