// The portrait table of the zoom boxes, and each box's portrait images and speech
// sounds: loading, releasing and the syllable played while a portrait talks.
#include "core2/gc/zoombox_internal.h"

#include "core1/audiolib/audioutil.h"
#include "core1/sfxplayer.h"
#include "core2/model/assetfetch.h"
#include "core2/util/rand.h"
#include "port/Enhancements/Events/PortEnhancements.h"

#include <algorithm>
#include <iterator>

namespace {

// Maps a portrait number to a fixed row of sprite, offsets and speech sounds, and turns that row
// into loaded state on a ZoomBox. zoombox_load_portrait has to run first, because
// zoombox_load_sounds reads the portrait number it stores. Each loaded sound holds an sfx slot,
// which zoombox_play_syllable retunes and plays until zoombox_free_sounds gives it back.
// zoombox_speech_sound stands apart: it reads the table directly and plays without a slot. Table
// lookups clamp the number, so one out of range gives the first or last row.
struct SpeechSound {
    int16_t id;
    int16_t volume;
    float pitch;
};

// A row may list fewer than kZoomBoxSounds sounds. Aggregate initialisation zero-fills the rest,
// and a volume of 0 is what the loading code takes as an unused entry.
struct Portrait {
    int16_t sprite;
    int8_t offsetX;
    int8_t offsetY;
    SpeechSound sounds[kZoomBoxSounds];
};

// The index is the portrait number, so inserting or reordering rows changes which portrait a
// caller gets. Pitch is normally a factor, but rows such as 37 (-2.0) and 41 (-7.0) lie below
// kSemitoneMode and take the semitone path in zoombox_play_syllable.
constexpr Portrait kPortraits[ZOOMBOX_PORTRAITS] = {
    { 2070, -38, -27, { { 236, 20000, 1.1f }, { 237, 20000, 1.1f }, { 238, 20000, 1.1f } } }, // 0
    { 2022, -14, 10, { { 110, 20000, 1.0f } } }, // 1
    { 2022, -14, 10, { { 110, 20000, 1.0f } } }, // 2
    { 2022, -14, 10, { { 110, 20000, 1.0f } } }, // 3
    { 2031, -12, 6, { { 149, 20000, 1.2f } } }, // 4
    { 2070, -38, -27, { { 236, 20000, 1.1f }, { 237, 20000, 1.1f }, { 238, 20000, 1.1f } } }, // 5
    { 2061, -18, 5, { { 230, 20000, 1.8f }, { 231, 20000, 1.8f } } }, // 6
    { 2069, -24, 5, { { 232, 20000, 1.1f }, { 233, 20000, 1.1f }, { 290, 22000, 1.0f } } }, // 7
    { 2075, -14, 6, { { 1036, 15000, 1.1f } } }, // 8
    { 2061, -18, 5, { { 230, 20000, 1.8f }, { 231, 20000, 1.8f } } }, // 9
    { 2077, -19, 6, { { 258, 20000, 1.4f } } }, // 10
    { 2087, -18, 8, { { 110, 20000, 1.0f } } }, // 11
    { 2031, -12, 6, { { 149, 20000, 1.2f } } }, // 12
    { 2036, -15, 7, { { 223, 32000, 1.3f }, { 224, 32000, 1.3f }, { 225, 32000, 1.3f }, { 226, 32000, 1.3f } } }, // 13
    { 2036, -15, 7, { { 223, 32000, 2.0f }, { 224, 32000, 2.0f }, { 225, 32000, 2.0f }, { 226, 32000, 2.0f } } }, // 14
    { 2032, -13, 6, { { 180, 20000, 1.1f }, { 188, 20000, 1.1f }, { 189, 20000, 1.1f } } }, // 15
    { 2044, -30, -15, { { 1031, 28000, 1.1f }, { 1032, 28000, 1.1f }, { 1033, 28000, 1.1f }, { 1034, 28000, 1.1f }, { 1035, 28000, 1.1f } } }, // 16
    { 2037, -19, 7, { { 88, 20000, 1.3f }, { 89, 20000, 1.3f }, { 90, 20000, 1.3f } } }, // 17
    { 2034, -18, 9, { { 227, 28000, 1.1f }, { 228, 28000, 1.1f }, { 229, 28000, 1.1f } } }, // 18
    { 2033, -17, 8, { { 245, 28000, 1.1f }, { 246, 28000, 1.1f }, { 247, 28000, 1.1f }, { 248, 28000, 1.1f } } }, // 19
    { 2045, -30, -6, { { 249, 30000, 0.7f }, { 61, 32000, 1.1f }, { 250, 30000, 0.7f }, { 251, 30000, 0.7f } } }, // 20
    { 2046, -30, -5, { { 49, 32000, 0.3f }, { 53, 32000, 0.3f }, { 54, 32000, 0.3f }, { 55, 32000, 0.3f }, { 56, 32000, 0.3f } } }, // 21
    { 2048, -15, 4, { { 1016, 32000, 1.1f }, { 61, 32000, 1.1f } } }, // 22
    { 2022, -16, 10, { { 110, 20000, 1.0f } } }, // 23
    { 2041, -16, 6, { { 239, 20000, 1.1f } } }, // 24
    { 2040, -16, 6, { { 254, 26000, 1.1f }, { 255, 26000, 1.1f }, { 256, 26000, 1.1f } } }, // 25
    { 2038, -18, 7, { { 1008, 20000, 1.1f } } }, // 26
    { 2049, -19, 6, { { 243, 20000, 0.9f }, { 243, 20000, 0.9f } } }, // 27
    { 2043, -34, -8, { { 252, 20000, 1.1f }, { 253, 20000, 1.1f } } }, // 28
    { 2039, -18, 6, { { 132, 20000, 1.0f } } }, // 29
    { 2047, -30, -10, { { 215, 30000, 0.7f } } }, // 30
    { 2035, -17, 6, { { 268, 32000, 0.8f } } }, // 31
    { 2050, -14, 6, { { 221, 20000, 1.2f } } }, // 32
    { 2051, -14, 6, { { 221, 20000, 1.2f } } }, // 33
    { 2052, -14, 6, { { 221, 20000, 1.2f } } }, // 34
    { 2053, -14, 6, { { 221, 20000, 1.2f } } }, // 35
    { 2054, -14, 6, { { 221, 20000, 1.2f } } }, // 36
    { 2075, -14, 6, { { 1036, 15000, -2.0f } } }, // 37
    { 2056, -20, 8, { { 1031, 28000, 1.4f }, { 1032, 28000, 1.4f }, { 1033, 28000, 1.4f }, { 1034, 28000, 1.4f }, { 1035, 28000, 1.4f } } }, // 38
    { 2078, -14, 6, { { 1010, 32000, 1.1f } } }, // 39
    { 2080, -18, 6, { { 172, 15000, -2.0f } } }, // 40
    { 2079, -18, 6, { { 172, 15000, -7.0f } } }, // 41
    { 2085, -16, 6, { { 179, 20000, 1.0f } } }, // 42
    { 2063, -18, 3, { { 1030, 20000, 1.2f } } }, // 43
    { 2064, -19, 4, { { 174, 20000, 1.2f } } }, // 44
    { 2077, -19, 6, { { 258, 20000, 1.4f } } }, // 45
    { 2062, -16, 4, { { 230, 20000, 0.8f }, { 231, 20000, 0.8f } } }, // 46
    { 2061, -18, 5, { { 230, 20000, 1.8f }, { 231, 20000, 1.8f } } }, // 47
    { 2066, -17, 4, { { 1018, 15000, 1.0f } } }, // 48
    { 2057, -16, 5, { { 173, 28000, 0.7f } } }, // 49
    { 2060, -21, 2, { { 257, 20000, 1.2f } } }, // 50
    { 2067, -18, 7, { { 109, 20000, 1.2f } } }, // 51
    { 2100, -16, 8, { { 1039, 20000, 1.2f } } }, // 52
    { 2088, -18, 8, { { 1031, 28000, 0.7f }, { 1032, 28000, 0.7f }, { 1033, 28000, 0.7f }, { 1034, 28000, 0.7f }, { 1035, 28000, 0.7f } } }, // 53
    { 2105, -19, 5, { { 76, 32000, 1.1f } } }, // 54
    { 2098, -17, 3, { { 249, 20000, 1.3f }, { 250, 20000, 1.3f }, { 251, 20000, 1.3f } } }, // 55
    { 2090, -15, 7, { { 265, 32000, 1.1f } } }, // 56
    { 2102, -19, 7, { { 198, 20000, 0.7f } } }, // 57
    { 2095, -17, 7, { { 134, 20000, 1.2f } } }, // 58
    { 2068, -18, 7, { { 109, 20000, 0.9f } } }, // 59
    { 2071, -15, 6, { { 269, 28000, 1.0f } } }, // 60
    { 2118, -17, 5, { { 150, 20000, 1.0f } } }, // 61
    { 2104, -15, 10, { { 209, 20000, 1.2f } } }, // 62
    { 2096, -16, 5, { { 269, 20000, 1.3f } } }, // 63
    { 2106, -15, 5, { { 267, 20000, 0.6f } } }, // 64
    { 2070, -38, -27, { { 236, 20000, 1.1f }, { 237, 20000, 1.1f }, { 238, 20000, 1.1f } } }, // 65
    { 2069, -24, 5, { { 232, 20000, 1.1f }, { 233, 20000, 1.1f }, { 290, 22000, 1.0f } } }, // 66
    { 2108, -14, 6, { { 271, 20000, 1.2f } } }, // 67
    { 2101, -18, 8, { { 136, 20000, 1.0f } } }, // 68
    { 2107, -17, 7, { { 268, 20000, 1.01f } } }, // 69
    { 2086, -19, 7, { { 266, 20000, -2.0f } } }, // 70
    { 2092, -20, 6, { { 329, 30000, 0.7f }, { 330, 30000, 0.7f } } }, // 71
    { 2082, -20, 6, { { 1044, 20000, -2.0f } } }, // 72
    { 2112, -18, 5, { { 1039, 20000, 1.4f } } }, // 73
    { 2120, -18, 6, { { 1042, 20000, 1.3f }, { 1043, 20000, 1.3f } } }, // 74
    { 2081, -19, 7, { { 270, 28000, 1.0f } } }, // 75
    { 2072, -17, 8, { { 195, 20000, 1.5f } } }, // 76
    { 2103, -17, 8, { { 267, 20000, 1.0f } } }, // 77
    { 2119, -18, 7, { { 329, 30000, 0.6f }, { 330, 30000, 0.6f } } }, // 78
    { 2093, -17, 5, { { 258, 20000, 1.0f } } }, // 79
    { 2097, -16, 5, { { 195, 20000, 1.7f } } }, // 80
    { 2115, -15, 6, { { 191, 20000, 1.6f }, { 192, 20000, 1.6f } } }, // 81
    { 2111, -16, 8, { { 74, 20000, 1.5f } } }, // 82
    { 2111, -16, 8, { { 74, 20000, 1.2f } } }, // 83
    { 2111, -16, 8, { { 74, 20000, 1.0f } } }, // 84
    { 2110, -18, 7, { { 165, 20000, 1.0f } } }, // 85
    { 2042, -19, 7, { { 1005, 20000, 0.8f } } }, // 86
    { 2094, -19, 5, { { 332, 16000, 1.2f } } }, // 87
    { 2069, -24, 5, { { 232, 20000, 1.3f }, { 233, 20000, 1.3f }, { 290, 22000, 1.2f } } }, // 88
    { 2117, -18, 7, { { 61, 32000, 1.1f } } }, // 89
    { 2109, -16, 7, { { 257, 20000, 0.9f }, { 62, 20000, 0.9f }, { 248, 28000, 0.9f }, { 245, 28000, 0.9f }, { 246, 28000, 0.9f } } }, // 90
    { 2114, -16, 5, { { 329, 20000, 1.0f }, { 330, 20000, 1.0f } } }, // 91
    { 2083, -19, 7, { { 1044, 20000, -2.0f } } }, // 92
    { 2084, -19, 7, { { 1044, 20000, -2.0f } } }, // 93
    { 2091, -16, 5, { { 249, 30000, 0.7f }, { 250, 30000, 0.7f }, { 251, 30000, 0.7f } } }, // 94
    { 2113, -20, 8, { { 397, 25000, 1.2f }, { 398, 25000, 1.2f } } }, // 95
    { 2116, -24, 5, { { 249, 18000, 1.5f }, { 250, 18000, 1.5f }, { 251, 18000, 1.5f } } }, // 96
    { 2031, -12, 6, { { 149, 20000, 1.2f } } }, // 97
    { 2036, -15, 7, { { 223, 32000, 1.3f }, { 224, 32000, 1.3f }, { 225, 32000, 1.3f }, { 226, 32000, 1.3f } } }, // 98
    { 2069, -24, 5, { { 232, 20000, 1.1f }, { 233, 20000, 1.1f }, { 290, 22000, 1.0f } } }, // 99
    { 2099, -17, 6, { { 1005, 20000, 0.8f } } }, // 100
    { 2023, -16, 10, { { 149, 20000, 1.2f } } }, // 101
    { 2070, -38, -27, { { 236, 20000, 1.1f }, { 237, 20000, 1.1f }, { 238, 20000, 1.1f } } }, // 102
    { 2121, -18, 5, { { 249, 20000, 1.3f }, { 250, 20000, 1.3f }, { 251, 20000, 1.3f } } }, // 103
    { 2122, -14, 10, { { 110, 20000, 1.0f } } }, // 104
    { 2123, -14, 10, { { 110, 20000, 1.0f } } }, // 105
    { 2124, -14, 10, { { 110, 20000, 1.0f } } }, // 106
};

// A portrait that never overlaps its own speech sounds.
constexpr int32_t kNoOverlapPortrait = 21;
// Behaviour id through which the quick or normal style of a syllable is decided.
constexpr int32_t kQuickVariantBehaviour = 33;
// Pitches below this select a semitone instead of a pitch factor.
constexpr float kSemitoneMode = -1.0f;
// The steps SemitonePitch may land on; a draw such as -11 or -1 is thrown away and repeated.
constexpr int32_t kSemitones[] = { -12, -10, -8, -5, -3 };

const Portrait& PortraitOf(int32_t portrait) {
    return kPortraits[std::clamp(portrait, 0, ZOOMBOX_PORTRAITS - 1)];
}

bool IsSemitone(int32_t semitone) {
    return std::find(std::begin(kSemitones), std::end(kSemitones), semitone) != std::end(kSemitones);
}

// Draws a random allowed semitone and converts it to a pitch ratio. The row's negative pitch is
// not a factor here: only the part below -2 counts, as an upward shift.
float SemitonePitch(float pitch) {
    int32_t semitone = 0;
    do {
        semitone = rand_int_range(-12, 0);
    } while (!IsSemitone(semitone));
    // A pitch of -2.0 adds nothing. A pitch of -7.0 adds 5, so a draw of -12 becomes -7 and a draw
    // of -3 becomes 2.
    if (pitch < -2.0f) {
        semitone += static_cast<int32_t>(-(pitch + 2.0f));
    }
    // A semitone is 100 cents, so -12 is passed as -1200, one octave down.
    return audio_cents_to_ratio(semitone * 100);
}

// Redraws until the index differs from the last one played, so a portrait with several sounds
// never uses the same slot twice running. The box must have at least one sound;
// zoombox_play_syllable checks that before calling.
int32_t PickSound(const ZoomBox* box) {
    // With a single sound the loop below could spin forever, since index 0 is also the last one
    // played.
    if (box->soundCount == 1) {
        return 0;
    }
    for (;;) {
        const int32_t index = rand_int_range(0, box->soundCount);
        if (index != box->lastSound && box->soundVolumes[index] != 0) {
            return index;
        }
    }
}

} // namespace

