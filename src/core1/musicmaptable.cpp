// The map music table: each map's main track, its secondary track and whether starting
// the map keeps the music already playing; the game configuration may override a map's
// tracks.
#include "core1/musiclocation.h"

#include "core1/music.h"
#include "core1/musicplayer.h"
#include "core1/stopnjubb.h"
#include "port/Romhack/GameConfig.h"

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace {

struct RowGroup {
    std::initializer_list<int32_t> maps;
    int32_t main;
    int32_t secondary;
    uint32_t flags;
};

// Serves both as the table's mark for no track and as the result for a configured track that is
// out of range.
constexpr int32_t kNone = -1;
constexpr uint32_t kKeep = MUSIC_MAP_KEEP_MUSIC;

// The rows in table order; a group stands for one row per map it lists.
const RowGroup kGroups[] = {
    { { 1 }, 16, 86, 0 },
    { { 2 }, 2, kNone, kKeep },
    { { 5 }, 5, kNone, kKeep },
    { { 6 }, 19, kNone, 0 },
    { { 7 }, 5, 17, kKeep },
    { { 143 }, 132, kNone, kKeep },
    { { 10 }, 40, kNone, 0 },
    { { 11 }, 28, 7, 0 },
    { { 12 }, 27, kNone, 0 },
    { { 13 }, 6, kNone, 0 },
    { { 14 }, 65, kNone, 0 },
    { { 16, 17 }, 71, kNone, 0 },
    { { 18 }, 32, kNone, 0 },
    { { 146 }, 131, kNone, 0 },
    { { 19, 20, 21, 22, 26 }, 36, kNone, 0 },
    { { 27 }, 15, 34, kKeep },
    { { 28 }, 35, kNone, 0 },
    { { 29 }, 33, 134, 0 },
    { { 30, 31 }, 14, kNone, kKeep },
    { { 32 }, 170, kNone, kKeep },
    { { 33, 34, 35 }, 31, kNone, kKeep },
    { { 36 }, 106, kNone, 0 },
    { { 37 }, 15, kNone, kKeep },
    { { 38 }, 33, kNone, 0 },
    { { 39 }, 3, kNone, 0 },
    { { 127 }, 107, 133, 0 },
    { { 40, 41, 42 }, 33, kNone, 0 },
    { { 43 }, 35, kNone, 0 },
    { { 44, 45, 46 }, 33, kNone, 0 },
    { { 47 }, 15, kNone, kKeep },
    { { 48 }, 65, kNone, 0 },
    { { 49, 139 }, 51, kNone, kKeep },
    { { 52 }, 53, kNone, kKeep },
    { { 53, 54, 55, 56 }, 74, kNone, kKeep },
    { { 57, 58, 59, 60, 61 }, 76, kNone, kKeep },
    { { 62 }, 74, kNone, kKeep },
    { { 63 }, 76, kNone, kKeep },
    { { 64 }, 47, kNone, 0 },
    { { 65 }, 90, 91, 0 },
    { { 67 }, 95, kNone, 0 },
    { { 68 }, 41, kNone, 0 },
    { { 69 }, 46, 109, 0 },
    { { 70 }, 42, 109, 0 },
    { { 71, 72, 74, 75, 76, 77 }, 65, kNone, 0 },
    { { 83 }, 102, kNone, 0 },
    { { 90, 91, 92 }, 69, kNone, 0 },
    { { 94, 95, 96, 97 }, 68, kNone, 0 },
    { { 98 }, 96, kNone, 0 },
    { { 99, 100 }, 68, kNone, 0 },
    { { 101, 102, 103, 104 }, 70, kNone, 0 },
    { { 105 }, 30, kNone, 0 },
    { { 106 }, 80, kNone, 0 },
    { { 107, 108, 109 }, 81, kNone, kKeep },
    { { 112 }, 82, kNone, 0 },
    { { 113, 114 }, 83, kNone, kKeep },
    { { 110 }, 84, kNone, 0 },
    { { 111 }, 89, kNone, kKeep },
    { { 116, 117, 122 }, 93, kNone, kKeep },
    { { 118, 119, 120 }, 94, kNone, kKeep },
    { { 121, 128 }, 99, kNone, kKeep },
    { { 147 }, 116, kNone, 0 },
    { { 144 }, 1, kNone, kKeep },
    { { 123, 124, 125, 126, 129 }, 108, kNone, kKeep },
    { { 130, 131, 132 }, 128, kNone, kKeep },
    { { 133, 134 }, 108, kNone, kKeep },
    { { 135, 136 }, 145, kNone, kKeep },
    { { 148 }, kNone, kNone, kKeep },
    { { 149 }, 170, kNone, kKeep },
    { { 137, 138 }, 108, kNone, kKeep },
    { { 140, 145 }, 110, kNone, 0 },
    { { 141 }, 112, kNone, 0 },
    { { 142 }, 113, kNone, 0 },
    { { 150, 151 }, 170, kNone, kKeep },
    { { 152, 153 }, 168, kNone, kKeep },
    // The replacements while a hidden item is held.
    { { -1 }, 135, kNone, 0 },
    { { -2 }, 132, kNone, 0 },
    { { -3 }, 134, kNone, 0 },
};

// Flattens the groups once, on the first call, and the list stays constant afterwards, so indices
// into it remain valid. Group order is kept: maps 16 and 17 share one group and become rows 11 and
// 12.
const std::vector<MusicMapRow>& Rows() {
    static const std::vector<MusicMapRow> rows = [] {
        std::vector<MusicMapRow> built;
        for (const RowGroup& group : kGroups) {
            for (const int32_t map : group.maps) {
                built.push_back({ map, group.main, group.secondary, group.flags });
            }
        }
        return built;
    }();
    return rows;
}

// A map whose track changes while the player holds a hidden item.
struct Replacement {
    // The row field holds the negative map number of a replacement row, not an index; it is looked
    // up like any other map. With item 1 held, map 97 searches for -1 and gets track 135 instead
    // of 68.
    int32_t map;
    int32_t item;
    int32_t row;
};

constexpr Replacement kReplacements[] = { { 97, 1, -1 }, { 63, 2, -2 }, { 44, 3, -3 } };

int32_t KnownTrack(int32_t track) {
    return track >= 0 && track < MUSIC_TRACKS ? track : kNone;
}

} // namespace

