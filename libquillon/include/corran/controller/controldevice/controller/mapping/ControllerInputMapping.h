#pragma once
// The shared (virtual) base of both halves of an input mapping, the physical source and
// the controller target, so that one mapping has one device type.
#include "corran/controller/controldevice/controller/mapping/ControllerMapping.h"

#include <cstdint>
#include <vector>

namespace Corran {

// One integer key of a mapping record that names the physical input.
struct MappingRecordField {
    const char* Key;
    int32_t Value;
};
using MappingRecordFields = std::vector<MappingRecordField>;

class ControllerInputMapping : public ControllerMapping {
  public:
    explicit ControllerInputMapping(PhysicalDeviceType physicalDeviceType);

    std::string GetPhysicalDeviceName() override;
    // The input as menus show it; "Unknown" here.
    virtual std::string GetPhysicalInputName();
};

} // namespace Corran
