// The music tracks' default volumes.
#include "core1/musicplayer.h"
#include "core1/music.h"
#include "port/Resource/MusicResource.h"

#include <array>
#include <initializer_list>

namespace {

// One volume and the track ranges that have it; a single track is written as a range with equal
// ends. BuildVolumes indexes with these numbers unchecked, so they must stay within 0 to 175.
struct VolumeGroup {
    int16_t volume;
    std::initializer_list<std::pair<int16_t, int16_t>> ranges; // inclusive
};

constexpr int16_t kCommonVolume = 15000;

std::array<int16_t, MUSIC_TRACKS> BuildVolumes() {
    const VolumeGroup groups[] = {
        { 17000, { { 98, 98 } } },
        { 18000, { { 31, 31 }, { 33, 33 }, { 56, 56 }, { 95, 95 } } },
        { 19000, { { 65, 65 } } },
        { 20000, { { 2, 3 }, { 5, 5 }, { 7, 7 }, { 26, 26 }, { 32, 32 }, { 36, 36 }, { 41, 41 }, { 108, 108 },
                   { 114, 114 }, { 122, 122 }, { 128, 128 }, { 131, 136 }, { 143, 148 }, { 150, 152 },
                   { 154, 172 } } },
        { 21000, { { 4, 4 }, { 15, 15 } } },
        { 22000, { { 46, 46 }, { 86, 86 } } },
        { 23000, { { 30, 30 }, { 80, 84 }, { 89, 89 }, { 93, 94 }, { 99, 99 } } },
        { 24000, { { 17, 17 }, { 34, 34 }, { 51, 51 }, { 53, 53 } } },
        { 25000, { { 66, 66 }, { 71, 71 }, { 101, 101 }, { 112, 112 }, { 123, 125 }, { 127, 127 }, { 129, 129 },
                   { 139, 139 } } },
        { 26000, { { 96, 96 } } },
        { 27000, { { 42, 42 } } },
        { 28000, { { 13, 13 }, { 35, 35 }, { 37, 37 }, { 43, 43 }, { 87, 88 }, { 138, 138 }, { 149, 149 } } },
        { 29000, { { 106, 106 } } },
        { 30000, { { 47, 47 }, { 126, 126 } } },
        { 32000, { { 44, 45 }, { 70, 70 }, { 117, 119 }, { 137, 137 }, { 140, 140 } } },
        { 32767, { { 14, 14 }, { 19, 19 }, { 27, 27 } } },
        { 0, { { 175, 175 } } },
    };
    std::array<int16_t, MUSIC_TRACKS> volumes {};
    // Tracks in no group keep this volume: track 0 is listed nowhere and gets 15000, while track
    // 133 falls in 131 to 136 and gets 20000.
    volumes.fill(kCommonVolume);
    // Groups are applied in order, so if a track were listed twice the later group would win.
    for (const VolumeGroup& group : groups) {
        for (const auto& [first, last] : group.ranges) {
            for (int32_t track = first; track <= last; track++) {
                volumes[static_cast<size_t>(track)] = group.volume;
            }
        }
    }
    return volumes;
}

// Filled during static initialisation, so initialisers of globals in other source files can't
// count on it.
const std::array<int16_t, MUSIC_TRACKS> kVolumes = BuildVolumes();

} // namespace

int32_t music_track_builtin_volume(int32_t track) {
    return track >= 0 && track < MUSIC_TRACKS ? kVolumes[static_cast<size_t>(track)] : 0;
}

int32_t music_track_default_volume(int32_t track) {
    if (track < 0 || track >= MUSIC_TRACKS) {
        return 0;
    }
    // Volumes are looked up by asset number: track 3 is asset 5401. A negative answer selects the
    // built-in volume, while 0 is taken as a real volume and silences the track.
    const int32_t carried = port_getMusicTrackVolume(MUSIC_TRACK_ASSET_BASE + track);
    return carried >= 0 ? carried : kVolumes[static_cast<size_t>(track)];
}
