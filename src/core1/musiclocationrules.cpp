// The location update's rules, map by map: which MIDI channels of the main track sound
// where the player is (and under water), and on some maps the two tracks' volumes.
#include "core1/musiclocation.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/stopnjubb.h"
#include "core2/gc/fileselect.h"
#include "core2/map/mapspecificflags.h"
#include "core2/hud/plinketscore.h"
#include "core2/ch/shared_actors.h"
#include "core2/zv/player.h"

namespace {

constexpr int32_t kWaterUnder = 2;
constexpr int32_t kFullStep = 32760;

// Wraps the caller's three-element position without copying it, so a Place is valid only as long
// as that array is.
struct Place {
    const int32_t* position;

    int32_t X() const { return position[0]; }
    int32_t Y() const { return position[1]; }
    int32_t Z() const { return position[2]; }
    // The squared horizontal distance to (x, z) is below radiusSq, or above it.
    bool Within(int64_t radiusSq, int32_t x, int32_t z) const {
        // Radii come squared, which avoids a square root: 3610000 stands for 1900 units. Within
        // and Farther are both strict, so a player exactly on the circle satisfies neither.
        return music_location_distance_sq(position, x, z) < radiusSq;
    }
    bool Farther(int64_t radiusSq, int32_t x, int32_t z) const {
        return music_location_distance_sq(position, x, z) > radiusSq;
    }
};

bool UnderWater() {
    return player_water_mode() == kWaterUnder;
}

void S(int32_t mask) {
    music_location_set_mask(mask);
}

void W(int32_t underWater, int32_t elsewhere) {
    music_location_set_mask_by_water(underWater, elsewhere);
}

// Takes the mask straight to the main track with a time chosen by the rule, instead of going
// through the location setter that S uses.
void M(int32_t mask, float seconds) {
    music_channel_mask_set_main(mask, seconds);
}

void A() {
    music_location_apply(0);
}

// Outside the area the map's two ambience sources play; on entering it they fade out.
void Ambience(const Place& place, MusicLocationAmbience* ambience) {
    constexpr int32_t kSounds[] = { 1040, 1041 };
    // The value -1 in sources[0] is the sole start signal; sources[1] is not looked at. The start,
    // the fade and the position test run in this order, so a crossing found at the end of one call
    // is acted on in the next.
    if (ambience->sources[0] == -1 && !ambience->inside) {
        for (int32_t i = 0; i < 2; i++) {
            const int32_t source = sfx_source_new(kSounds[i]);
            sfx_source_set_envelope(source, 3.0f, 16777216.0f, 0.0f);
            sfx_source_set_volumes(source, 3500, 3500, 0);
            ambience->sources[i] = source;
        }
    }
    // Entering: one call sets inside to true, and the next sees previousInside still false, fades
    // both sources and forgets them. Leaving: once inside is false again, the start block above
    // finds -1 and creates a new pair.
    if (ambience->inside != ambience->previousInside && ambience->inside) {
        for (const int32_t source : ambience->sources) {
            // Skips the placeholder values -1 and 0, which are not started sources.
            if (source > 0) {
                sfx_source_set_envelope_restart(source, 0.0f, 0.0f, 3.0f);
            }
        }
        // Clears the handles once the fade has been requested, which arms the start block for the
        // next time the player is outside.
        ambience->sources[0] = -1;
        ambience->sources[1] = 0;
    }
    ambience->previousInside = ambience->inside;
    // The area is a circle of 6480 units (6480 squared is 41990400). The mask below follows the
    // new value at once, while the sources react one call later.
    ambience->inside = place.Within(41990400, 2883, -10520);
    S(ambience->inside ? 57408 : 39936);
}

// The maps whose mask depends on the water alone.
struct WaterMasks {
    int32_t map;
    int32_t underWater;
    int32_t elsewhere;
};

// A map listed here is finished in ApplyTable and does not reach the switch in
// music_location_rules_apply, so a map needing more than a water test must not have a row. Map 3,
// for example, gets 6144 (bits 11 and 12) under water and 26622 elsewhere.
constexpr WaterMasks kWaterMasks[] = {
    { 3, 6144, 26622 },   { 5, 1536, 30720 },   { 10, 206, 60 },      { 19, 16382, 20478 },  { 20, 16382, 20478 },
    { 21, 16382, 20478 }, { 22, 16382, 20478 }, { 26, 16382, 20478 }, { 33, 15360, 25087 },  { 34, 15360, 25087 },
    { 35, 15360, 25087 }, { 37, 4096, 0xCFFF }, { 47, 4096, 0xCFFF }, { 52, 2048, 17406 },   { 53, 2048, 254 },
    { 54, 2048, 254 },    { 55, 2048, 254 },    { 56, 2048, 254 },    { 62, 2048, 254 },     { 67, 1024, 31679 },
    { 84, 12, 12411 },    { 85, 12, 12411 },    { 87, 12, 12411 },    { 88, 12, 12411 },     { 89, 12, 12411 },
    { 86, 16, 20335 },    { 99, 1, 2046 },      { 100, 1, 3070 },     { 118, 33280, 33215 }, { 119, 33280, 61440 },
    { 139, 2048, 20991 },
};

// The maps with one mask wherever the player is.
struct FixedMask {
    int32_t map;
    int32_t mask;
};

constexpr FixedMask kFixedMasks[] = {
    { 94, 16894 }, { 95, 29182 }, { 96, 2046 },   { 97, 3070 },   { 101, 263 },    { 102, 455 },
    { 103, 3079 }, { 104, 5127 }, { 109, 61440 }, { 108, 33215 }, { 117, 0xD800 }, { 122, 0xD800 },
};

// Tries the water table, then the fixed one, and stops at the first match. False means that no
// mask was set and the switch must decide.
bool ApplyTable(int32_t map) {
    for (const WaterMasks& row : kWaterMasks) {
        if (row.map == map) {
            W(row.underWater, row.elsewhere);
            return true;
        }
    }
    for (const FixedMask& row : kFixedMasks) {
        if (row.map == map) {
            S(row.mask);
            return true;
        }
    }
    return false;
}

void Map2(const Place& p) {
    // The order matters: the first matching circle wins, and water counts only once the player is
    // outside all of them. In the Farther test 4839999 is 2200 squared minus one, so exactly 2200
    // units already counts as far.
    if (p.Within(3610000, -4450, 4550) || p.Within(384400, -6007, 6176)) {
        S(7360);
    } else if (p.Within(4000000, 4511, -1888)) {
        S(45248);
    } else if (p.Farther(4839999, 300, -858)) {
        W(512, 4159);
    } else {
        S(20799);
    }
}

void Map7(const Place& p) {
    A();
    if (UnderWater()) {
        S(1536);
        return;
    }
    const int64_t c = music_location_distance_sq(p.position, -300, 1420);
    // Open within 2150 units of (-300, 1420) at any height. Between 2150 and 3100 units it also
    // needs a height below 1300 and at least 7180, 455 and 400 units to the three other points.
    const bool open = c < 4622500 || (c < 9610000 && p.Y() < 1300 && p.Farther(51552399, -73, 11331) &&
                                      p.Farther(207024, 1736, 3588) && p.Farther(159999, 1380, 3994));
    S(open ? 30720 : 24831);
}

void Map64(const Place& p) {
    // Widened to 64 bits because the square of a coordinate beyond 46340 would overflow int32_t.
    const int64_t x = p.X();
    const int64_t z = p.Z();
    int32_t mask;
    // The circle of 2050 units goes first, then z is tested before x. At (-3000, 2000) both the z
    // >= 1450 and the x < -1449 tests would match, and the player gets 1031.
    if (x * x + z * z < 4202500) {
        mask = 7;
    } else if (z >= 1450) {
        mask = 1031;
    } else if (x < -1449) {
        mask = 1799;
    } else if (z < -1449) {
        mask = 4199;
    } else {
        mask = 28679;
    }
    M(mask, 2.0f);
}

void Map106(const Place& p) {
    // Height separates two levels of the same spot: at 695 or lower this circle is ignored, and as
    // the other two circles are far away the mask becomes 33279.
    if (p.Y() > 695 && p.Within(227529, -1557, -905)) {
        S(36416);
    } else {
        S(p.Within(302500, 1500, -890) || p.Within(136900, 1876, -1107) ? 61504 : 33279);
    }
}

void Map107(const Place& p) {
    if (UnderWater()) {
        S(0x8800);
    } else if (p.Within(3385600, 4331, 1269)) {
        // Being near either of the last two points is enough for 61440: closer than 293 units to
        // the first or 234 to the second. The 33215 case needs both Farther tests to hold.
        S(34368);
    } else if (p.Farther(85848, -1318, 1911) && p.Farther(54755, -1301, 2168)) {
        S(33215);
    } else {
        S(61440);
    }
}

void Map120(const Place& p) {
    if (UnderWater()) {
        // 35840 needs a height of at least 346 and less than 872 units to (-2202, 538). Failing
        // either one leads to the wider circle around (-54, 20).
        S(33280);
    } else if (p.Y() < 346 || p.Farther(760383, -2202, 538)) {
        S(p.Within(7033104, -54, 20) ? 33215 : 61440);
    } else {
        S(35840);
    }
}

void Map121(const Place& p) {
    // Unsigned arithmetic turns each height range into one comparison. y - 796u is below 304 just
    // for 796 to 1099, as 795 wraps to a huge number; y + 4u is at most 363 just for -4 to 359.
    const auto y = static_cast<uint32_t>(p.Y());
    if (y - 796u >= 304u || p.Farther(1151328, 28, 4553)) {
        S(y + 4u > 363u || p.Farther(4648335, 135, 4979) ? 0x9E00 : 33215);
    } else {
        S(33215);
    }
}

void Map127(const Place& p) {
    // The item and the place are both required for the full step; losing either one applies 0
    // again. The mask is chosen by water separately: 32 is bit 5 alone, 31 is bits 0 to 4.
    const bool held = secretitem_has(7, 0) && p.Within(2856100, 1561, 2426);
    music_location_apply(held ? kFullStep : 0);
    W(32, 31);
}

} // namespace

