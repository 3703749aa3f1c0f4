#pragma once
// The source half of a mapping read from one direction of the mouse wheel, through the
// shared wheel state that the deck updates once per pad fill.
#include "corran/controller/controldevice/controller/mapping/ControllerInputMapping.h"

#include <string>

namespace Corran {

class MouseWheelToAnyMapping : virtual public ControllerInputMapping {
  public:
    explicit MouseWheelToAnyMapping(WheelDirection wheelDirection);
    ~MouseWheelToAnyMapping() override;

    // "Mouse".
    std::string GetPhysicalDeviceName() override;
    // The direction's entry of the wheel direction names.
    std::string GetPhysicalInputName() override;

  protected:
    MappingRecordFields GetSourceRecordFields();

    WheelDirection mWheelDirection;
};

} // namespace Corran
