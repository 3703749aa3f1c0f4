#pragma once
// The base of everything that can sit in a port of the control deck.
#include <cstdint>

namespace Corran {

class ControlDevice {
  public:
    explicit ControlDevice(uint8_t portIndex);
    virtual ~ControlDevice();

  protected:
    uint8_t mPortIndex;
};

} // namespace Corran
