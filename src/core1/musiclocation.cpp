// Location music: the current map's main and secondary tracks, started when the world
// becomes active and, while the player moves, their volumes and the main track's
// channel mask by where the player is. Game thread.
#include "core1/musiclocation.h"

#include "core1/math_scalar.h"
#include "core1/music.h"
#include "core1/stopnjubb.h"
#include "core1/vec3.h"
#include "core2/state/flags_bitfield.h"
#include "core2/state/gameloop.h"
#include "core2/level/levelspecificflags.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/hud/plinketscore.h"
#include "core2/hud/text_menus_hud.h"
#include "core2/zv/player.h"
#include "core2/zv/playerquery.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <cmath>
#include <iterator>

namespace {

constexpr int32_t kWorldHeld = 1;
constexpr int32_t kWorldActive = 2;
constexpr int32_t kWorldUnloading = 3;
constexpr int32_t kDuckStep = 4000;
// The duck while the world is held and the location's own fades use different request slots, so
// withdrawing the duck with -1 does not withdraw the location's fade.
constexpr int32_t kRequestWorldHeld = 8;
constexpr int32_t kRequestLocation = 4;
constexpr int32_t kDefaultApplyStep = 500;
constexpr float kMaskSeconds = 3.0f;
constexpr int32_t kGlobalFlagWarp = 1;
constexpr int32_t kGlobalFlagParade = 31;
constexpr int32_t kGameModeBlocked = 10;
constexpr int32_t kBehaviourLocationUpdate = 91;
constexpr int32_t kBehaviourMainMask = 123;
constexpr int32_t kWaterUnder = 2;

// Map 114's ambience area.
constexpr int32_t kAmbienceX = 2883;
constexpr int32_t kAmbienceZ = -10520;
// The radius is 6480: 6480 x 6480 = 41990400. A point exactly on the circle counts as outside.
constexpr int64_t kAmbienceRadiusSq = 41990400;

// What the location-update listeners read and may change.
using LocationMusic = MusicLocationTracks;

struct MapMusic {
    uint32_t flags;
    bool suspended;
    // Starts true so that the first activation starts the music although no unload came before it.
    bool restartAfterUnload = true;
};

struct Location {
    bool enabled;
    int32_t position[3];
    int32_t holdCounter;
    int32_t variant;
    MusicLocationAmbience ambience { { -1, 0 }, false, false };
};

// The tracks come from the map's row at each world change. The volumes are rewritten by
// music_location_compute.
LocationMusic sMusic {};
MapMusic sMap {};
Location sLocation {};

// {x min, x max, y min, y max, z min, z max}, bounds excluded.
struct Box {
    int32_t min[3];
    int32_t max[3];
};

// Each entry holds the three minimums, then the three maximums, in x, y, z order. The first entry
// is box 4: x from -320 to 320, y from 1500 to 2400, z from -6000 to -389.
constexpr Box kBoxes[] = {
    { { -320, 1500, -6000 }, { 320, 2400, -389 } },
    { { -700, -700, -978 }, { 1496, 1730, 978 } },
};
constexpr int32_t kFirstBox = 4;

bool AmbienceInside(const int32_t position[3]) {
    return music_location_distance_sq(position, kAmbienceX, kAmbienceZ) < kAmbienceRadiusSq;
}

// A negative track means none and gets volume 0 without a lookup.
int32_t DefaultVolume(int32_t track) {
    return track < 0 ? 0 : music_track_default_volume(track);
}

void ResetAmbience(bool inside) {
    sLocation.ambience = { { -1, 0 }, inside, inside };
}

// The volume of a track by a distance between two bounds, truncated.
int32_t Remap(float value, float from, float to, int32_t atFrom, int32_t atTo) {
    return static_cast<int32_t>(
        math_remap_clamped(value, from, to, static_cast<float>(atFrom), static_cast<float>(atTo)));
}

// The volumes of the two tracks on the maps where they share the place.
void ComputeVolumes(int32_t map, const int32_t position[3]) {
    // On entry both volumes must hold the track defaults. They are copied first because the blends
    // below overwrite the fields they scale from.
    const int32_t mainDefault = sMusic.mainVolume;
    const int32_t secondaryDefault = sMusic.secondaryVolume;
    const int32_t x = position[0];
    const int32_t y = position[1];
    const int32_t z = position[2];
    // Which of the two sounds alone; the other is silenced.
    auto secondaryAlone = [](bool alone) {
        if (alone) {
            sMusic.mainVolume = 0;
        } else {
            sMusic.secondaryVolume = 0;
        }
    };
    switch (map) {
        case 1:
            secondaryAlone(music_location_in_box(4));
            break;
        case 7:
            // The tracks cross-fade by height. At y 4700 and above only the secondary sounds, at y
            // 3800 and below only the main. At y 4250 the value is 450, half of 900, so each gets
            // half its default.
            sMusic.mainVolume = Remap(static_cast<float>(4700 - y), 0.0f, 900.0f, 0, mainDefault);
            sMusic.secondaryVolume = Remap(static_cast<float>(4700 - y), 0.0f, 900.0f, secondaryDefault, 0);
            break;
        case 11: {
            // The same blend by horizontal distance from x 13909, z -26: the secondary alone up to
            // 1500, the main alone from 1800, half of each at 1650.
            const auto distance = std::sqrt(static_cast<float>(music_location_distance_sq(position, 13909, -26)));
            sMusic.mainVolume = Remap(distance, 1500.0f, 1800.0f, 0, mainDefault);
            sMusic.secondaryVolume = Remap(distance, 1500.0f, 1800.0f, secondaryDefault, 0);
            break;
        }
        case 27: {
            const Vec3f point = { static_cast<float>(x), static_cast<float>(y), static_cast<float>(z) };
            secondaryAlone(mapmodel_point_hit(&point, 0));
            break;
        }
        case 29:
            secondaryAlone(secretitem_has(6, 0) && x >= 570);
            break;
        case 65:
            secondaryAlone(puzzlepiece_is_collected(46) ||
                           (flags_level_get(17) != 0 && flags_level_get(18) != 0 && flags_level_get(19) != 0));
            break;
        case 69:
        case 70:
            secondaryAlone(music_location_in_box(5));
            break;
        case 127: {
            const int64_t dx = 1561 - x;
            const int64_t dz = 2426 - z;
            // A circle of radius 1690 (1690 x 1690 = 2856100) on the ground plane; height does not
            // matter.
            secondaryAlone(secretitem_has(7, 0) && dz * dz + dx * dx < 2856100);
            break;
        }
        // Every other map keeps both default volumes.
        default:
            break;
    }
}

// Whether the location update may run this frame.
bool UpdateAllowed() {
    // The listeners are asked last, so they hear of the update only when every other condition
    // allows it. They see the position and volumes of the previous compute, because the new one
    // runs after this check.
    return sLocation.enabled && !flags_global_get(kGlobalFlagWarp) && !flags_global_get(kGlobalFlagParade) &&
           !warp_pending_is_current_map() && !player_state_is_65() && !transition_is_busy() &&
           gameloop_mode_get() != kGameModeBlocked &&
           PortEnhancements_VanillaBehavior(kBehaviourLocationUpdate, 1, sLocation.position, &sMusic);
}

} // namespace

