// The player's value table.
#include "core2/zv/playervalues.h"

namespace {

// Holds eight integers, all zero at start, behind one range check, so a bad entry number neither
// writes nor reads outside the table.
int32_t sValues[PLAYER_VALUE_TABLE_ENTRIES] = {};

bool IsEntry(int32_t entry) {
    return entry >= 0 && entry < PLAYER_VALUE_TABLE_ENTRIES;
}

} // namespace

void player_value_table_set(int32_t entry, int32_t value) {
    if (IsEntry(entry)) {
        sValues[entry] = value;
    }
}

int32_t player_value_table_get(int32_t entry) {
    return IsEntry(entry) ? sValues[entry] : 0;
}
