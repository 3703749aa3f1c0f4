#pragma once
// Rumble mappings from their saved record, as defaults, or from a press on a gamepad
// that can rumble. Nothing here saves a record.
#include "corran/controller/controldevice/controller/mapping/ControllerRumbleMapping.h"
#include "corran/controller/controldevice/controller/mapping/InputNames.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

// The mapping saved under "gSettings.Controllers.RumbleMappings.<id>", or empty. A
// record whose intensities are missing or above 100 is dropped; an unknown class is kept.
std::shared_ptr<ControllerRumbleMapping> CreateRumbleMappingFromConfig(uint8_t portIndex, const std::string& id);
// One SDL rumble mapping at 50 percent for both motors, whatever the device type.
std::vector<std::shared_ptr<ControllerRumbleMapping>> CreateDefaultSDLRumbleMappings(PhysicalDeviceType deviceType,
                                                                                     uint8_t portIndex);
// An SDL rumble mapping when a gamepad of the port that can rumble shows a press, or empty.
std::shared_ptr<ControllerRumbleMapping> CreateRumbleMappingFromSDLInput(uint8_t portIndex);

} // namespace Corran