// Tables first, then the switch. A map found in neither changes nothing, so its mask and volumes
// stay as they were. Only map 114 uses ambience.
void music_location_rules_apply(int32_t map, const int32_t position[3], MusicLocationAmbience* ambience) {
    const Place p { position };
    if (ApplyTable(map)) {
        return;
    }
    switch (map) {
        case 1:
            if (UnderWater()) {
                S(0x9000);
            } else {
                if (moves_all_learned()) {
                    A();
                }
                S(0x6FFF);
            }
            break;
        case 2:
            Map2(p);
            break;
        case 7:
            Map7(p);
            break;
        case 11:
            A();
            if (UnderWater()) {
                // Height matters only under water here: 650 and lower takes 0x3E00, above that
                // 33152, both over 5.0f rather than through S.
                M(p.Y() <= 650 ? 0x3E00 : 33152, 5.0f);
            } else {
                S(16511);
            }
            break;
        case 13:
            M(p.Within(1960000, 1890, -1346) || p.Within(810000, -133, 2008) || p.Within(1960000, -3629, -535) ? 12111
                                                                                                               : 28495,
              2.0f);
            break;
        case 18:
            if (UnderWater()) {
                S(32800);
            } else {
                S(p.Within(13690000, -3990, 5670) ? 31103 : 26622);
            }
            break;
        case 27:
            // Volumes are left alone while flag 1 is set or track 4 or 60 plays. The mask is set
            // regardless, and the flag adds just bit 13 to it.
            if (!flags_map_get(1) && !music_track_is_playing(4) && !music_track_is_playing(60)) {
                A();
            }
            S(flags_map_get(1) ? 0xEFFF : 0xCFFF);
            break;
        case 29:
            // Changes volumes only; this map's channel mask is not touched.
            music_location_apply(secretitem_has(6, 0) && p.X() >= 570 ? kFullStep : 0);
            break;
        case 39:
            if (UnderWater()) {
                S(1024);
            } else {
                // The two masks differ in bit 11 alone, which sounds while flag 0 is set and
                // puzzle piece 47 is uncollected.
                S(flags_map_get(0) && !puzzlepiece_is_collected(47) ? 19455 : 17407);
            }
            break;
        case 49: {
            // The casts make values below the range wrap to huge ones, so one comparison checks
            // both ends. Inside means x from -4200 to -3701 and z from -900 to 899; x = -4201
            // becomes 4294967295 and counts as outside.
            const bool outside =
                static_cast<uint32_t>(p.X() + 4200) >= 500u || static_cast<uint32_t>(p.Z() + 900) >= 1800u;
            if (outside) {
                W(2048, 29119);
            } else {
                S(20991);
            }
            break;
        }
        case 64:
            Map64(p);
            break;
        case 69:
            if (UnderWater()) {
                S(1536);
            } else {
                A();
                S(31727);
            }
            break;
        case 70:
            A();
            break;
        case 105:
            S(p.Within(1562500, 3510, -1630) ? 0x7C00 : 16895);
            break;
        case 106:
            Map106(p);
            break;
        case 107:
            Map107(p);
            break;
        case 110:
            S(p.Within(13322500, 0, -6550) ? 0xFE00 : 33279);
            break;
        case 111:
            S(p.Z() <= 3700 ? 33215 : 57408);
            break;
        case 112:
            if (UnderWater()) {
                S(0x8100);
            } else {
                S(p.Within(3319684, -6614, -467) ? 61511 : 36417);
            }
            break;
        case 113:
            if (UnderWater()) {
                S(512);
            } else {
                S(p.Within(592900, -3854, -346) ? 39936 : 33215);
            }
            break;
        case 114:
            // The one rule that carries state between calls, so the caller must pass the same
            // ambience object each time.
            Ambience(p, ambience);
            break;
        case 116:
            S(p.Within(265225, -2633, -31) ? 58880 : 33279);
            break;
        case 120:
            Map120(p);
            break;
        case 121:
            Map121(p);
            break;
        case 127:
            Map127(p);
            break;
        case 128:
            S(p.Z() < 1250 ? 57408 : 0x9E00);
            break;
        case 140:
            M(511, 0.5f);
            break;
        case 145:
            // The masks are complementary: 512 is bit 9 alone, 511 is bits 0 to 8. State 0
            // therefore silences what the other states play.
            M(fileselect_state_get() == 0 ? 512 : 511, 0.5f);
            break;
        default:
            break;
    }
}
