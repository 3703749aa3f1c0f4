// Rimewhistle's location music: its own channel masks and three zones whose track
// takes over near their centre. It replaces the game's location update (behaviour 91).
#include "port/Romhack/Specific/RimewhistleInternal.h"

#include "core1/music.h"
#include "core2/gc/fileselect.h"
#include "port/Enhancements/GameServices.h"
#include "port/Romhack/Shared/HackListen.h"

#include <cmath>

namespace {

constexpr int32_t kHookLocationUpdate = 91;

// The main track's channel mask: map 52 by the water, the file select by its state,
// and the listed maps all channels but the last (only the last under water).
constexpr int32_t kWaterMaskMap = 52;
constexpr int32_t kWaterMaskUnder = 2048;
constexpr int32_t kWaterMaskElsewhere = 17406;
constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kFileSelectMask = 511;
constexpr float kFileSelectFade = 0.5f;
constexpr int32_t kFullMaskMaps[] = { 5,  12, 20, 21, 37, 39, 40, 41, 42, 45, 46,
                                      54, 56, 58, 59, 60, 61, 62, 63, 72, 100, 119 };
constexpr int32_t kFullMask = 0x7FFF;

struct Zone {
    int32_t map;
    float x, y, z;
    float outer;
    float inner;
    int32_t track;
};
constexpr Zone kZones[] = {
    { 58, 500, 100, 300, 400, 150, 123 },
    { 59, -500, 100, 280, 400, 150, 124 },
    { 60, 500, 100, -350, 400, 150, 125 },
};

// The zone track loaded last; 0 before any.
int32_t sZoneTrack = 0;
ListenerID sListener = LISTENER_ID_NONE;

void ApplyMask(int32_t map) {
    if (map == kWaterMaskMap) {
        music_location_set_mask_by_water(kWaterMaskUnder, kWaterMaskElsewhere);
    } else if (map == kFileSelectMap) {
        music_channel_mask_set_main(kFileSelectMask + (fileselect_state_get() == 0 ? 1 : 0), kFileSelectFade);
    } else if (HackListen_In(kFullMaskMaps, map)) {
        music_location_set_mask_by_water(kFullMask + 1, kFullMask);
    }
}

float Distance(const Zone& zone, const Vec3f& at) {
    const float dx = at.x - zone.x;
    const float dy = at.y - zone.y;
    const float dz = at.z - zone.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

void ApplyZones(int32_t map, int32_t* stored, MusicLocationTracks* music) {
    Vec3f player;
    GameServices_Get()->playerPosition(&player);
    bool mapHasZone = false;
    for (const Zone& zone : kZones) {
        if (zone.map != map) {
            continue;
        }
        mapHasZone = true;
        const float distance = Distance(zone, player);
        if (distance >= zone.outer) {
            continue;
        }
        if (sZoneTrack != zone.track) {
            if (sZoneTrack > 0) {
                music_track_unload(sZoneTrack);
            }
            music_track_preload(zone.track);
            sZoneTrack = zone.track;
        }
        music->secondaryTrack = zone.track;
        if (distance < zone.inner) {
            music->mainVolume = 0;
            music->secondaryVolume = music_track_default_volume(zone.track);
            music_location_apply(0);
        }
        return;
    }
    if (mapHasZone) {
        music->mainVolume = music_track_default_volume(music->mainTrack);
        music->secondaryVolume = 0;
        music_location_apply(0);
        stored[0] = static_cast<int32_t>(player.x);
        stored[1] = static_cast<int32_t>(player.y);
        stored[2] = static_cast<int32_t>(player.z);
    }
}

void OnLocationUpdate(void* event) {
    VanillaBehaviorArgs* args = HackListen_Behaviour(event, kHookLocationUpdate);
    if (args == nullptr) {
        return;
    }
    *args->result = false;
    auto* stored = static_cast<int32_t*>(PortEnhancements_ExtraPointer(args, 0));
    auto* music = static_cast<MusicLocationTracks*>(PortEnhancements_ExtraPointer(args, 1));
    const int32_t map = GameServices_Get()->currentMap();
    ApplyMask(map);
    if (stored != nullptr && music != nullptr) {
        ApplyZones(map, stored, music);
    }
}

} // namespace

void Rimewhistle_RegisterLocationMusic(void) {
    HackListen_On(&sListener, PortEventIds::VanillaBehavior, OnLocationUpdate, HACK_LISTENER_PRIORITY);
}

void Rimewhistle_ForgetLocationMusic(void) {
    sZoneTrack = 0;
}
