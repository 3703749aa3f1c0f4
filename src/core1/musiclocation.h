#pragma once
// Location music inside the audio code: the map music table's rows and the per-map
// rules of the location update. Game thread.
#include <cstdint>

// Row flag: starting the map keeps the music that already plays.
#define MUSIC_MAP_KEEP_MUSIC 1u

struct MusicMapRow {
    int32_t map;
    int32_t main;
    int32_t secondary; // -1 none
    uint32_t flags;
};

// The map's row after the hidden-item replacements, its tracks overridden by the game
// configuration when it gives them.
MusicMapRow music_map_row_get(int32_t map);

// The looping ambience of one map: two sound sources started while the player is
// outside an area and faded out on entering it.
struct MusicLocationAmbience {
    int32_t sources[2];
    bool inside;
    bool previousInside;
};

// The squared horizontal distance from position (x, y, z) to (x, z).
int64_t music_location_distance_sq(const int32_t position[3], int32_t x, int32_t z);

// The location update's volumes and channel masks for map with the player at position.
void music_location_rules_apply(int32_t map, const int32_t position[3], MusicLocationAmbience* ambience);
