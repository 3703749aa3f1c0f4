#pragma once
// The gamepad mapper's entry in the port menu.

namespace Mapper {
// Adds the mapper's entries to the port menu; run once when the menu initialises.
void AddMenuEntries();
} // namespace Mapper
