/*
 * Makes LED mappings for a port, either from a stored record or from a gamepad in use that has an
 * LED. Stored values are checked before they are narrowed to the types the mapping takes.
 */
#include "corran/controller/controldevice/controller/mapping/factories/LEDMappingFactory.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLLEDMapping.h"

#include "corran/utils/LogText.h"
#include <SDL2/SDL_gamecontroller.h>
#include <spdlog/spdlog.h>

namespace Corran {

std::shared_ptr<ControllerLEDMapping> CreateLEDMappingFromConfig(uint8_t portIndex, const std::string& id) {
    if (!IsUsableMappingId(id)) {
        return nullptr;
    }
    MappingRecord record(kLEDMappingGroup, id);
    const std::string className = record.GetString("LEDMappingClass", "");
    // The default lies outside the valid range, so a record without it is invalid.
    const int32_t colorSource = record.GetInteger("ColorSource", -1);
    const ColorRGB savedColor = record.GetColor24("SavedColor", { 0, 0, 0 });
    // As unsigned, the -1 of a missing key becomes 4294967295 and fails along with 3 and above, so
    // one test leaves 0 to 2, which fit the uint8_t cast below.
    if (static_cast<uint32_t>(colorSource) > LED_COLOR_SOURCE_GAME) {
        record.Drop({ "LEDMappingClass", "ColorSource", "SavedColor" },
                    "its colour source is missing or not 0, 1 or 2");
        return nullptr;
    }
    // Comes after the drop above: an unknown class with a valid colour source is logged and kept,
    // not removed.
    if (className != "SDLLEDMapping") {
        SPDLOG_WARN("Controller mapping record {} has no known LED mapping class (\"{}\")",
                    Corran::EscapeForLog(record.GetName()), Corran::EscapeForLog(className));
        return nullptr;
    }
    return std::make_shared<SDLLEDMapping>(portIndex, static_cast<uint8_t>(colorSource), savedColor);
}

std::shared_ptr<ControllerLEDMapping> CreateLEDMappingFromSDLInput(uint8_t portIndex) {
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(portIndex)) {
        // Both conditions must hold for the same gamepad; a press on one without an LED does not
        // select another that has one.
        if (SDL_GameControllerHasLED(gamepad) && GamepadShowsPress(gamepad)) {
            // A new mapping starts with the source off and black as its saved colour.
            return std::make_shared<SDLLEDMapping>(portIndex, LED_COLOR_SOURCE_OFF, ColorRGB { 0, 0, 0 });
        }
    }
    return nullptr;
}

} // namespace Corran
