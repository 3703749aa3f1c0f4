#pragma once
// The enumeration names of the game's flags, for the flag tracer's log lines: one flat
// table per flag array with fixed numbering (file progress, volatile, level flags)
// and the map flags of the maps that name theirs. Each table is in ascending flag
// number without repeats. Read-only data, written by scripts/gen-flag-names.py.
#include <cstdint>

struct FlagNameRow {
    int32_t flag;
    const char* name;
};

// The map flags of one map: the rows apply while the current map's level is level.
struct MapFlagNameIndex {
    int32_t level;
    const FlagNameRow* rows;
    int32_t count;
};

extern const FlagNameRow kFileProgressFlagNames[241];
extern const FlagNameRow kVolatileFlagNames[135];
extern const FlagNameRow kLevelFlagNames[53];
// In the order in which names of one level are joined.
extern const MapFlagNameIndex kMapFlagNameIndex[11];
