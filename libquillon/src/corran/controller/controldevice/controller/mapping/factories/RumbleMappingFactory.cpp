/*
 * Makes rumble mappings for a port from a stored record, as a default, or from a gamepad in use
 * that can rumble. A stored mapping keeps its own two intensities, while the other two ways start
 * both at the default percentage.
 */
#include "corran/controller/controldevice/controller/mapping/factories/RumbleMappingFactory.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLRumbleMapping.h"

namespace Corran {

namespace {

// Must match the constant in ControllerRumbleMapping.cpp, against which a mapping decides whether
// its intensity is the default.
constexpr uint8_t kDefaultIntensityPercentage = 50;

} // namespace

std::shared_ptr<ControllerRumbleMapping> CreateRumbleMappingFromConfig(uint8_t portIndex, const std::string& id) {
    if (!IsUsableMappingId(id)) {
        return nullptr;
    }
    MappingRecord record(kRumbleMappingGroup, id);
    const std::string className = record.GetString("RumbleMappingClass", "");
    const int32_t low = record.GetInteger("LowFrequencyIntensity", -1);
    const int32_t high = record.GetInteger("HighFrequencyIntensity", -1);
    // A missing key reads as -1, which as unsigned is 4294967295 and fails like 101 does; 0 and
    // 100 pass. One bad intensity is enough to drop the whole record.
    if (static_cast<uint32_t>(low) > 100 || static_cast<uint32_t>(high) > 100) {
        record.Drop({ "RumbleMappingClass", "LowFrequencyIntensity", "HighFrequencyIntensity" },
                    "its intensities are missing or above 100 percent");
        return nullptr;
    }
    // An unknown class gives null without a log line, and its record stays stored.
    if (className != "SDLRumbleMapping") {
        return nullptr;
    }
    return std::make_shared<SDLRumbleMapping>(portIndex, static_cast<uint8_t>(low), static_cast<uint8_t>(high));
}

// The device type is unnamed because it has no effect: the result is one mapping for the port.
std::vector<std::shared_ptr<ControllerRumbleMapping>> CreateDefaultSDLRumbleMappings(PhysicalDeviceType,
                                                                                     uint8_t portIndex) {
    return { std::make_shared<SDLRumbleMapping>(portIndex, kDefaultIntensityPercentage,
                                                kDefaultIntensityPercentage) };
}

std::shared_ptr<ControllerRumbleMapping> CreateRumbleMappingFromSDLInput(uint8_t portIndex) {
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(portIndex)) {
        // The first gamepad that both supports rumble and shows a press ends the search; with
        // none, the result is null.
        if (SDL_GameControllerHasRumble(gamepad) && GamepadShowsPress(gamepad)) {
            return std::make_shared<SDLRumbleMapping>(portIndex, kDefaultIntensityPercentage,
                                                      kDefaultIntensityPercentage);
        }
    }
    return nullptr;
}

} // namespace Corran
