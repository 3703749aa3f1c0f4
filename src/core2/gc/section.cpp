// Sections: the map-to-level table, the level start table and the section entry that
// tells the port and the piece list which level a map belongs to.
#include "core2/gc/section.h"

#include "core2/fx/effects.h"
#include "core2/hud/text_menus_hud.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Romhack/GameConfig.h"

// Answers which level a map belongs to and where each level starts, from two constant tables
// searched from the front. A level supplied by the romhack configuration comes before the table.
// Entering a section uses the same lookup to announce the level by an event and, for levels 1 to
// 11, to set up the range of pieces.
#define SECTION_SOURCE "src/core2/gc/section"

namespace {

struct SectionRow {
    int16_t map;
    int16_t level;
};

// Stored in the game's own row order; every map occurs once.
constexpr SectionRow kSections[] = {
    { 1, 11 },   { 2, 1 },    { 5, 2 },    { 6, 2 },    { 7, 2 },    { 143, 2 },  { 10, 2 },   { 11, 3 },
    { 12, 1 },   { 13, 4 },   { 14, 1 },   { 16, 4 },   { 17, 4 },   { 18, 7 },   { 19, 7 },   { 20, 7 },
    { 21, 7 },   { 22, 7 },   { 26, 7 },   { 146, 7 },  { 27, 10 },  { 28, 10 },  { 29, 10 },  { 30, 13 },
    { 31, 13 },  { 32, 13 },  { 123, 13 }, { 129, 13 }, { 130, 13 }, { 131, 13 }, { 132, 13 }, { 124, 13 },
    { 137, 13 }, { 138, 13 }, { 125, 13 }, { 126, 13 }, { 133, 13 }, { 134, 13 }, { 135, 13 }, { 136, 13 },
    { 148, 13 }, { 149, 13 }, { 152, 13 }, { 153, 13 }, { 150, 13 }, { 151, 13 }, { 33, 3 },   { 34, 3 },
    { 35, 3 },   { 36, 10 },  { 37, 10 },  { 38, 10 },  { 40, 10 },  { 41, 10 },  { 42, 10 },  { 43, 10 },
    { 44, 10 },  { 45, 10 },  { 46, 10 },  { 47, 10 },  { 48, 10 },  { 141, 10 }, { 49, 9 },   { 139, 9 },
    { 52, 9 },   { 53, 9 },   { 54, 9 },   { 55, 9 },   { 56, 9 },   { 57, 9 },   { 58, 9 },   { 59, 9 },
    { 60, 9 },   { 61, 9 },   { 62, 9 },   { 63, 9 },   { 64, 8 },   { 67, 8 },   { 68, 8 },   { 69, 8 },
    { 70, 8 },   { 71, 4 },   { 74, 8 },   { 75, 8 },   { 76, 8 },   { 77, 8 },   { 83, 5 },   { 65, 5 },
    { 39, 5 },   { 72, 5 },   { 90, 8 },   { 91, 8 },   { 92, 8 },   { 94, 8 },   { 95, 8 },   { 96, 8 },
    { 97, 8 },   { 98, 8 },   { 99, 8 },   { 100, 8 },  { 101, 8 },  { 102, 8 },  { 103, 8 },  { 104, 8 },
    { 105, 6 },  { 106, 6 },  { 107, 6 },  { 108, 6 },  { 109, 6 },  { 112, 6 },  { 113, 6 },  { 114, 6 },
    { 110, 6 },  { 111, 6 },  { 116, 6 },  { 117, 6 },  { 122, 6 },  { 118, 6 },  { 119, 6 },  { 120, 6 },
    { 121, 6 },  { 128, 6 },  { 142, 6 },  { 147, 6 },  { 144, 12 }, { 127, 5 },  { 140, 11 }, { 145, 11 },
};

struct LevelStart {
    int16_t level;
    int16_t map;
    int16_t entrance;
};

// Each level has one row, given as level, start map and entrance; level 9 starts on map 49 at
// entrance 16.
constexpr LevelStart kLevelStarts[] = {
    { 1, 2, 5 },   { 2, 7, 4 },   { 3, 11, 5 },  { 4, 13, 2 },   { 5, 39, 1 },  { 7, 18, 8 },  { 8, 64, 7 },
    { 9, 49, 16 }, { 10, 27, 20 }, { 11, 1, 18 }, { 13, 123, 0 }, { 6, 105, 0 }, { 12, 144, 0 },
};

constexpr int32_t kLastPieceLevel = 11;

const LevelStart* level_start_row(int32_t level) {
    for (const LevelStart& row : kLevelStarts) {
        if (row.level == level) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

// A romhack answer of 0 or more is final, so 0 also overrides the table; only a negative answer
// leads to the search. Without a romhack level, map 105 gives 6, while map 3 has no row and gives
// 0.
int32_t map_level_of(int32_t map) {
    const int32_t romhackLevel = GameConfig_GetWorldForMap(map);
    if (romhackLevel >= 0) {
        return romhackLevel;
    }
    for (const SectionRow& row : kSections) {
        if (row.map == map) {
            return row.level;
        }
    }
    return 0;
}

void section_enter(int32_t map) {
    const int32_t level = map_level_of(map);
    SetPlinketListArgs event = { false, level };
    EventSystemCallEvent(PortEventIds::OnSetPlinketList, &event, SECTION_SOURCE, 283, SECTION_SOURCE ":283");
    // Levels 12 and 13 and maps without a level still send the event but leave the piece range as
    // it was. The range call takes the map, not the level.
    if (level >= 1 && level <= kLastPieceLevel) {
        fx_pieces_set_level_range(map);
    }
}

// Gives the entrance, while section_level_param2 gives the map. An unknown level yields 0, but 0
// is also the real entrance of levels 6, 12 and 13, so this result alone cannot show that a row is
// absent.
int32_t section_level_param(int32_t level) {
    const LevelStart* row = level_start_row(level);
    return row != nullptr ? row->entrance : 0;
}

// Here 0 does mean that the level has no row, because every start map in the table is nonzero.
int32_t section_level_param2(int32_t level) {
    const LevelStart* row = level_start_row(level);
    return row != nullptr ? row->map : 0;
}
