/*
 * Manages the mappings that can press one controller button, keyed by mapping id, and keeps the
 * table and the saved configuration in step. To learn a new input,
 * AddOrEditButtonMappingFromRawPress is called repeatedly: the first call starts listening, the
 * event methods then record a key or mouse button, and a later call turns it into a mapping. The
 * table is guarded by the lock shared with the rest of the controller. The event methods and
 * UpdatePad do not take it, so their caller has to keep the table from changing.
 */
#include "corran/controller/controldevice/controller/ControllerButton.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/RawPressGui.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/MappingEvents.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"

#include <mutex>

namespace Corran {

ControllerButton::ControllerButton(uint8_t portIndex, uint16_t bitmask, std::shared_ptr<MappingLock> lock)
    : mPortIndex(portIndex), mBitmask(bitmask), mLock(std::move(lock)) {}

uint16_t ControllerButton::GetBitmask() {
    return mBitmask;
}

// Reload and save both use this key. For bitmask 32768, named by its decimal value, it ends in
// "Buttons.32768ButtonMappingIds".
std::string ControllerButton::GetMappingIdsKey() {
    const auto deck = GetContextControlDeck();
    const std::string buttonName =
        deck != nullptr ? deck->GetButtonNameForBitmask(mBitmask) : std::to_string(mBitmask);
    return PortConfigPrefix(mPortIndex) + "Buttons." + buttonName + "ButtonMappingIds";
}

void ControllerButton::AddButtonMapping(std::shared_ptr<ControllerButtonMapping> mapping) {
    std::unique_lock lock(*mLock);
    // std::move is only a cast here, so the id is still read from a valid pointer. A mapping with
    // an id already in the table replaces the old one.
    mButtonMappings[mapping->GetButtonMappingId()] = std::move(mapping);
}

// Only gamepads and keyboards have button defaults; for a mouse nothing is added, but the present
// mappings and their id list are still saved.
void ControllerButton::AddDefaultMappings(PhysicalDeviceType deviceType) {
    std::unique_lock lock(*mLock);
    if (deviceType == PhysicalDeviceType::SDLGamepad) {
        for (auto& mapping : CreateDefaultSDLButtonMappings(mPortIndex, mBitmask)) {
            // Locks mLock a second time on this thread, which works only because the lock is
            // re-entrant.
            AddButtonMapping(std::move(mapping));
        }
    } else if (deviceType == PhysicalDeviceType::Keyboard) {
        for (auto& mapping : CreateDefaultKeyboardButtonMappings(mPortIndex, mBitmask)) {
            AddButtonMapping(std::move(mapping));
        }
    }
    for (const auto& [id, mapping] : mButtonMappings) {
        mapping->SaveToConfig();
    }
    SaveButtonMappingIdsToConfig();
}

// Returns false while no input has been found and leaves listening on, so the caller can ask
// again. An empty idToEdit adds a mapping; otherwise the one with that id is replaced.
bool ControllerButton::AddOrEditButtonMappingFromRawPress(uint16_t bitmask, const std::string& idToEdit) {
    std::unique_lock lock(*mLock);
    mIsListening = true;
    std::shared_ptr<ControllerButtonMapping> mapping;
    // A recorded key wins over the mouse, and the mouse over the gamepad. Scancode 0 means that no
    // key is recorded.
    if (mKeyboardScancodeForNewMapping != 0) {
        mapping = std::make_shared<KeyboardKeyToButtonMapping>(mPortIndex, bitmask, mKeyboardScancodeForNewMapping);
    } else if (IsMouseOverRawPressPopup()) {
        if (mMouseButtonForNewMapping != MOUSE_BTN_UNKNOWN) {
            mapping = std::make_shared<MouseButtonToButtonMapping>(mPortIndex, bitmask, mMouseButtonForNewMapping);
        } else {
            mapping = CreateButtonMappingFromMouseWheelInput(mPortIndex, bitmask);
        }
    }
    // Also reached with the mouse over the popup when neither a button nor the wheel gave a
    // mapping.
    if (mapping == nullptr) {
        mapping = CreateButtonMappingFromSDLInput(mPortIndex, bitmask);
    }
    if (mapping == nullptr) {
        return false;
    }

    // Forgets the recorded input, or the next learning round would at once accept the same key or
    // button again.
    mKeyboardScancodeForNewMapping = 0;
    mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
    mIsListening = false;
    // The old mapping goes first: if the new one has the same id, clearing afterwards would erase
    // the new record.
    if (!idToEdit.empty()) {
        ClearButtonMapping(idToEdit);
    }
    AddButtonMapping(mapping);
    mapping->SaveToConfig();
    SaveButtonMappingIdsToConfig();
    MarkPortConfigured(mPortIndex);
    SaveControllerConfig();
    return true;
}

void ControllerButton::ClearButtonMapping(const std::string& id) {
    std::unique_lock lock(*mLock);
    const auto entry = mButtonMappings.find(id);
    if (entry == mButtonMappings.end()) {
        return;
    }
    // The mapping erases its own record, so this has to happen before it leaves the table.
    entry->second->EraseFromConfig();
    mButtonMappings.erase(entry);
    SaveButtonMappingIdsToConfig();
}

void ControllerButton::ClearAllButtonMappings() {
    std::unique_lock lock(*mLock);
    for (const auto& [id, mapping] : mButtonMappings) {
        mapping->EraseFromConfig();
    }
    mButtonMappings.clear();
    SaveButtonMappingIdsToConfig();
}

void ControllerButton::ClearAllButtonMappingsForDeviceType(PhysicalDeviceType deviceType) {
    std::unique_lock lock(*mLock);
    for (auto entry = mButtonMappings.begin(); entry != mButtonMappings.end();) {
        if (entry->second->GetPhysicalDeviceType() == deviceType) {
            entry->second->EraseFromConfig();
            // erase returns the next entry, so the loop steps forward only when nothing was
            // removed.
            entry = mButtonMappings.erase(entry);
        } else {
            ++entry;
        }
    }
    SaveButtonMappingIdsToConfig();
}

std::unordered_map<std::string, std::shared_ptr<ControllerButtonMapping>> ControllerButton::GetAllButtonMappings() {
    std::shared_lock lock(*mLock);
    return mButtonMappings;
}

std::shared_ptr<ControllerButtonMapping> ControllerButton::GetButtonMappingById(const std::string& id) {
    std::shared_lock lock(*mLock);
    const auto entry = mButtonMappings.find(id);
    return entry != mButtonMappings.end() ? entry->second : nullptr;
}

bool ControllerButton::ProcessKeyboardEvent(KbEventType eventType, int32_t scancode) {
    if (mIsListening) {
        // While listening, a key press is recorded and reported as used, without reaching the
        // existing mappings.
        if (eventType == KEY_DOWN) {
            mKeyboardScancodeForNewMapping = scancode;
            return true;
        }
        // Any other key event drops the recorded key, so a key counts only if it is still held at
        // the next raw press check. The event then goes on to the mappings.
        mKeyboardScancodeForNewMapping = 0;
    }
    return OfferKeyboardEvent(mButtonMappings, eventType, scancode);
}

bool ControllerButton::ProcessMouseButtonEvent(bool isPressed, MouseBtn button) {
    if (mIsListening) {
        if (isPressed) {
            mMouseButtonForNewMapping = button;
            return true;
        }
        // A release likewise cancels the recorded button and is still offered to the mappings.
        mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
    }
    return OfferMouseButtonEvent(mButtonMappings, isPressed, button);
}

void ControllerButton::ReloadAllMappingsFromConfig() {
    std::unique_lock lock(*mLock);
    mButtonMappings.clear();
    // The callback reports whether an id gave a mapping; ids that gave none do not enter the
    // table.
    LoadMappingIdList(GetMappingIdsKey(), [this](const std::string& id) {
        auto mapping = CreateButtonMappingFromConfig(mPortIndex, id);
        if (mapping == nullptr) {
            return false;
        }
        AddButtonMapping(std::move(mapping));
        return true;
    });
}

void ControllerButton::SaveButtonMappingIdsToConfig() {
    // Callers here already hold the lock exclusively, so a shared lock must be allowed inside an
    // exclusive one.
    std::shared_lock lock(*mLock);
    std::vector<std::string> ids;
    ids.reserve(mButtonMappings.size());
    for (const auto& [id, mapping] : mButtonMappings) {
        ids.push_back(id);
    }
    StoreMappingIds(GetMappingIdsKey(), ids);
    SaveControllerConfig();
}

// Each mapping works on the same padButtons in turn, in no fixed order because the table is
// unordered.
void ControllerButton::UpdatePad(uint16_t& padButtons) {
    for (const auto& [id, mapping] : mButtonMappings) {
        mapping->UpdatePad(padButtons);
    }
}

} // namespace Corran
