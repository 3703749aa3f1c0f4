// The one-call sound plays (each a one-shot slot), the positional plays, the packed
// sound words and the keyed slots of the level actors. Game thread only.
#include "core1/idtables.h"
#include "core1/sfxplayer.h"
#include "core1/sfxslot_internal.h"
#include "core2/util/rand.h"

#include <array>
#include <memory>

namespace {

// Most plays here take a sound slot, fill in its settings, start it and forget its number, leaving
// the per-frame slot update to release it once the sound is over. Positional plays first drop
// sounds whose position is out of the listener's reach. Looping sounds started under a key are
// different: nothing ends them by themselves, so a small table remembers the slot of each key
// until it is replaced, stopped or the table is freed. That table must exist before a looping
// keyed sound can be kept.
constexpr int32_t kKeyedSlots = 10;
constexpr float kSpreadNear = 1000.0f;
constexpr float kSpreadFar = 2300.0f;

// Made on demand, freed at map change.
std::unique_ptr<std::array<uint8_t, kKeyedSlots>> sKeyed;

// The slot number is not returned, so mode SFX_MODE_ONCE is what gets the slot back: the slot
// update releases it when its sound has ended, or when sfx_slot_play found it too quiet to start.
void PlayOnce(int32_t id, float pitch, int32_t volume, int32_t reverb, int32_t waterMode) {
    const uint8_t slot = sfx_slot_alloc();
    // With every slot in use the sound is dropped.
    if (slot == 0) {
        return;
    }
    sfx_slot_set_sound(slot, id);
    sfx_slot_set_volume(slot, volume);
    sfx_slot_set_pitch(slot, pitch);
    sfx_slot_set_reverb(slot, reverb);
    sfx_slot_set_mode(slot, SFX_MODE_ONCE);
    sfx_slot_set_water_mode(slot, waterMode);
    sfx_slot_play(slot);
}

// The volume is drawn before the pitch.
void PlayRandom(int32_t id, float pitchLower, float pitchUpper, int32_t volumeLower, int32_t volumeUpper,
                int32_t waterMode) {
    // Two separate statements fix the order of the draws, since C++ does not fix the order in
    // which the arguments of one call are worked out.
    const int32_t volume = rand2_int_range(volumeLower, volumeUpper);
    const float pitch = rand2_range(pitchLower, pitchUpper);
    PlayOnce(id, pitch, volume, 0, waterMode);
}

// Null before sfx_keyslot_init, after sfx_keyslots_free and for keys outside 0 to 9. An entry of 0
// means the key holds no sound.
uint8_t* KeyedSlot(int32_t key) {
    return sKeyed != nullptr && key >= 0 && key < kKeyedSlots ? &(*sKeyed)[static_cast<size_t>(key)] : nullptr;
}

} // namespace

// The low 11 bits, so ids 0 to 2047.
int32_t sfx_packed_sound(uint32_t word) {
    return static_cast<int32_t>(word & 0x7FF);
}

// Bits 11 to 20 hold the volume in steps of 32. Shifting by 6 instead of 11 leaves the field
// already multiplied: a field of 500 gives 16000, and the largest, 1023, gives 32736.
int32_t sfx_packed_volume(uint32_t word) {
    return static_cast<int32_t>((word >> 6) & 0x7FE0);
}

// The top 11 bits in units of 1/1023: a field of 1023 is pitch 1.0, and the largest, 2047, is just
// over 2.0.
float sfx_packed_pitch(uint32_t word) {
    return static_cast<float>(static_cast<double>(word >> 21) / 1023.0);
}

void sfx_play_id(int32_t id) {
    PlayOnce(id, 1.0f, SFX_VOLUME_FULL, 0, SFX_WATER_UNDER);
}

void sfx_play_id_default(int32_t id) {
    PlayOnce(id, 1.0f, SFX_VOLUME_DEFAULT, 0, SFX_WATER_UNDER);
}

// SFX_WATER_NONE clears both water bits of the slot, so its volume is not reduced whatever the
// player's water mode is.
void sfx_play_id_no_water(int32_t id) {
    PlayOnce(id, 1.0f, SFX_VOLUME_DEFAULT, 0, SFX_WATER_NONE);
}

