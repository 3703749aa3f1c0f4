#pragma once
// Keyboard and mouse events offered to the keyboard and mouse mappings of one mapping
// table (id -> mapping), in table order. Buttons have one table, sticks one per direction.
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToAnyMapping.h"

#include <memory>

namespace Corran {

// A key event stops at the first mapping that uses it; an all-keys-up reaches every
// keyboard mapping, since each must release its key. True when any mapping used it.
template <typename MappingTable>
bool OfferKeyboardEvent(const MappingTable& mappings, KbEventType eventType, int32_t scancode) {
    bool used = false;
    for (const auto& [id, mapping] : mappings) {
        if (mapping->GetMappingType() != MAPPING_TYPE_KEYBOARD) {
            continue;
        }
        const auto keyboardMapping = std::dynamic_pointer_cast<KeyboardKeyToAnyMapping>(mapping);
        if (keyboardMapping == nullptr) {
            continue;
        }
        used = keyboardMapping->ProcessKeyboardEvent(eventType, scancode) || used;
        if (used && eventType != ALL_KEYS_UP) {
            break;
        }
    }
    return used;
}

// Stops at the first mouse mapping that uses the event; true when one did.
template <typename MappingTable>
bool OfferMouseButtonEvent(const MappingTable& mappings, bool isPressed, MouseBtn button) {
    for (const auto& [id, mapping] : mappings) {
        if (mapping->GetMappingType() != MAPPING_TYPE_MOUSE) {
            continue;
        }
        const auto mouseMapping = std::dynamic_pointer_cast<MouseButtonToAnyMapping>(mapping);
        if (mouseMapping != nullptr && mouseMapping->ProcessMouseButtonEvent(isPressed, button)) {
            return true;
        }
    }
    return false;
}

} // namespace Corran
