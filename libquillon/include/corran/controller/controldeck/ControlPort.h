#pragma once
// One controller socket of the deck and the device plugged into it.
#include <cstdint>
#include <memory>

namespace Corran {

class ControlDevice;
class Controller;

class ControlPort {
  public:
    ControlPort(uint8_t portIndex, std::shared_ptr<ControlDevice> device);

    uint8_t GetPortIndex();
    // The device when it is a controller (sharing it), else empty.
    std::shared_ptr<Controller> GetConnectedController();

  private:
    uint8_t mPortIndex;
    std::shared_ptr<ControlDevice> mDevice;
};

} // namespace Corran
