/*
 * Describes one half of an SDL gamepad axis, a sign and an axis number, for the mappings that read
 * it. It supplies the display name, the record fields and the tests for stick or trigger; the
 * derived mappings read the axis value themselves.
 */
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAnyMapping.h"

#include <SDL2/SDL_gamecontroller.h>
#include <fmt/format.h>

namespace Corran {

namespace {

// These are private-use code points, which show as icons only in a font that provides them.
constexpr const char* kArrowLeft = "\uF060";
constexpr const char* kArrowRight = "\uF061";
constexpr const char* kArrowUp = "\uF062";
constexpr const char* kArrowDown = "\uF063";
constexpr const char* kPlus = "\uF067";
constexpr const char* kMinus = "\uF068";

} // namespace

SDLAxisDirectionToAnyMapping::SDLAxisDirectionToAnyMapping(int32_t sdlControllerAxis, AxisDirection axisDirection)
    : ControllerInputMapping(PhysicalDeviceType::SDLGamepad), mControllerAxis(sdlControllerAxis),
      mAxisDirection(axisDirection) {}

SDLAxisDirectionToAnyMapping::~SDLAxisDirectionToAnyMapping() = default;

std::string SDLAxisDirectionToAnyMapping::GetPhysicalDeviceName() {
    return "SDL Gamepad";
}

std::string SDLAxisDirectionToAnyMapping::GetPhysicalInputName() {
    return GetGenericAxisDirectionName(mControllerAxis, mAxisDirection);
}

bool SDLAxisDirectionToAnyMapping::AxisIsStick() {
    // Relies on SDL numbering the four stick axes consecutively, 0 for left X to 3 for right Y,
    // with the triggers after them.
    return mControllerAxis >= SDL_CONTROLLER_AXIS_LEFTX && mControllerAxis <= SDL_CONTROLLER_AXIS_RIGHTY;
}

bool SDLAxisDirectionToAnyMapping::AxisIsTrigger() {
    return mControllerAxis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || mControllerAxis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

MappingRecordFields SDLAxisDirectionToAnyMapping::GetSourceRecordFields() {
    // Both fields are needed to identify the source, since the two halves of an axis can be mapped
    // separately.
    return { { "SDLControllerAxis", mControllerAxis }, { "AxisDirection", mAxisDirection } };
}

std::string GetGenericAxisDirectionName(int32_t sdlControllerAxis, AxisDirection axisDirection) {
    const bool negative = axisDirection == NEGATIVE;
    switch (sdlControllerAxis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return fmt::format("Left Stick {}", negative ? kArrowLeft : kArrowRight);
        case SDL_CONTROLLER_AXIS_LEFTY:
            // SDL's Y axes grow downwards, so the negative half is up.
            return fmt::format("Left Stick {}", negative ? kArrowUp : kArrowDown);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return fmt::format("Right Stick {}", negative ? kArrowLeft : kArrowRight);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return fmt::format("Right Stick {}", negative ? kArrowUp : kArrowDown);
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            // The direction is ignored for triggers, which SDL reports from 0 upwards.
            return "LT";
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return "RT";
        default:
            // Axis 7 with NEGATIVE becomes "Axis 7" followed by the minus icon.
            return fmt::format("Axis {} {}", sdlControllerAxis, negative ? kMinus : kPlus);
    }
}

} // namespace Corran
