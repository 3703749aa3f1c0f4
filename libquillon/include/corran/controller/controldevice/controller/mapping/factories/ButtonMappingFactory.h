#pragma once
// Button mappings from their saved record, from the deck's default tables, or from
// what the user is pressing now. Nothing here saves a record.
#include "corran/controller/controldevice/controller/mapping/ControllerButtonMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Corran {

// The mapping saved under "gSettings.Controllers.ButtonMappings.<id>", for the port and
// the record's own bitmask, or empty. A record with bitmask 0 or an invalid source is
// dropped from the configuration; an unknown class gives nothing and is kept.
std::shared_ptr<ControllerButtonMapping> CreateButtonMappingFromConfig(uint8_t portIndex, const std::string& id);
// One keyboard mapping per default key of the button; empty without a deck.
std::vector<std::shared_ptr<ControllerButtonMapping>> CreateDefaultKeyboardButtonMappings(uint8_t portIndex,
                                                                                          uint16_t bitmask);
// The button's default SDL buttons, then its default SDL axis halves.
std::vector<std::shared_ptr<ControllerButtonMapping>> CreateDefaultSDLButtonMappings(uint8_t portIndex,
                                                                                     uint16_t bitmask);
// A mapping of the button or axis half held now on one of the port's gamepads, or empty.
std::shared_ptr<ControllerButtonMapping> CreateButtonMappingFromSDLInput(uint8_t portIndex, uint16_t bitmask);
// A mapping of the wheel direction seen at the last wheel update (sideways first), or empty.
std::shared_ptr<ControllerButtonMapping> CreateButtonMappingFromMouseWheelInput(uint8_t portIndex, uint16_t bitmask);

} // namespace Corran
