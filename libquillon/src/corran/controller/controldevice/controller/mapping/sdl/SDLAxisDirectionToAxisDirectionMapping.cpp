/*
 * Scales one half of an SDL axis to the stick range, where full travel is 85. Each poll reads the
 * gamepads of the port afresh, so no axis state is kept between calls. When several gamepads share
 * the port, the one pushed furthest decides.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldeck/ControlDeck.h"

#include <SDL2/SDL_gamecontroller.h>

#include <algorithm>
#include <cmath>

namespace Corran {

SDLAxisDirectionToAxisDirectionMapping::SDLAxisDirectionToAxisDirectionMapping(uint8_t portIndex, StickIndex stickIndex,
                                                                               Direction direction,
                                                                               int32_t sdlControllerAxis,
                                                                               AxisDirection axisDirection)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad),
      ControllerAxisDirectionMapping(PhysicalDeviceType::SDLGamepad, portIndex, stickIndex, direction),
      SDLAxisDirectionToAnyMapping(sdlControllerAxis, axisDirection) {}

float SDLAxisDirectionToAxisDirectionMapping::GetNormalizedAxisDirectionValue() {
    // Reports a centred stick while the GUI uses the gamepad, whatever the axis reads.
    if (ShouldGuiCaptureGamepadInput()) {
        return 0.0f;
    }
    const auto axis = static_cast<SDL_GameControllerAxis>(mControllerAxis);
    float largest = 0.0f;
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(mPortIndex)) {
        const Sint16 value = SDL_GameControllerGetAxis(gamepad, axis);
        // Readings on the other half are skipped, because the absolute value below would turn them
        // into deflection in this direction.
        if ((mAxisDirection == POSITIVE && value < 0) || (mAxisDirection == NEGATIVE && value > 0)) {
            continue;
        }
        // The sign is dropped since the mapping's own direction carries it. A reading of 16384
        // gives about 42.5, and -16384 gives the same for a NEGATIVE mapping. Taking the maximum
        // keeps two gamepads from adding up.
        largest = std::max(largest, std::fabs(static_cast<float>(value) * 85.0f / 32767.0f));
    }
    return largest;
}

MappingType SDLAxisDirectionToAxisDirectionMapping::GetMappingType() {
    return MAPPING_TYPE_GAMEPAD;
}

std::string SDLAxisDirectionToAxisDirectionMapping::GetAxisDirectionMappingId() {
    // Axis 1 with NEGATIVE ends the ID in "SDLA1-ADN", so the two halves of an axis get different
    // IDs.
    return GetAxisDirectionIdPrefix() + "SDLA" + std::to_string(mControllerAxis) + "-AD" +
           (mAxisDirection == POSITIVE ? "P" : "N");
}

void SDLAxisDirectionToAxisDirectionMapping::SaveToConfig() {
    SaveAxisDirectionRecord("SDLAxisDirectionToAxisDirectionMapping", GetSourceRecordFields());
}

void SDLAxisDirectionToAxisDirectionMapping::EraseFromConfig() {
    EraseAxisDirectionRecord(GetSourceRecordFields());
}

} // namespace Corran
