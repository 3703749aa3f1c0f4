#pragma once
// One console button of one port and every input mapping that can press it. Its
// mapping ids are kept under "gSettings.Controllers.Port<n>.Buttons.<bitmask>ButtonMappingIds"
// (n counts ports from 1, the bitmask in decimal digits). Its changes hold the
// controller's mapping lock alone, its table reads hold it shared (Controller.h).
#include "corran/controller/controldevice/controller/MappingLock.h"
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Corran {

class ControllerButton {
  public:
    // lock: the mapping lock of the controller the button belongs to (a button on
    // its own has one of its own).
    ControllerButton(uint8_t portIndex, uint16_t bitmask,
                     std::shared_ptr<MappingLock> lock = std::make_shared<MappingLock>());

    // Stores the mapping under its id, replacing one with the same id; saves nothing.
    void AddButtonMapping(std::shared_ptr<ControllerButtonMapping> mapping);
    // Adds the device type's defaults (none for the mouse); then every mapping writes
    // its record and the id list is saved.
    void AddDefaultMappings(PhysicalDeviceType deviceType);
    // Called every frame while the mapping editor waits for an input for this button:
    // a captured key wins over a captured mouse button or wheel motion over the editor's
    // popup, which win over a gamepad press. With one, replaces the mapping idToEdit
    // (when not empty), saves everything, marks the port configured and answers true.
    bool AddOrEditButtonMappingFromRawPress(uint16_t bitmask, const std::string& idToEdit);
    // Each erases the record of every mapping it removes and saves the id list; an id
    // the button lacks changes nothing.
    void ClearButtonMapping(const std::string& id);
    void ClearAllButtonMappings();
    void ClearAllButtonMappingsForDeviceType(PhysicalDeviceType deviceType);

    std::unordered_map<std::string, std::shared_ptr<ControllerButtonMapping>> GetAllButtonMappings();
    // Empty when the button has no mapping with that id.
    std::shared_ptr<ControllerButtonMapping> GetButtonMappingById(const std::string& id);
    uint16_t GetBitmask();

    // While listening a key press (mouse button press) is captured and used here;
    // otherwise the event goes to the keyboard (mouse button) mappings until one uses
    // it. An all-keys-up reaches every keyboard mapping. True when it was used. The
    // controller calls these and UpdatePad with its mapping lock held.
    bool ProcessKeyboardEvent(KbEventType eventType, int32_t scancode);
    bool ProcessMouseButtonEvent(bool isPressed, MouseBtn button);

    // Rebuilds the table from the saved id list; writes nothing.
    void ReloadAllMappingsFromConfig();
    // Stores the ids (the key goes when there are none) and saves the configuration.
    void SaveButtonMappingIdsToConfig();
    // ORs the bit into padButtons while any mapping's source is active.
    void UpdatePad(uint16_t& padButtons);

  private:
    std::string GetMappingIdsKey();

    uint8_t mPortIndex;
    uint16_t mBitmask;
    std::shared_ptr<MappingLock> mLock;
    std::unordered_map<std::string, std::shared_ptr<ControllerButtonMapping>> mButtonMappings;
    bool mIsListening = false;
    int32_t mKeyboardScancodeForNewMapping = 0;
    MouseBtn mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
};

} // namespace Corran