// Returns a usable index for any input. An unlisted map gets 0, the row of map 1, so callers
// cannot tell it from map 1 by the index, and moving the first group would change this fallback.
int32_t music_map_table_index(int32_t map) {
    for (const Replacement& replacement : kReplacements) {
        if (map == replacement.map && secretitem_has(replacement.item, 0)) {
            map = replacement.row;
            // At most one replacement applies; the new negative number is not checked against the
            // remaining entries.
            break;
        }
    }
    const std::vector<MusicMapRow>& rows = Rows();
    for (std::size_t i = 0; i < rows.size(); i++) {
        if (rows[i].map == map) {
            return static_cast<int32_t>(i);
        }
    }
    return 0;
}

MusicMapRow music_map_row_get(int32_t map) {
    // A copy, so the configuration's tracks below change this result and leave the shared table
    // intact. The index needs no check, as music_map_table_index stays within the rows.
    MusicMapRow row = Rows()[static_cast<std::size_t>(music_map_table_index(map))];
    int32_t main = 0;
    int32_t secondary = 0;
    // Asks with the caller's map, not the replaced one, so a configured track also wins while the
    // hidden item is held. The flags still come from the table row, and row.map may be a
    // replacement's negative number.
    if (GameConfig_GetMusicForMap(map, &main, &secondary)) {
        // A configured track that names none plays nothing.
        row.main = KnownTrack(main);
        row.secondary = KnownTrack(secondary);
    }
    return row;
}

// Follows the same replacements and overrides as the full row, and can return -1 for a map without
// a main track.
int32_t music_map_default_track(int32_t map) {
    return music_map_row_get(map).main;
}
