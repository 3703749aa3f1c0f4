#pragma once
// The keyboard and SDL gamepad inputs that buttons and sticks receive when a port asks
// for the defaults of a device type.
namespace Corran {

class ControllerDefaultMappings {
  public:
    ControllerDefaultMappings();
    virtual ~ControllerDefaultMappings();
};

} // namespace Corran