// Fills the box's image from the table row. Nothing already held in portraitImage is released
// here, so the caller has to move or release an earlier image first.
void zoombox_load_portrait(ZoomBox* box, int32_t portrait) {
    const Portrait& row = PortraitOf(portrait);
    // The clamped number is stored, not the caller's, so later lookups and comparisons agree with
    // the row loaded here.
    box->portrait = static_cast<uint8_t>(std::clamp(portrait, 0, ZOOMBOX_PORTRAITS - 1));
    box->portraitImage.sprite = asset_fetch_sprite(row.sprite, &box->portraitImage.frames);
    box->portraitImage.offsetX = row.offsetX;
    box->portraitImage.offsetY = row.offsetY;
    // The first byte of the sprite data is read as its frame count. A failed fetch gives 0 frames
    // instead of a null read; zoombox_plan_mouth uses the count to choose mouth frames.
    const int32_t frames = box->portraitImage.sprite != nullptr ? *static_cast<uint8_t*>(box->portraitImage.sprite) : 0;
    box->frameCount = static_cast<uint8_t>(frames);
}

void zoombox_release_portrait(ZoomBoxPortraitImage* image) {
    asset_sprite_release(&image->sprite, &image->frames);
}

// Allocates a slot for each used sound of the current portrait and packs them at the front of the
// box's arrays, so indices below soundCount are valid. The count is reset without releasing
// anything, so slots from an earlier load must go through zoombox_free_sounds first.
void zoombox_load_sounds(ZoomBox* box) {
    box->soundCount = 0;
    // These two kinds keep a count of 0, which makes zoombox_play_syllable return at once.
    if (box->kind == ZOOMBOX_KIND_LOOP || box->kind == ZOOMBOX_KIND_SILENT) {
        return;
    }
    for (const SpeechSound& sound : PortraitOf(box->portrait).sounds) {
        if (sound.volume == 0) {
            continue;
        }
        const uint8_t slot = sfx_slot_alloc();
        sfx_slot_set_sound(slot, sound.id);
        sfx_slot_set_volume(slot, sound.volume);
        sfx_slot_set_pitch(slot, sound.pitch);
        box->soundSlots[box->soundCount] = slot;
        // The table's pitch and volume are kept beside the slot because each syllable overwrites
        // the slot's own values with random ones around them.
        box->soundPitches[box->soundCount] = sound.pitch;
        box->soundVolumes[box->soundCount] = sound.volume;
        box->soundCount++;
    }
    if (box->soundCount > 0) {
        // In the special game mode the guard puts the random state back when this block ends, so
        // loading a box does not shift the sequence other code draws from.
        ZoomBoxRandGuard guard;
        // A random starting value varies which sound is barred from being the first syllable.
        box->lastSound = static_cast<uint8_t>(rand_int_range(0, box->soundCount));
    }
}

