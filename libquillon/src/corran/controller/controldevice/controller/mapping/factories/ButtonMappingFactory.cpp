/*
 * Builds the mappings that let a key, mouse button, wheel turn, SDL button or SDL axis half stand
 * for a button bitmask on a port. They come from a stored record, from the control deck's default
 * tables, or from an input that is active at the moment of the call. A stored record must have a
 * usable id and a bitmask other than 0 before its class decides which further keys are read. A
 * null pointer or an empty list means that nothing could be made.
 */
#include "corran/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "corran/controller/controldevice/controller/mapping/InputNames.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"

namespace Corran {

namespace {

// Joins the keys of all the classes handled below, so that nothing of a dropped record stays
// behind. A class with a new key needs that key added here.
void DropButtonRecord(MappingRecord& record, const std::string& reason) {
    record.Drop({ "ButtonMappingClass", "Bitmask", "SDLControllerButton", "SDLControllerAxis", "AxisDirection",
                  "KeyboardScancode", "MouseButton", "WheelDirection" },
                reason);
}

// Gives null when there is no control deck, which the callers turn into an empty list.
std::shared_ptr<ControllerDefaultMappings> GetDefaultMappings() {
    const auto deck = GetContextControlDeck();
    return deck != nullptr ? deck->GetControllerDefaultMappings() : nullptr;
}

} // namespace

// The bitmask is tested before the class, so a record without one is dropped even if its class is
// unknown. With a bitmask, an unknown class is left stored.
std::shared_ptr<ControllerButtonMapping> CreateButtonMappingFromConfig(uint8_t portIndex, const std::string& id) {
    if (!IsUsableMappingId(id)) {
        return nullptr;
    }
    MappingRecord record(kButtonMappingGroup, id);
    const std::string className = record.GetString("ButtonMappingClass", "");
    // Just the low 16 bits are kept: a stored 65536 becomes 0 and is dropped like a missing
    // bitmask.
    const auto bitmask = static_cast<uint16_t>(record.GetInteger("Bitmask", 0));
    if (bitmask == 0) {
        DropButtonRecord(record, "it has no button bitmask");
        return nullptr;
    }

    if (className == "SDLButtonToButtonMapping") {
        const int32_t button = record.GetInteger("SDLControllerButton", -1);
        // -1 stands for a missing key and is also SDL's invalid button; 0 could not serve, as it
        // is a real button.
        if (button == -1) {
            DropButtonRecord(record, "it names no SDL button");
            return nullptr;
        }
        return std::make_shared<SDLButtonToButtonMapping>(portIndex, bitmask, button);
    }
    if (className == "SDLAxisDirectionToButtonMapping") {
        const int32_t axis = record.GetInteger("SDLControllerAxis", -1);
        const int32_t axisDirection = record.GetInteger("AxisDirection", 0);
        // Both parts must be usable: an axis other than -1, SDL's invalid axis, and one of the two
        // halves. The half is checked before it is cast to the enum.
        if (axis == -1 || (axisDirection != NEGATIVE && axisDirection != POSITIVE)) {
            DropButtonRecord(record, "it names no SDL axis half");
            return nullptr;
        }
        return std::make_shared<SDLAxisDirectionToButtonMapping>(portIndex, bitmask, axis,
                                                                 static_cast<AxisDirection>(axisDirection));
    }
    if (className == "KeyboardKeyToButtonMapping") {
        // A missing scancode reads as 0 and still makes a mapping, as does a missing mouse button
        // below.
        return std::make_shared<KeyboardKeyToButtonMapping>(portIndex, bitmask,
                                                            record.GetInteger("KeyboardScancode", 0));
    }
    if (className == "MouseButtonToButtonMapping") {
        return std::make_shared<MouseButtonToButtonMapping>(
            portIndex, bitmask, static_cast<MouseBtn>(record.GetInteger("MouseButton", 0)));
    }
    if (className == "MouseWheelToButtonMapping") {
        const int32_t wheelDirection = record.GetInteger("WheelDirection", QLN_WHEEL_NONE);
        // The stored number is checked while it is still an integer, so that a value IsWheelMotion
        // refuses is not cast to WheelDirection.
        if (!IsWheelMotion(wheelDirection)) {
            DropButtonRecord(record, "it names no wheel direction");
            return nullptr;
        }
        return std::make_shared<MouseWheelToButtonMapping>(portIndex, bitmask,
                                                           static_cast<WheelDirection>(wheelDirection));
    }
    // Reached when the class is missing or unknown: the record stays in the configuration and
    // nothing is logged.
    return nullptr;
}

std::vector<std::shared_ptr<ControllerButtonMapping>> CreateDefaultKeyboardButtonMappings(uint8_t portIndex,
                                                                                          uint16_t bitmask) {
    std::vector<std::shared_ptr<ControllerButtonMapping>> mappings;
    const auto defaults = GetDefaultMappings();
    if (defaults == nullptr) {
        return mappings;
    }
    const auto table = defaults->GetKeyboardKeyToButtonMappings();
    // The bitmask is looked up as a whole: a mask of 3 does not collect the entries for 1 and 2.
    // Several scancodes under one mask give one mapping each.
    if (const auto entry = table.find(bitmask); entry != table.end()) {
        for (const int32_t scancode : entry->second) {
            mappings.push_back(std::make_shared<KeyboardKeyToButtonMapping>(portIndex, bitmask, scancode));
        }
    }
    return mappings;
}

// Reads two tables under the same bitmask and joins the results, button mappings before axis
// mappings. A bitmask in neither table gives an empty list.
std::vector<std::shared_ptr<ControllerButtonMapping>> CreateDefaultSDLButtonMappings(uint8_t portIndex,
                                                                                     uint16_t bitmask) {
    std::vector<std::shared_ptr<ControllerButtonMapping>> mappings;
    const auto defaults = GetDefaultMappings();
    if (defaults == nullptr) {
        return mappings;
    }
    // The local copy keeps find() and end() on one table and the entry alive during the loop; the
    // axes below are handled alike.
    const auto buttons = defaults->GetSDLButtonToButtonMappings();
    if (const auto entry = buttons.find(bitmask); entry != buttons.end()) {
        for (const int32_t button : entry->second) {
            mappings.push_back(std::make_shared<SDLButtonToButtonMapping>(portIndex, bitmask, button));
        }
    }
    const auto axes = defaults->GetSDLAxisDirectionToButtonMappings();
    if (const auto entry = axes.find(bitmask); entry != axes.end()) {
        for (const auto& [axis, axisDirection] : entry->second) {
            mappings.push_back(
                std::make_shared<SDLAxisDirectionToButtonMapping>(portIndex, bitmask, axis, axisDirection));
        }
    }
    return mappings;
}

std::shared_ptr<ControllerButtonMapping> CreateButtonMappingFromSDLInput(uint8_t portIndex, uint16_t bitmask) {
    // Takes the press found at this moment and does not wait for one, so a caller that listens for
    // input has to call repeatedly while it gets null.
    const auto press = FindSDLRawPress(GetSDLGamepadsForPort(portIndex));
    if (!press.has_value()) {
        return nullptr;
    }
    if (press->IsButton) {
        return std::make_shared<SDLButtonToButtonMapping>(portIndex, bitmask, press->Input);
    }
    // For an axis, Input is the axis number and AxisDirection tells which half was pushed; the
    // button branch above does not use the latter.
    return std::make_shared<SDLAxisDirectionToButtonMapping>(portIndex, bitmask, press->Input,
                                                             static_cast<AxisDirection>(press->AxisDirection));
}

std::shared_ptr<ControllerButtonMapping> CreateButtonMappingFromMouseWheelInput(uint8_t portIndex, uint16_t bitmask) {
    const auto [horizontal, vertical] = WheelHandler::GetInstance()->GetDirections();
    // Horizontal motion wins over vertical, so a wheel moving both right and up is mapped to
    // right. Null follows when both are none.
    const WheelDirection direction = horizontal != QLN_WHEEL_NONE ? horizontal : vertical;
    if (direction == QLN_WHEEL_NONE) {
        return nullptr;
    }
    return std::make_shared<MouseWheelToButtonMapping>(portIndex, bitmask, direction);
}

} // namespace Corran
