#pragma once
// The root of every mapping: what ties one physical source or sink to one element of a
// port's console controller.
#include "corran/controller/controldevice/controller/mapping/InputNames.h"

#include <string>

namespace Corran {

class ControllerMapping {
  public:
    explicit ControllerMapping(PhysicalDeviceType physicalDeviceType);
    virtual ~ControllerMapping();

    // The device as menus show it; "Unknown" here.
    virtual std::string GetPhysicalDeviceName();
    PhysicalDeviceType GetPhysicalDeviceType();

  protected:
    PhysicalDeviceType mPhysicalDeviceType;
};

} // namespace Corran
