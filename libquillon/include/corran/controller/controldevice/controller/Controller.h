#pragma once
// A controller in a port of the deck: its buttons, sticks, gyro, rumble and LED parts
// turn the port's mappings into one console controller record.
//
// Mapping lock: each controller has one lock (MappingLock) over the mappings and
// settings of its buttons, sticks and gyro, shared with those parts. Every change (of
// the whole controller, or of one part by the mapping editor) holds it alone; the pad
// fill, the event routing and the parts' table reads hold it shared, because the
// deck's Init may come from the game thread's controller probe while the main thread
// reads, and the game thread's input shaping copies the tables. The rumble part has a
// lock of its own for the rumble thread's pulses.
#include "corran/controller/controldevice/ControlDevice.h"
#include "corran/controller/controldevice/controller/MappingLock.h"
#include "corran/controller/controldevice/controller/mapping/InputNames.h"
#include "corran/controller/controldevice/controller/mapping/keyboard/KeyboardKeyToAnyMapping.h"
#include "libquillon/bridge/controllerbridge.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Corran {

class ControllerButton;
class ControllerStick;
class ControllerGyro;
class ControllerRumble;
class ControllerLED;

class Controller : public ControlDevice {
  public:
    // One button per bitmask (a bitmask given twice keeps the later button), the sticks
    // and the parts, all without mappings.
    Controller(uint8_t portIndex, std::vector<uint16_t> bitmasks);
    ~Controller() override;

    // Samples every part into pad.
    virtual void ReadToPad(PadRawInput* pad) = 0;

    std::unordered_map<uint16_t, std::shared_ptr<ControllerButton>> GetAllButtons();
    // Empty when the controller has no button of that bitmask.
    std::shared_ptr<ControllerButton> GetButton(uint16_t bitmask);
    std::shared_ptr<ControllerStick> GetLeftStick();
    std::shared_ptr<ControllerStick> GetRightStick();
    virtual std::shared_ptr<ControllerGyro> GetGyro();
    virtual std::shared_ptr<ControllerRumble> GetRumble();
    std::shared_ptr<ControllerLED> GetLED();
    uint8_t GetPortIndex();

    // "gSettings.Controllers.Port<n>.HasConfig" is set (n counts ports from 1).
    bool HasConfig();
    // Defaults of the device type for every button, both sticks and the rumble part;
    // then marks the port configured and saves.
    void AddDefaultMappings(PhysicalDeviceType deviceType);
    // Removes every mapping and its record; the port stays marked configured.
    void ClearAllMappings();
    void ClearAllMappingsForDeviceType(PhysicalDeviceType deviceType);
    // Every part rebuilds its mappings from what is saved for the port.
    void ReloadAllMappingsFromConfig();
    // Every button and both sticks receive the event; true when one used it.
    bool ProcessKeyboardEvent(KbEventType eventType, int32_t scancode);
    bool ProcessMouseButtonEvent(bool isPressed, MouseBtn button);

    MappingLock& GetMappingLock() { return *mMappingLock; }

  private:
    // Made before the parts, which share it.
    std::shared_ptr<MappingLock> mMappingLock;

  protected:
    std::unordered_map<uint16_t, std::shared_ptr<ControllerButton>> mButtons;
    std::shared_ptr<ControllerStick> mLeftStick;
    std::shared_ptr<ControllerStick> mRightStick;
    std::shared_ptr<ControllerGyro> mGyro;
    std::shared_ptr<ControllerRumble> mRumble;
    std::shared_ptr<ControllerLED> mLED;
};

} // namespace Corran
