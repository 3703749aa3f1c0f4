#include "corran/controller/controldevice/controller/ControllerButton.h"

#include "corran/controller/ControllerContext.h"
#include "corran/controller/RawPressGui.h"
#include "corran/controller/controldeck/ControlDeck.h"
#include "corran/controller/controldevice/controller/MappingEvents.h"
#include "corran/controller/controldevice/controller/MappingIdList.h"
#include "corran/controller/controldevice/controller/mapping/factories/ButtonMappingFactory.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/mouse/MouseButtonToButtonMapping.h"

namespace Corran {

ControllerButton::ControllerButton(uint8_t portIndex, uint16_t bitmask) : mPortIndex(portIndex), mBitmask(bitmask) {}

uint16_t ControllerButton::GetBitmask() {
    return mBitmask;
}

std::string ControllerButton::GetMappingIdsKey() {
    const auto deck = GetContextControlDeck();
    const std::string buttonName =
        deck != nullptr ? deck->GetButtonNameForBitmask(mBitmask) : std::to_string(mBitmask);
    return PortConfigPrefix(mPortIndex) + "Buttons." + buttonName + "ButtonMappingIds";
}

void ControllerButton::AddButtonMapping(std::shared_ptr<ControllerButtonMapping> mapping) {
    mButtonMappings[mapping->GetButtonMappingId()] = std::move(mapping);
}

void ControllerButton::AddDefaultMappings(PhysicalDeviceType deviceType) {
    if (deviceType == PhysicalDeviceType::SDLGamepad) {
        for (auto& mapping : CreateDefaultSDLButtonMappings(mPortIndex, mBitmask)) {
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

bool ControllerButton::AddOrEditButtonMappingFromRawPress(uint16_t bitmask, const std::string& idToEdit) {
    mIsListening = true;
    std::shared_ptr<ControllerButtonMapping> mapping;
    if (mKeyboardScancodeForNewMapping != 0) {
        mapping = std::make_shared<KeyboardKeyToButtonMapping>(mPortIndex, bitmask, mKeyboardScancodeForNewMapping);
    } else if (IsMouseOverRawPressPopup()) {
        if (mMouseButtonForNewMapping != MOUSE_BTN_UNKNOWN) {
            mapping = std::make_shared<MouseButtonToButtonMapping>(mPortIndex, bitmask, mMouseButtonForNewMapping);
        } else {
            mapping = CreateButtonMappingFromMouseWheelInput(mPortIndex, bitmask);
        }
    }
    if (mapping == nullptr) {
        mapping = CreateButtonMappingFromSDLInput(mPortIndex, bitmask);
    }
    if (mapping == nullptr) {
        return false;
    }

    mKeyboardScancodeForNewMapping = 0;
    mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
    mIsListening = false;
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
    const auto entry = mButtonMappings.find(id);
    if (entry == mButtonMappings.end()) {
        return;
    }
    entry->second->EraseFromConfig();
    mButtonMappings.erase(entry);
    SaveButtonMappingIdsToConfig();
}

void ControllerButton::ClearAllButtonMappings() {
    for (const auto& [id, mapping] : mButtonMappings) {
        mapping->EraseFromConfig();
    }
    mButtonMappings.clear();
    SaveButtonMappingIdsToConfig();
}

void ControllerButton::ClearAllButtonMappingsForDeviceType(PhysicalDeviceType deviceType) {
    for (auto entry = mButtonMappings.begin(); entry != mButtonMappings.end();) {
        if (entry->second->GetPhysicalDeviceType() == deviceType) {
            entry->second->EraseFromConfig();
            entry = mButtonMappings.erase(entry);
        } else {
            ++entry;
        }
    }
    SaveButtonMappingIdsToConfig();
}

std::unordered_map<std::string, std::shared_ptr<ControllerButtonMapping>> ControllerButton::GetAllButtonMappings() {
    return mButtonMappings;
}

std::shared_ptr<ControllerButtonMapping> ControllerButton::GetButtonMappingById(const std::string& id) {
    const auto entry = mButtonMappings.find(id);
    return entry != mButtonMappings.end() ? entry->second : nullptr;
}

bool ControllerButton::ProcessKeyboardEvent(KbEventType eventType, int32_t scancode) {
    if (mIsListening) {
        if (eventType == KEY_DOWN) {
            mKeyboardScancodeForNewMapping = scancode;
            return true;
        }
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
        mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
    }
    return OfferMouseButtonEvent(mButtonMappings, isPressed, button);
}

void ControllerButton::ReloadAllMappingsFromConfig() {
    mButtonMappings.clear();
    for (const auto& id : SplitMappingIds(LoadMappingIds(GetMappingIdsKey()))) {
        if (auto mapping = CreateButtonMappingFromConfig(mPortIndex, id)) {
            AddButtonMapping(std::move(mapping));
        }
    }
}

void ControllerButton::SaveButtonMappingIdsToConfig() {
    std::vector<std::string> ids;
    ids.reserve(mButtonMappings.size());
    for (const auto& [id, mapping] : mButtonMappings) {
        ids.push_back(id);
    }
    StoreMappingIds(GetMappingIdsKey(), ids);
    SaveControllerConfig();
}

void ControllerButton::UpdatePad(uint16_t& padButtons) {
    for (const auto& [id, mapping] : mButtonMappings) {
        mapping->UpdatePad(padButtons);
    }
}

} // namespace Corran
