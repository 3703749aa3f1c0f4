#pragma once
// A controller in a port of the deck: its buttons, sticks, gyro, rumble and LED parts
// turn the port's mappings into one console controller record.
//
// Mapping lock: each controller has one shared mutex for the mappings of all its
// parts. The main thread changes mappings (menus, reloads, defaults, raw presses) under
// a unique lock; other threads that read them (rumble pulses on the game's rumble
// thread, the game thread's input shaping) hold a shared lock for the whole read. The
// main thread's own reads (pad fill, event routing) need no lock, as nothing else
// changes the mappings.
#include "corran/controller/controldevice/ControlDevice.h"
#include "libquillon/bridge/controllerbridge.h"

#include <cstdint>
#include <memory>
#include <shared_mutex>
#include <vector>

namespace Corran {

class ControllerRumble;

class Controller : public ControlDevice {
  public:
    // One button per bitmask, the sticks and the parts, all without mappings.
    Controller(uint8_t portIndex, std::vector<uint16_t> bitmasks);
    ~Controller() override;

    // Samples every part into pad.
    virtual void ReadToPad(PadRawInput* pad) = 0;
    // The rumble part; empty when the controller has none.
    virtual std::shared_ptr<ControllerRumble> GetRumble();

    std::shared_mutex& GetMappingMutex() { return mMappingMutex; }

  private:
    std::shared_mutex mMappingMutex;
};

} // namespace Corran
