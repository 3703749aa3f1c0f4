/*
 * Builds the mappings that let a key, mouse button, wheel turn, SDL button or SDL axis half push a
 * stick in one direction. They come from a stored record, from the control deck's default tables,
 * or from an input that is active at the moment of the call. A stored record has to pass an id
 * check, a class check and a direction check before the keys of its own class are read. A null
 * pointer or an empty list means that nothing could be made.
 */
#include "corran/controller/controldevice/controller/mapping/factories/AxisDirectionMappingFactory.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/mapping/ControllerDefaultMappings.h"
#include "corran/controller/controldevice/controller/mapping/InputNames.h"
#include "corran/controller/controldevice/controller/mapping/MappingRecord.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseWheelToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/WheelHandler.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLAxisDirectionToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLButtonToAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/sdl/SDLGamepadQueries.h"

namespace Corran {

namespace {

// CreateAxisDirectionMappingFromConfig ends with the wheel case without testing the name, so a
// class added here also needs its own branch there, or it would be read as a wheel mapping.
bool IsKnownClass(const std::string& className) {
    return className == "SDLAxisDirectionToAxisDirectionMapping" || className == "SDLButtonToAxisDirectionMapping" ||
           className == "KeyboardKeyToAxisDirectionMapping" || className == "MouseButtonToAxisDirectionMapping" ||
           className == "MouseWheelToAxisDirectionMapping";
}

// The list joins the keys of all the classes known here, so that a record is removed whole
// whichever class it claims. Drop also uses it to tell whether anything is stored.
void DropAxisDirectionRecord(MappingRecord& record, const std::string& reason) {
    record.Drop({ "AxisDirectionMappingClass", "Stick", "Direction", "SDLControllerButton", "SDLControllerAxis",
                  "AxisDirection", "KeyboardScancode", "MouseButton", "WheelDirection" },
                reason);
}

// Gives null when there is no control deck; the callers then return an empty list.
std::shared_ptr<ControllerDefaultMappings> GetDefaultMappings() {
    const auto deck = GetContextControlDeck();
    return deck != nullptr ? deck->GetControllerDefaultMappings() : nullptr;
}

} // namespace

// The port and stick come from the caller: the record's "Stick" key is not read here, though it is
// cleared when the record is dropped.
std::shared_ptr<ControllerAxisDirectionMapping> CreateAxisDirectionMappingFromConfig(uint8_t portIndex,
                                                                                     StickIndex stick,
                                                                                     const std::string& id) {
    if (!IsUsableMappingId(id)) {
        return nullptr;
    }
    MappingRecord record(kAxisDirectionMappingGroup, id);
    const std::string className = record.GetString("AxisDirectionMappingClass", "");
    // A missing or unknown class gives null and leaves the record stored, whereas a known class
    // with unusable values is dropped.
    if (!IsKnownClass(className)) {
        return nullptr;
    }
    const int32_t storedDirection = record.GetInteger("Direction", -1);
    // The cast folds both bounds into one test: -1, the default for a missing key, becomes
    // 4294967295 and fails, as does 4, while 0 to 3 pass.
    if (static_cast<uint32_t>(storedDirection) > DOWN) {
        DropAxisDirectionRecord(record, "it has no direction 0 to 3");
        return nullptr;
    }
    const auto direction = static_cast<Direction>(storedDirection);

    if (className == "SDLAxisDirectionToAxisDirectionMapping") {
        const int32_t axis = record.GetInteger("SDLControllerAxis", -1);
        const int32_t axisDirection = record.GetInteger("AxisDirection", 0);
        // -1 is both the default for a missing key and SDL's number for an invalid axis. The half
        // is compared as an integer, so the cast to the enum below sees just the two accepted
        // values.
        if (axis == -1 || (axisDirection != NEGATIVE && axisDirection != POSITIVE)) {
            DropAxisDirectionRecord(record, "it names no SDL axis half");
            return nullptr;
        }
        return std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(portIndex, stick, direction, axis,
                                                                        static_cast<AxisDirection>(axisDirection));
    }
    if (className == "SDLButtonToAxisDirectionMapping") {
        const int32_t button = record.GetInteger("SDLControllerButton", -1);
        // 0 is a real SDL button, so a missing key has to read as -1, SDL's invalid button.
        if (button == -1) {
            DropAxisDirectionRecord(record, "it names no SDL button");
            return nullptr;
        }
        return std::make_shared<SDLButtonToAxisDirectionMapping>(portIndex, stick, direction, button);
    }
    if (className == "KeyboardKeyToAxisDirectionMapping") {
        // A missing scancode reads as 0 and still makes a mapping; the mouse button below is
        // treated the same way. Neither case drops the record.
        return std::make_shared<KeyboardKeyToAxisDirectionMapping>(portIndex, stick, direction,
                                                                   record.GetInteger("KeyboardScancode", 0));
    }
    if (className == "MouseButtonToAxisDirectionMapping") {
        return std::make_shared<MouseButtonToAxisDirectionMapping>(
            portIndex, stick, direction, static_cast<MouseBtn>(record.GetInteger("MouseButton", 0)));
    }
    // The wheel class is the one name left at this point. Its direction is read as a plain integer
    // and cast to the enum after IsWheelMotion has accepted it.
    const int32_t wheelDirection = record.GetInteger("WheelDirection", QLN_WHEEL_NONE);
    if (!IsWheelMotion(wheelDirection)) {
        DropAxisDirectionRecord(record, "it names no wheel direction");
        return nullptr;
    }
    return std::make_shared<MouseWheelToAxisDirectionMapping>(portIndex, stick, direction,
                                                              static_cast<WheelDirection>(wheelDirection));
}

// A stick that the default table does not list gives an empty list, the same result as having no
// defaults.
AxisDirectionMappingList CreateDefaultKeyboardAxisDirectionMappings(uint8_t portIndex, StickIndex stick) {
    AxisDirectionMappingList mappings;
    const auto defaults = GetDefaultMappings();
    if (defaults == nullptr) {
        return mappings;
    }
    // Working on a local copy keeps find() and end() on the same table, and keeps the entry alive
    // while the loop reads it.
    const auto table = defaults->GetKeyboardKeyToAxisDirectionMappings();
    if (const auto entry = table.find(stick); entry != table.end()) {
        for (const auto& [direction, scancode] : entry->second) {
            mappings.emplace_back(direction, std::make_shared<KeyboardKeyToAxisDirectionMapping>(portIndex, stick,
                                                                                                 direction, scancode));
        }
    }
    return mappings;
}

// Button mappings come first in the list, then axis mappings. The two tables are read
// independently, so a direction found in both gives two entries.
AxisDirectionMappingList CreateDefaultSDLAxisDirectionMappings(uint8_t portIndex, StickIndex stick) {
    AxisDirectionMappingList mappings;
    const auto defaults = GetDefaultMappings();
    if (defaults == nullptr) {
        return mappings;
    }
    const auto buttons = defaults->GetSDLButtonToAxisDirectionMappings();
    if (const auto entry = buttons.find(stick); entry != buttons.end()) {
        for (const auto& [direction, button] : entry->second) {
            mappings.emplace_back(direction, std::make_shared<SDLButtonToAxisDirectionMapping>(portIndex, stick,
                                                                                               direction, button));
        }
    }
    const auto axes = defaults->GetSDLAxisDirectionToAxisDirectionMappings();
    if (const auto entry = axes.find(stick); entry != axes.end()) {
        for (const auto& [direction, axis, axisDirection] : entry->second) {
            mappings.emplace_back(direction, std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(
                                                 portIndex, stick, direction, axis, axisDirection));
        }
    }
    return mappings;
}

std::shared_ptr<ControllerAxisDirectionMapping>
CreateAxisDirectionMappingFromSDLInput(uint8_t portIndex, StickIndex stick, Direction direction) {
    // Looks at the port's gamepads once and does not wait: with no press at this moment the result
    // is null, and the caller has to call again.
    const auto press = FindSDLRawPress(GetSDLGamepadsForPort(portIndex));
    if (!press.has_value()) {
        return nullptr;
    }
    if (press->IsButton) {
        return std::make_shared<SDLButtonToAxisDirectionMapping>(portIndex, stick, direction, press->Input);
    }
    // Input is an axis number here but a button number in the branch above, so IsButton must be
    // tested before it is used.
    return std::make_shared<SDLAxisDirectionToAxisDirectionMapping>(portIndex, stick, direction, press->Input,
                                                                    static_cast<AxisDirection>(press->AxisDirection));
}

std::shared_ptr<ControllerAxisDirectionMapping>
CreateAxisDirectionMappingFromMouseWheelInput(uint8_t portIndex, StickIndex stick, Direction direction) {
    const auto [horizontal, vertical] = WheelHandler::GetInstance()->GetDirections();
    // One call makes one mapping, and horizontal wins: a wheel moving both left and down is mapped
    // to left. Vertical counts when horizontal is none, and if it is none too there is nothing to
    // map.
    const WheelDirection wheelDirection = horizontal != QLN_WHEEL_NONE ? horizontal : vertical;
    if (wheelDirection == QLN_WHEEL_NONE) {
        return nullptr;
    }
    return std::make_shared<MouseWheelToAxisDirectionMapping>(portIndex, stick, direction, wheelDirection);
}

} // namespace Corran