void sfx_play_id_loud_no_water(int32_t id) {
    PlayOnce(id, 1.0f, SFX_VOLUME_FULL, 0, SFX_WATER_NONE);
}

void sfx_play_id_volume(int32_t id, int32_t volume) {
    PlayOnce(id, 1.0f, volume, 0, SFX_WATER_UNDER);
}

void sfx_play_id_volume_no_water(int32_t id, int32_t volume) {
    PlayOnce(id, 1.0f, volume, 0, SFX_WATER_NONE);
}

void sfx_play_id_pitch(int32_t id, float pitch) {
    PlayOnce(id, pitch, SFX_VOLUME_DEFAULT, 0, SFX_WATER_UNDER);
}

void sfx_play_id_pitch_no_water(int32_t id, float pitch) {
    PlayOnce(id, pitch, SFX_VOLUME_DEFAULT, 0, SFX_WATER_NONE);
}

void sfx_play_id_pitch_volume(int32_t id, float pitch, int32_t volume) {
    PlayOnce(id, pitch, volume, 0, SFX_WATER_UNDER);
}

void sfx_play_id_pitch_volume_water1(int32_t id, float pitch, int32_t volume) {
    PlayOnce(id, pitch, volume, 0, SFX_WATER_ABOVE);
}

void sfx_play_id_pitch_volume_no_water(int32_t id, float pitch, int32_t volume) {
    PlayOnce(id, pitch, volume, 0, SFX_WATER_NONE);
}

// The last argument is the slot's reverb amount, which the other plays of this file leave at 0.
void sfx_play_id_flags(int32_t id, float pitch, int32_t volume, int32_t reverb) {
    PlayOnce(id, pitch, volume, reverb, SFX_WATER_UNDER);
}

void sfx_play_id_random_pitch(int32_t id, float lower, float upper) {
    PlayOnce(id, rand2_range(lower, upper), SFX_VOLUME_DEFAULT, 0, SFX_WATER_UNDER);
}

void sfx_play_id_random_pitch_no_water(int32_t id, float lower, float upper) {
    PlayOnce(id, rand2_range(lower, upper), SFX_VOLUME_DEFAULT, 0, SFX_WATER_NONE);
}

void sfx_play_id_random_pitch_volume(int32_t id, float pitchLower, float pitchUpper, int32_t volumeLower,
                                     int32_t volumeUpper) {
    PlayRandom(id, pitchLower, pitchUpper, volumeLower, volumeUpper, SFX_WATER_UNDER);
}

void sfx_play_id_random_pitch_volume_no_water(int32_t id, float pitchLower, float pitchUpper, int32_t volumeLower,
                                              int32_t volumeUpper) {
    PlayRandom(id, pitchLower, pitchUpper, volumeLower, volumeUpper, SFX_WATER_NONE);
}

void sfx_play_packed(uint32_t word) {
    PlayOnce(sfx_packed_sound(word), sfx_packed_pitch(word), sfx_packed_volume(word), 0, SFX_WATER_UNDER);
}

void sfx_play_at_mode(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                      float farDistance, int32_t waterMode) {
    Vec3f listener;
    sfx_listener_get(&listener);
    // Tested before a slot is taken, so sounds out of reach cost none. A distance equal to
    // farDistance already counts as out of reach.
    if (vec3f_distance(&listener, position) >= farDistance) {
        return;
    }
    const uint8_t slot = sfx_slot_alloc();
    if (slot == 0) {
        return;
    }
    sfx_slot_set_water_mode(slot, waterMode);
    sfx_slot_set_sound(slot, id);
    sfx_slot_set_volume(slot, volume);
    sfx_slot_set_pitch(slot, pitch);
    sfx_slot_set_distances(slot, nearDistance, farDistance);
    // The slot copies the position, so the caller's vector need not outlive the call. The sound
    // stays at that point even if its source moves on.
    sfx_slot_set_position(slot, position);
    sfx_slot_set_mode(slot, SFX_MODE_ONCE);
    sfx_slot_play(slot);
}

void sfx_play_at(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                 float farDistance) {
    sfx_play_at_mode(id, pitch, volume, position, nearDistance, farDistance, SFX_WATER_UNDER);
}

