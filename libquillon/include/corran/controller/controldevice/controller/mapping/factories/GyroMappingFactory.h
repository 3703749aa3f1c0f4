#pragma once
// Gyro mappings from their saved record or from a press on a gamepad with a gyro.
#include "corran/controller/controldevice/controller/mapping/ControllerGyroMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

// The mapping saved under "gSettings.Controllers.GyroMappings.<id>", or empty. A record
// whose sensitivity is missing or outside 0..1 is dropped from the configuration with a
// warning; an unknown class gives nothing and is kept.
std::shared_ptr<ControllerGyroMapping> CreateGyroMappingFromConfig(uint8_t portIndex, const std::string& id);
// A recalibrated mapping at full sensitivity when a gyro gamepad of the port has a
// button down or an axis beyond 70 percent, else empty. Saves nothing.
std::shared_ptr<ControllerGyroMapping> CreateGyroMappingFromSDLInput(uint8_t portIndex);

} // namespace Corran