// Height is ignored. The coordinates are widened before subtracting because a 32-bit square
// overflows once a difference passes 46340.
int64_t music_location_distance_sq(const int32_t position[3], int32_t x, int32_t z) {
    const int64_t dx = static_cast<int64_t>(position[0]) - x;
    const int64_t dz = static_cast<int64_t>(position[2]) - z;
    return dx * dx + dz * dz;
}

int32_t music_map_track_get(void) {
    return sMusic.mainTrack;
}

int32_t music_map_ambient_track_get(void) {
    return sMusic.secondaryTrack;
}

void music_map_state_reset(void) {
    sMap.suspended = false;
    sMusic.mainTrack = 0;
    sMusic.secondaryTrack = 0;
}

bool music_map_location_suspended(void) {
    return sMap.suspended;
}

void music_map_suspend_location(void) {
    // The guard lets repeated calls take only one off the hold counter, matching the single one
    // that the next starting activation gives back.
    if (!sMap.suspended) {
        sLocation.holdCounter--;
        sMap.suspended = true;
    }
}

void music_location_lock_adjust(int32_t on) {
    sLocation.holdCounter += on != 0 ? 1 : -1;
}

void music_location_set_variant(int32_t variant) {
    sLocation.variant = variant;
}

void music_location_set_mode(int32_t, int32_t next) {
    // Unloading leaves the flag as it was; any other state but active clears it.
    if (next != kWorldUnloading) {
        sLocation.enabled = next == kWorldActive;
    }
}