void sfx_play_at_water1(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                        float farDistance) {
    sfx_play_at_mode(id, pitch, volume, position, nearDistance, farDistance, SFX_WATER_ABOVE);
}

void sfx_play_at_no_water(int32_t id, float pitch, int32_t volume, const Vec3f* position, float nearDistance,
                          float farDistance) {
    sfx_play_at_mode(id, pitch, volume, position, nearDistance, farDistance, SFX_WATER_NONE);
}

void sfx_play_at_random_pitch(int32_t id, float lower, float upper, int32_t volume, const Vec3f* position,
                              float nearDistance, float farDistance) {
    sfx_play_at_mode(id, rand2_range(lower, upper), volume, position, nearDistance, farDistance, SFX_WATER_UNDER);
}

void sfx_play_at_random_pitch_water1(int32_t id, float lower, float upper, int32_t volume, const Vec3f* position,
                                     float nearDistance, float farDistance) {
    sfx_play_at_mode(id, rand2_range(lower, upper), volume, position, nearDistance, farDistance, SFX_WATER_ABOVE);
}

void sfx_play_packed_at(uint32_t word, const Vec3f* position, uint32_t distances) {
    // For example, distances 0x08FC03E8 gives a near distance of 0x03E8 = 1000 and a far distance
    // of 0x08FC = 2300.
    sfx_play_at(sfx_packed_sound(word), sfx_packed_pitch(word), sfx_packed_volume(word), position,
                static_cast<float>(distances & 0xFFFF), static_cast<float>(distances >> 16));
}

// The pitch is drawn around a or b: a centre of 1.0 with spread 0.2 gives 0.9 to 1.1. The answer
// is the opposite selector, so a caller that passes it back as useA next time alternates between
// the two centres.
int32_t sfx_play_at_pitch_spread(int32_t id, float a, float b, float spread, int32_t volume, int32_t useA,
                                 const Vec3f* position) {
    const float centre = useA != 0 ? a : b;
    const float pitch = rand_range(centre - spread / 2.0f, centre + spread / 2.0f);
    sfx_play_at(id, pitch, volume, position, kSpreadNear, kSpreadFar);
    return useA != 0 ? 0 : 1;
}

// A table that already exists is kept with its slots. make_unique zeroes a new one, so no key
// holds a sound at first.
void sfx_keyslot_init(void) {
    if (sKeyed == nullptr) {
        sKeyed = std::make_unique<std::array<uint8_t, kKeyedSlots>>();
    }
}

void sfx_keyslot_play(int32_t key, int32_t soundIndex, int32_t volume, float pitch) {
    const int32_t id = sfx_id_from_index(soundIndex);
    // A sound that does not loop ends by itself, so it is played as a one-shot and the key's
    // current sound is left alone.
    if (!sfx_sound_loops(id)) {
        sfx_play_id_pitch_volume(id, pitch, volume);
        return;
    }
    // The mode is left at the slot's default, SFX_MODE_MANUAL, which the slot update does not
    // release by itself.
    const uint8_t slot = sfx_slot_alloc();
    if (slot == 0) {
        return;
    }
    sfx_slot_set_sound(slot, id);
    sfx_slot_set_pitch(slot, pitch);
    sfx_slot_set_volume(slot, volume);
    sfx_slot_play(slot);
    uint8_t* keyed = KeyedSlot(key);
    if (keyed == nullptr) {
        // A key outside the table owns nothing: the sound is not kept playing.
        sfx_slot_release(slot);
        return;
    }
    // The key's old sound goes only once the new one has started, so both need a slot for a
    // moment. If none was free, the return above has left the old sound playing.
    sfx_slot_release(*keyed);
    *keyed = slot;
}

// The entry is cleared so that a second stop cannot release the slot after it has gone to another
// sound.
void sfx_keyslot_stop(int32_t key) {
    if (uint8_t* keyed = KeyedSlot(key)) {
        sfx_slot_release(*keyed);
        *keyed = 0;
    }
}

void sfx_keyslots_free(void) {
    if (sKeyed == nullptr) {
        return;
    }
    // The table is the only record of these slots, so they must be released before it is dropped.
    for (int32_t key = 0; key < kKeyedSlots; key++) {
        sfx_keyslot_stop(key);
    }
    sKeyed.reset();
}