// Releases the slots and zeroes the count, so a second call does nothing.
void zoombox_free_sounds(ZoomBox* box) {
    for (int32_t k = 0; k < box->soundCount; k++) {
        sfx_slot_release(box->soundSlots[k]);
        box->soundSlots[k] = 0;
    }
    box->soundCount = 0;
}

// Silences the slots but keeps them allocated, so the next syllable can reuse them.
void zoombox_stop_sounds(ZoomBox* box) {
    for (int32_t k = 0; k < box->soundCount; k++) {
        if (sfx_slot_is_playing(box->soundSlots[k])) {
            sfx_slot_stop(box->soundSlots[k]);
        }
    }
}

// Plays one syllable: picks a sound other than the last, varies its pitch and volume, and starts
// its slot. Does nothing when the box has no loaded sounds or its sound flag is off.
void zoombox_play_syllable(ZoomBox* box, bool quick) {
    if (box->soundCount == 0 || (box->flags & kZbSounds) == 0) {
        return;
    }
    // This portrait skips the new syllable while an earlier one still sounds; the others cut the
    // earlier one off below.
    if (box->portrait == kNoOverlapPortrait) {
        for (int32_t k = 0; k < box->soundCount; k++) {
            if (sfx_slot_is_playing(box->soundSlots[k])) {
                return;
            }
        }
    }
    zoombox_stop_sounds(box);
    const int32_t index = PickSound(box);
    box->lastSound = static_cast<uint8_t>(index);
    const float base = box->soundPitches[index];
    const int32_t volume = box->soundVolumes[index];
    // The caller's quick is only the value handed to the behaviour hook; the hook's answer picks
    // the ranges below.
    const bool quickVariant = PortEnhancements_VanillaBehavior(kQuickVariantBehaviour, quick ? 1 : 0);
    const float shift = quickVariant ? 0.1f : -0.2f;
    const float reach = quickVariant ? 0.4f : 0.0f;
    // A base of 1.1 gives 0.9 to 1.1 normally and 1.2 to 1.5 in the quick variant. The lower end
    // is capped at 1.99 and the upper at 2.0, so a base of 2.0 in the quick variant still gives an
    // ordered range, 1.99 to 2.0.
    const float pitch = base < kSemitoneMode
                            ? SemitonePitch(base)
                            : rand_range(std::clamp(base + shift, 0.1f, 1.99f), std::clamp(base + reach, 0.1f, 2.0f));
    // A volume of 20000 becomes 5000 to 9000 in the quick variant and 14000 to 20000 otherwise.
    // The floor at 0 matters for the quieter rows: 15000 gives 0 to 4000 when quick.
    const int32_t level = quickVariant ? rand_int_range(std::max(volume - 15000, 0), std::max(volume - 11000, 0))
                                       : rand_int_range(std::max(volume - 6000, 0), volume);
    const uint8_t slot = box->soundSlots[index];
    sfx_slot_set_pitch(slot, pitch);
    sfx_slot_set_volume(slot, level);
    sfx_slot_play(slot);
}

