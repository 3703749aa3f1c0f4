// The church's 24 floor keys: prop objects the player steps on to echo the ghost's
// notes. A key plays its note transposed by the organ's current chord, tilts while
// pressed and lights blue for a ghost's note, green for a correct echo and red for a
// wrong one (which also knocks the player back).
#include "core2/zwm/mansion.h"
#include "core2/zwm/organ_internal.h"

#include "core1/audiolib/audioutil.h"
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/ch/propobjects.h"
#include "core2/level/world_actors.h"
#include "core2/model/modelrender.h"

using namespace organ;

namespace {

// Keeps one small record per floor key inside its prop object's data and drives the key's tilt,
// note and lights from it. The spawn setup fills the record, and the update counts the timers down
// and, when the key is stepped on, asks overlay3_organ_player_key how to react. The ghost's notes
// come in through overlay3_organ_key_light, which shares the press routine with the player's
// steps. The draw only reads the record and turns the running light into a pair of colours.
struct FloorKey {
    float ghostLight;
    float correctLight;
    uint8_t number;
    uint8_t kind;
    uint8_t pressing;
    float wrongLight;
    float sincePress;
    float noteFade;
};
static_assert(sizeof(FloorKey) <= sizeof(PropObject::data), "a key's record fits the object's data");

constexpr int32_t kNote = 1011;
constexpr int32_t kNoteMode = 3;
constexpr int32_t kLoud = 32767;
// Full volume for the first 0.5, then a fade over the last 1.0.
constexpr float kNoteTime = 1.5f;
constexpr float kPressTilt = 5.0f;
constexpr float kReturnTime = 0.3f;
constexpr int32_t kWrongTrack = 44;
constexpr int32_t kWrongVolume = 28000;

FloorKey* KeyOf(void* data) {
    return static_cast<FloorKey*>(data);
}

void Tilt(PropObject* object, float angle) {
    const Vec3f rotation = { angle, 0.0f, 0.0f };
    propobject_rotation_set(object, &rotation);
}

// May end slightly below 0 and then stays there, so users of a timer test for greater than 0, not
// for equality.
float Countdown(float timer, float dt) {
    return timer > 0.0f ? timer - dt : timer;
}

} // namespace

void overlay3_organ_key_init(void* data, PropObject* object, int32_t kind, int32_t keyNumber) {
    FloorKey* key = KeyOf(data);
    *key = {};
    key->number = static_cast<uint8_t>(keyNumber);
    key->kind = static_cast<uint8_t>(kind);
    object->drawOverride = overlay3_organ_key_draw;
}

void overlay3_organ_key_press(void* data, PropObject* object) {
    FloorKey* key = KeyOf(data);
    key->pressing = 1;
    key->sincePress = 0.0f;
    Tilt(object, kPressTilt);
    const uint8_t slot = propobject_sound_slot(object);
    // Slot 0 means no sound slot; the key still tilts and its timers still run.
    if (slot != 0) {
        // Stopped first so that a key hit again starts its note anew with the current chord's
        // pitch.
        sfx_slot_stop(slot);
        sfx_slot_set_sound(slot, kNote);
        sfx_slot_set_mode(slot, kNoteMode);
        sfx_slot_set_volume(slot, kLoud);
        // Chords are in semitones and the ratio is asked for in cents: an offset of 7 becomes 700.
        sfx_slot_set_pitch(slot, audio_cents_to_ratio(overlay3_organ_chord_offset() * 100));
        sfx_slot_play(slot);
    }
    key->noteFade = kNoteTime;
}

void overlay3_organ_key_light(void* data, PropObject* object) {
    KeyOf(data)->ghostLight = 1.0f;
    overlay3_organ_key_press(data, object);
}

void overlay3_organ_key_update(void* data, PropObject* object, float dt) {
    FloorKey* key = KeyOf(data);
    key->sincePress += dt;
    if (key->noteFade > 0.0f) {
        key->noteFade -= dt;
        // Reached once per note, when the timer crosses 0; after that the outer test fails.
        if (key->noteFade <= 0.0f) {
            propobject_sound_stop(object);
        } else if (key->noteFade <= 1.0f && object->soundSlot != 0) {
            // The timer itself is the volume factor in its last second: 0.5 left gives 16383.
            sfx_slot_set_volume(object->soundSlot, static_cast<int32_t>(key->noteFade * kLoud));
        }
    }
    key->ghostLight = Countdown(key->ghostLight, dt);
    key->correctLight = Countdown(key->correctLight, dt);
    key->wrongLight = Countdown(key->wrongLight, dt);
    if (propobject_is_stepped_on(object)) {
        switch (overlay3_organ_player_key(object, key->number)) {
            case 2:
                // Repeats the tilt part of the press routine by hand, because a wrong key plays
                // the error track in place of its note.
                key->pressing = 1;
                key->sincePress = 0.0f;
                Tilt(object, kPressTilt);
                key->wrongLight = 1.0f;
                music_track_play(kWrongTrack, kWrongVolume);
                break;
            case 1:
                key->correctLight = 1.0f;
                overlay3_organ_key_press(data, object);
                break;
            // No duet is running, so the key just plays, without a light.
            default:
                overlay3_organ_key_press(data, object);
                break;
        }
    } else if (key->pressing) {
        // The key rises only in updates without a step on it, in proportion to the time since the
        // press: after 0.15 of the 0.3, the tilt is 2.5.
        const float f = key->sincePress / kReturnTime;
        if (f >= 1.0f) {
            Tilt(object, 0.0f);
            key->pressing = 0;
        } else {
            Tilt(object, (1.0f - f) * kPressTilt);
        }
    }
}

void overlay3_organ_key_draw(PropObject* object, Gfx** gfx, Mtx** mtx, Vtx**) {
    const FloorKey* key = KeyOf(object->data);
    struct Light {
        float timer;
        int32_t colour[4];
    };
    // In order of priority: the first light still running wins, so red hides green and green hides
    // blue.
    const Light lights[] = {
        { key->wrongLight, { 255, 0, 0, 255 } },
        { key->correctLight, { 0, 255, 0, 255 } },
        { key->ghostLight, { 0, 0, 255, 255 } },
    };
    for (const Light& light : lights) {
        if (light.timer > 0.0f) {
            // Goes from 32 on a fresh light to 255 as it runs out, which lets the colour blend
            // back; halfway it is 143.
            const int32_t c = static_cast<int32_t>((1.0f - light.timer) * 223.0f + 32.0f);
            const int32_t grey[4] = { c, c, c, 255 };
            model_draw_two_colours_set(grey, light.colour);
            break;
        }
    }
    model_draw_mode_set(1);
    if (object->model != nullptr) {
        model_draw(gfx, mtx, &object->position, &object->rotation, object->scale, nullptr, object->model);
    }
}

void world_propobject_spawn_setup(void* data, PropObject* object, int32_t argument) {
    // The range test protects the read of the kind table; an object with another argument gets no
    // key record and keeps its own drawing.
    if (argument >= 0 && argument < kKeyCount) {
        overlay3_organ_key_init(data, object, kKeyKinds[argument], argument);
    }
}

void world_propobject_update(void* data, PropObject* object, float dt) {
    overlay3_organ_key_update(data, object, dt);
}
