/*
 * Treats one half of an SDL axis as a button that is pressed beyond a threshold. UpdatePad picks a
 * percentage by the kind of axis, converts it to SDL's raw range and compares it with each gamepad
 * of the port. Nothing is remembered between calls, so the same threshold serves for press and
 * release.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/physicaldevice/GlobalSDLDeviceSettings.h"

#include <SDL2/SDL_gamecontroller.h>

namespace Corran {

namespace {

// For an axis that is neither a stick nor a trigger, and without a deck.
constexpr int32_t kFallbackThresholdPercentage = 25;

} // namespace

SDLAxisDirectionToButtonMapping::SDLAxisDirectionToButtonMapping(uint8_t portIndex, uint16_t bitmask,
                                                                 int32_t sdlControllerAxis, AxisDirection axisDirection)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad),
      ControllerButtonMapping(PhysicalDeviceType::SDLGamepad, portIndex, bitmask),
      SDLAxisDirectionToAnyMapping(sdlControllerAxis, axisDirection) {}

void SDLAxisDirectionToButtonMapping::UpdatePad(uint16_t& padButtons) {
    if (ShouldGuiCaptureGamepadInput()) {
        return;
    }
    // Stays in force for sticks and triggers too when there is no deck to ask.
    int32_t thresholdPercentage = kFallbackThresholdPercentage;
    if (const auto deck = GetContextControlDeck()) {
        if (AxisIsStick()) {
            // The settings are fetched on every call, not kept in the mapping.
            thresholdPercentage = deck->GetGlobalSDLDeviceSettings()->GetStickAxisThresholdPercentage();
        } else if (AxisIsTrigger()) {
            thresholdPercentage = deck->GetGlobalSDLDeviceSettings()->GetTriggerAxisThresholdPercentage();
        }
    }
    // 25 percent gives 8191.75, so a reading of 8192 presses the button and 8191 does not.
    const float threshold = static_cast<float>(thresholdPercentage) / 100.0f * 32767.0f;

    const auto axis = static_cast<SDL_GameControllerAxis>(mControllerAxis);
    for (const auto& [instanceId, gamepad] : GetSDLGamepadsForPort(mPortIndex)) {
        const float value = SDL_GameControllerGetAxis(gamepad, axis);
        // The sign test is part of the comparison: a NEGATIVE mapping needs a value below the
        // negated threshold.
        if ((mAxisDirection == POSITIVE && value > threshold) || (mAxisDirection == NEGATIVE && value < -threshold)) {
            // One gamepad beyond the threshold is enough, and setting the same bits again for
            // another changes nothing.
            padButtons |= mBitmask;
        }
    }
}

MappingType SDLAxisDirectionToButtonMapping::GetMappingType() {
    return MAPPING_TYPE_GAMEPAD;
}

std::string SDLAxisDirectionToButtonMapping::GetButtonMappingId() {
    // The half of the axis is part of the ID, so opposite halves can drive different buttons
    // without sharing a record name.
    return GetButtonIdPrefix() + "SDLA" + std::to_string(mControllerAxis) + "-AD" +
           (mAxisDirection == POSITIVE ? "P" : "N");
}

void SDLAxisDirectionToButtonMapping::SaveToConfig() {
    SaveButtonRecord("SDLAxisDirectionToButtonMapping", GetSourceRecordFields());
}

void SDLAxisDirectionToButtonMapping::EraseFromConfig() {
    EraseButtonRecord(GetSourceRecordFields());
}

} // namespace Corran
