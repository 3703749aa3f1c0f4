#pragma once
// The rumble part of a controller: the rumble mappings of its port.
namespace Corran {

class ControllerRumble {
  public:
    virtual ~ControllerRumble() = default;

    // Start or stop every rumble mapping of the part.
    virtual void StartRumble();
    virtual void StopRumble();
};

} // namespace Corran
