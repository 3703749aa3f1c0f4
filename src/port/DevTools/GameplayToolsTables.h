#pragma once
// The fixed tables of the gameplay tools window: the flag tracer's flag spaces, the
// two spawn choices (collectible creatures and secret eggs) and the names of each
// level's map-flag bits. Built before main; read-only afterwards except the selected
// flags of the spawn choices, which the window keeps. Main thread.
#include "UI/UIWidgets.h"

#include <cstdint>
#include <map>
#include <vector>

// One colour of a spawn list: its name is also the hidden label of its checkbox.
struct SpawnChoice {
    bool selected;
    ThemeColorId colour;
    const char* name;
};

// A named bit of the current map's 32-bit flag word, shown in maps of that level.
struct LevelFlagName {
    int32_t bit;
    const char* name;
    int32_t level;
};

// The values of "gDeveloperTools.FlagTraceSpace" and their texts.
extern const UIWidgets::ComboValueMap FlagSpaceNames;
// By the creature's actor id (94..98).
extern std::map<int32_t, SpawnChoice> WimbitSpawnChoices;
// 64 rows; levels 3, 7, 8 and 9 have none.
extern const std::vector<LevelFlagName> LevelFlagNames;
// By egg kind (1..6).
extern std::map<int32_t, SpawnChoice> JubbEggSpawnChoices;