void music_map_on_transition(int32_t previous, int32_t next) {
    // The row is read again at every change, before music_location_start needs the tracks.
    const MusicMapRow row = music_map_row_get(map_current_id());
    sMap.flags = row.flags;
    sMusic.mainTrack = row.main;
    sMusic.secondaryTrack = row.secondary;
    if (next == kWorldUnloading) {
        sMap.restartAfterUnload = true;
        return;
    }
    if (next == kWorldActive) {
        // Back from held with no unload since the last start: the tracks were only ducked, so
        // lifting the duck is enough and nothing restarts. A suspension also stays in place here.
        if (!sMap.restartAfterUnload && previous == kWorldHeld) {
            music_all_fade_request(-1, kDuckStep, kRequestWorldHeld);
            return;
        }
        sMap.restartAfterUnload = false;
        // A suspension skips exactly one start and is then used up.
        if (sMap.suspended) {
            sMap.suspended = false;
            sLocation.holdCounter++;
        } else {
            music_location_start((sMap.flags & MUSIC_MAP_KEEP_MUSIC) == 0);
        }
        // The duck may still stand when the world went from active to held, then unloaded and was
        // held again, so it is lifted here too.
        if (previous == kWorldHeld) {
            music_all_fade_request(-1, kDuckStep, kRequestWorldHeld);
        }
    } else if (next == kWorldHeld && previous == kWorldActive) {
        music_all_fade_request(0, kDuckStep, kRequestWorldHeld);
    }
}

void music_location_state_reset(void) {
    sLocation.holdCounter = 0;
    // Uses the position stored by the last music_location_compute, not a fresh one.
    ResetAmbience(AmbienceInside(sLocation.position));
}

void music_location_state_clear(void) {
    ResetAmbience(false);
}

bool music_location_in_box(int32_t box) {
    // Boxes 4 and 5 map to entries 0 and 1; any other number is never a hit.
    const int32_t index = box - kFirstBox;
    if (index < 0 || index >= static_cast<int32_t>(std::size(kBoxes))) {
        return false;
    }
    for (int32_t axis = 0; axis < 3; axis++) {
        const int32_t value = sLocation.position[axis];
        if (value <= kBoxes[index].min[axis] || value >= kBoxes[index].max[axis]) {
            return false;
        }
    }
    return true;
}

// Each call starts again from the defaults, so the map's scaling never builds up from frame to
// frame.
void music_location_compute(void) {
    player_pos_get_int(sLocation.position);
    sMusic.mainVolume = DefaultVolume(sMusic.mainTrack);
    sMusic.secondaryVolume = DefaultVolume(sMusic.secondaryTrack);
    ComputeVolumes(map_current_id(), sLocation.position);
}

void music_location_start(int32_t stopNonpersistent) {
    // Must come first: a track whose computed volume is 0 here is not started.
    music_location_compute();
    if (stopNonpersistent != 0) {
        music_stop_nonpersistent();
    }
    if (sMusic.mainTrack > 0 && sMusic.mainVolume > 0) {
        music_main_track_set(sMusic.mainTrack, sMusic.mainVolume);
    }
    if (sMusic.secondaryTrack > 0 && sMusic.secondaryVolume > 0) {
        music_track_play_continue(sMusic.secondaryTrack, sMusic.secondaryVolume);
    }
}

void music_location_apply(int32_t step) {
    if (step == 0) {
        step = kDefaultApplyStep;
    }
    // The main track starts at volume 0 so that the request below fades it in instead of letting
    // it jump to full volume.
    if (music_slot_track_get(0) != sMusic.mainTrack && sMusic.mainVolume != 0) {
        music_main_track_set(sMusic.mainTrack, 0);
    }
    music_main_fade_request(sMusic.mainVolume, step, kRequestLocation);
    const int32_t secondary = sMusic.secondaryTrack;
    if (secondary < 0) {
        return;
    }
    // A playing track gets the request even for volume 0, so that it fades out; one that is
    // neither playing nor wanted is left alone.
    if (music_track_is_playing(secondary) || sMusic.secondaryVolume != 0) {
        music_track_fade_to_request(secondary, sMusic.secondaryVolume, step, kRequestLocation);
    }
    // The fade takes time, so the stop takes effect on a later call, once the slot has become
    // silent.
    music_track_stop_if_silent(secondary);
}

void music_location_set_mask(int32_t mask) {
    // Listeners change the mask through the pointer; the answer itself is ignored.
    PortEnhancements_VanillaBehavior(kBehaviourMainMask, 1, &mask);
    music_channel_mask_set(0, static_cast<uint32_t>(mask), kMaskSeconds);
}

void music_location_set_mask_by_water(int32_t underWater, int32_t elsewhere) {
    music_location_set_mask(player_water_mode() == kWaterUnder ? underWater : elsewhere);
}

void music_channel_mask_set_main(int32_t mask, float seconds) {
    // Unlike music_location_set_mask, this does not ask the listeners and takes the caller's
    // duration.
    music_channel_mask_set(0, static_cast<uint32_t>(mask), seconds);
}

void music_location_update(void) {
    if (!UpdateAllowed()) {
        return;
    }
    // The rules must follow the compute, which refreshes the position they are given.
    music_location_compute();
    music_location_rules_apply(map_current_id(), sLocation.position, &sLocation.ambience);
}
