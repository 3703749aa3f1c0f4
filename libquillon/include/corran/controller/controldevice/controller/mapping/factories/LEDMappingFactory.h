#pragma once
// LED mappings from their saved record or from a press on a gamepad with an LED.
#include "corran/controller/controldevice/controller/mapping/ControllerLEDMapping.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Corran {

// The mapping saved under "gSettings.Controllers.LEDMappings.<id>", or empty. A record
// whose colour source is missing or not 0..2 is dropped from the configuration with a
// warning; an unknown class gives nothing and is kept.
std::shared_ptr<ControllerLEDMapping> CreateLEDMappingFromConfig(uint8_t portIndex, const std::string& id);
// An LED mapping that is off when an LED gamepad of the port has a button down or an
// axis beyond 70 percent, else empty. Saves nothing.
std::shared_ptr<ControllerLEDMapping> CreateLEDMappingFromSDLInput(uint8_t portIndex);

} // namespace Corran