// Plays one random sound of the portrait straight from the table, without the box's slots, flags
// or lastSound. It therefore works when no sounds were loaded, and the same sound may come twice
// running.
void zoombox_speech_sound(ZoomBox* box) {
    if (box == nullptr) {
        return;
    }
    const Portrait& row = PortraitOf(box->portrait);
    // A first pitch of exactly -1 marks a portrait that stays silent here.
    if (row.sounds[0].pitch == -1.0f) {
        return;
    }
    const SpeechSound* voiced[kZoomBoxSounds];
    int32_t count = 0;
    for (const SpeechSound& sound : row.sounds) {
        if (sound.volume != 0) {
            voiced[count++] = &sound;
        }
    }
    if (count == 0) {
        return;
    }
    // The clamp keeps the index inside the filled part of voiced whatever the draw returns.
    const SpeechSound& sound = *voiced[std::clamp(rand_int_range(0, count), 0, count - 1)];
    // No slot is kept for this sound, so a looping one could not be stopped from here.
    if (sfx_sound_loops(sound.id)) {
        return;
    }
    const float low = std::min(std::max(sound.pitch - 0.2f, 0.1f), 1.99f);
    const float high = std::max(std::min(sound.pitch, 2.0f), 0.1f);
    const int32_t volume = rand_int_range(std::max(sound.volume - 6000, 0), sound.volume);
    sfx_play_id_pitch_volume_no_water(sound.id, rand_range(low, high), volume);
}
