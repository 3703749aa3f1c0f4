#pragma once
// One analog stick of a port: the mappings of its four directions, combined every read
// into a signed pair within -85..85 and shaped like the console's stick (sensitivity,
// radial deadzone, octagonal gate, optional snap to the eight notches). Its settings
// and mapping ids are kept under "gSettings.Controllers.Port<n>.<LeftStick|RightStick>.".
// Its changes hold the controller's mapping lock alone, its reads hold it shared
// (Controller.h).
#include "corran/controller/controldevice/controller/MappingLock.h"
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Corran {

using AxisDirectionMappingTable = std::unordered_map<std::string, std::shared_ptr<ControllerAxisDirectionMapping>>;

class ControllerStick {
  public:
    // Sensitivity 100 %, deadzone 20 %, no notch snapping, no mappings. lock: the
    // mapping lock of the controller the stick belongs to (a stick on its own has
    // one of its own).
    ControllerStick(uint8_t portIndex, StickIndex stick,
                    std::shared_ptr<MappingLock> lock = std::make_shared<MappingLock>());

    // Stores the mapping in the direction's table, replacing one with the same id.
    void AddAxisDirectionMapping(Direction direction, std::shared_ptr<ControllerAxisDirectionMapping> mapping);
    // Adds the device type's defaults (none for the mouse); then every mapping writes
    // its record and the id lists are saved.
    void AddDefaultMappings(PhysicalDeviceType deviceType);
    // The raw press of a button, for one direction of the stick.
    bool AddOrEditAxisDirectionMappingFromRawPress(Direction direction, const std::string& idToEdit);
    void ClearAxisDirectionMapping(Direction direction, const std::string& id);
    // Also puts the deadzone and the notch angle back to their defaults (not the sensitivity).
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType);

    AxisDirectionMappingTable GetAllAxisDirectionMappingsByDirection(Direction direction);
    std::shared_ptr<ControllerAxisDirectionMapping> GetAxisDirectionMappingById(Direction direction,
                                                                                const std::string& id);
    // The largest value of the direction's mappings, 0 without any.
    float GetAxisDirectionValue(Direction direction);
    bool HasMappingsForPhysicalDeviceType(PhysicalDeviceType deviceType);

    // As a button's: while listening a press is captured; otherwise the event goes to
    // the stick's keyboard (mouse button) mappings until one uses it. An all-keys-up
    // reaches every keyboard mapping. The controller calls these and UpdatePad with
    // its mapping lock held.
    bool ProcessKeyboardEvent(KbEventType eventType, int32_t scancode);
    bool ProcessMouseButtonEvent(bool isPressed, MouseBtn button);

    // Rebuilds the tables from the saved id lists, then reads (and writes back) the settings.
    void ReloadAllMappingsFromConfig();
    void SaveAxisDirectionMappingIdsToConfig();

    // Each stores the value (modulo 256), writes its key and saves the configuration.
    void SetSensitivity(uint8_t sensitivityPercentage);
    void SetDeadzone(uint8_t deadzonePercentage);
    void SetNotchSnapAngle(uint8_t notchSnapAngle);
    void ResetSensitivityToDefault();
    void ResetDeadzoneToDefault();
    void ResetNotchSnapAngleToDefault();
    bool SensitivityIsDefault();
    bool DeadzoneIsDefault();
    bool NotchSnapAngleIsDefault();
    uint8_t GetSensitivityPercentage();
    uint8_t GetDeadzonePercentage();
    uint8_t GetNotchSnapAngle();

    // The shaped position of the stick now.
    void Process(int8_t& x, int8_t& y);
    void UpdatePad(int8_t& x, int8_t& y);

  private:
    // Process and GetAxisDirectionValue, with the lock held.
    void Shape(int8_t& x, int8_t& y);
    float DirectionValue(Direction direction);
    std::string GetConfigPrefix();
    std::string GetMappingIdsKey(Direction direction);

    uint8_t mPortIndex;
    StickIndex mStick;
    std::shared_ptr<MappingLock> mLock;
    uint8_t mSensitivityPercentage = 100;
    float mSensitivity = 1.0f;
    uint8_t mDeadzonePercentage = 20;
    float mDeadzone = 17.0f;
    uint8_t mNotchSnapAngle = 0;
    std::unordered_map<Direction, AxisDirectionMappingTable> mAxisDirectionMappings;
    bool mIsListening = false;
    int32_t mKeyboardScancodeForNewMapping = 0;
    MouseBtn mMouseButtonForNewMapping = MOUSE_BTN_UNKNOWN;
};

} // namespace Corran
