#pragma once
// Stick-direction mappings from their saved record, from the deck's default tables, or
// from what the user is pressing now. Nothing here saves a record.
#include "corran/controller/controldevice/controller/mapping/ControllerAxisDirectionMapping.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Corran {

using AxisDirectionMappingList = std::vector<std::pair<Direction, std::shared_ptr<ControllerAxisDirectionMapping>>>;

// The mapping saved under "gSettings.Controllers.AxisDirectionMappings.<id>" for the
// port and the given stick, in the record's direction, or empty. A record without a
// direction 0..3 or with an invalid source is dropped; an unknown class is kept.
std::shared_ptr<ControllerAxisDirectionMapping> CreateAxisDirectionMappingFromConfig(uint8_t portIndex,
                                                                                     StickIndex stick,
                                                                                     const std::string& id);
// The stick's default keys of all four directions; empty without a deck.
AxisDirectionMappingList CreateDefaultKeyboardAxisDirectionMappings(uint8_t portIndex, StickIndex stick);
// The stick's default SDL buttons, then its default SDL axis halves.
AxisDirectionMappingList CreateDefaultSDLAxisDirectionMappings(uint8_t portIndex, StickIndex stick);
// A mapping of the button or axis half held now on one of the port's gamepads, or empty.
std::shared_ptr<ControllerAxisDirectionMapping>
CreateAxisDirectionMappingFromSDLInput(uint8_t portIndex, StickIndex stick, Direction direction);
// A mapping of the wheel direction seen at the last wheel update (sideways first), or empty.
std::shared_ptr<ControllerAxisDirectionMapping>
CreateAxisDirectionMappingFromMouseWheelInput(uint8_t portIndex, StickIndex stick, Direction direction);

} // namespace Corran
