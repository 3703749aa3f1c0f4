#pragma once
// The table ranges of the running extraction, for exporters that write a table's
// opening and closing lines around its elements.
#include "Companion.h"

namespace QZ64 {

// The table range of the running driver (Companion::Instance) that holds offset;
// nothing without a run or outside every table.
std::optional<TableRange> FindRunningTableRange(uint32_t offset);

} // namespace QZ64
