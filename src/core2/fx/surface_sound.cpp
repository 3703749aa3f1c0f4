/*
 * Turns the floor flags, position and water height stored in a record into a surface kind, then
 * looks that kind up in a step table or a landing table and plays the entry found. Both tables
 * feed the same player, which alternates between two sound slots, so steps and landings share one
 * toggle. The level and position setters only store values; the kind is worked out afresh at each
 * step or landing, so they have to run first. Callbacks report the kind to the owner, for steps
 * even when no sound is played.
 */
#include "core2/fx/surface_sound.h"

#include "core1/heap.h"
#include "core1/sfxplayer.h"
#include "core2/map/gsworld.h"
#include "core2/util/rand.h"
#include "core2/world/surfacekind.h"

namespace {

constexpr int32_t kSlotMode = 3;
constexpr float kShallowDepth = 60.0f;

// The two pitches belong to the two slots: the first is used on slot A, the second on slot B. The
// spread is the full width of the random variation around the pitch, not the distance to either
// side.
struct StepSound {
    int32_t kind;
    int32_t sound;
    float pitch[2];
    float spread;
    int32_t volume;
};

// Entries are found by their kind field, not by index, so their order is free: kind 11 stands
// before 9. Kind 0 has no entry and is therefore silent.
const StepSound kStepSounds[] = {
    { 1, 8, { 1.0f, 1.2f }, 0.05f, 9000 },        { 2, 7, { 1.0f, 1.2f }, 0.05f, 3000 },
    { 3, 11, { 1.0f, 1.2f }, 0.05f, 11000 },      { 4, 16, { 1.0f, 1.2f }, 0.05f, 13000 },
    { 5, 38, { 1.0f, 1.2f }, 0.05f, 9000 },       { 6, 6, { 1.0f, 1.2f }, 0.05f, 7000 },
    { 7, 40, { 1.0f, 1.0f }, 0.05f, 10000 },      { 8, 5, { 0.7f, 0.8f }, 0.05f, 17000 },
    { 11, 16, { 0.5f, 0.55f }, 0.01f, 16000 },    { 9, 152, { 1.0f, 1.1f }, 0.05f, 21000 },
    { 10, 153, { 1.0f, 1.1f }, 0.05f, 21000 },    { 12, 291, { 0.85f, 0.89f }, 0.05f, 21000 },
    { 13, 1010, { 0.96f, 1.04f }, 0.02f, 10000 }, { 14, 16, { 1.2f, 1.35f }, 0.05f, 13000 },
    { 15, 220, { 0.95f, 1.1f }, 0.05f, 16000 },
};

struct LandingSound {
    int32_t kind;
    int32_t sound;
    float pitch;
    float spread;
    int32_t volume;
};

// Landings have one pitch for both slots. Kinds 13 to 15 have a step sound but no entry here, so a
// landing on them neither sounds nor calls the kind callback.
const LandingSound kLandingSounds[] = {
    { 1, 112, 1.0f, 0.05f, 12000 }, { 2, 116, 1.0f, 0.05f, 3000 },   { 3, 11, 1.0f, 0.05f, 14000 },
    { 4, 16, 1.0f, 0.05f, 13000 },  { 5, 118, 1.0f, 0.05f, 11000 },  { 6, 114, 1.0f, 0.05f, 10000 },
    { 7, 40, 1.0f, 0.05f, 17000 },  { 8, 5, 0.7f, 0.05f, 17000 },    { 11, 16, 0.5f, 0.03f, 17000 },
    { 9, 152, 1.0f, 0.05f, 22000 }, { 10, 153, 1.0f, 0.05f, 22000 }, { 12, 291, 0.9f, 0.05f, 22000 },
};

// Linear search that returns the first match, so a second entry for the same kind would never be
// reached. The array size is deduced, and a table can grow without other changes.
template <typename Entry, size_t N> const Entry* Find(const Entry (&table)[N], int32_t kind) {
    for (const Entry& entry : table) {
        if (entry.kind == kind) {
            return &entry;
        }
    }
    return nullptr;
}

uint8_t NewSlot() {
    const uint8_t slot = sfx_slot_alloc();
    sfx_slot_set_mode(slot, kSlotMode);
    sfx_slot_set_water_mode(slot, SFX_WATER_NONE);
    return slot;
}

// Plays on the slot the toggle picks and flips the toggle.
void PlayOnNextSlot(SurfaceSound* record, int32_t sound, float pitch, float spread, int32_t volume) {
    const uint8_t slot = record->toggle == 1 ? record->slotA : record->slotB;
    sfx_slot_set_sound(slot, sound);
    // Half the spread goes to each side: pitch 1.2 with spread 0.05 gives 1.175 to 1.225.
    sfx_slot_set_pitch(slot, rand_range(pitch - spread / 2.0f, pitch + spread / 2.0f));
    sfx_slot_set_volume(slot, volume);
    sfx_slot_play(slot);
    // Keeps the toggle at 0 or 1, which the slot choice and the step pitch choice both depend on.
    record->toggle = 1 - record->toggle;
}

// The play callback runs whether or not a sound was asked for or exists for the kind, so owners
// can react to silent steps too. The enabled flag is only stored here; it gates later landing
// sounds, not this step.
void Step(SurfaceSound* record, float pitchOffset, uint8_t enabled, bool sound) {
    if (record == nullptr) {
        return;
    }
    record->enabled = enabled;
    const int32_t kind = surface_sound_kind(record);
    if (sound) {
        surface_sound_play_kind(record, pitchOffset, kind);
    }
    if (record->playCallback != nullptr) {
        record->playCallback(record, kind);
    }
}

} // namespace

SurfaceSound* surface_sound_new(void) {
    // The zeroed record starts with no callbacks and with floor flags 0, so it reports no surface
    // until a level is set.
    auto* record = static_cast<SurfaceSound*>(heap_calloc(sizeof(SurfaceSound)));
    if (record == nullptr) {
        return nullptr;
    }
    record->slotA = NewSlot();
    record->slotB = NewSlot();
    // With the toggle at 0 the first sound goes to slot B.
    record->toggle = 0;
    record->enabled = 1;
    return record;
}

void surface_sound_free(SurfaceSound* record) {
    if (record == nullptr) {
        return;
    }
    // The slot numbers live in the record, so both slots are released before its memory goes.
    sfx_slot_release(record->slotA);
    sfx_slot_release(record->slotB);
    heap_free(record);
}

void surface_sound_set_level(SurfaceSound* record, uint32_t floorFlags, float waterHeight) {
    if (record != nullptr) {
        record->floorFlags = floorFlags;
        record->waterHeight = waterHeight;
    }
}

void surface_sound_set_position(SurfaceSound* record, const Vec3f* position) {
    if (record != nullptr) {
        record->position = *position;
    }
}

void surface_sound_set_play_callback(SurfaceSound* record, SurfaceSoundFn callback) {
    if (record != nullptr) {
        record->playCallback = callback;
    }
}

void surface_sound_set_kind_callback(SurfaceSound* record, SurfaceSoundFn callback) {
    if (record != nullptr) {
        record->kindCallback = callback;
    }
}

int32_t surface_sound_kind(const SurfaceSound* record) {
    // Checked before the water, so a position without a floor has no kind whatever the water
    // height is.
    if (record->floorFlags == 0) {
        return SURFACE_KIND_NONE;
    }
    const float depth = record->waterHeight - record->position.y;
    // Both bounds are exclusive. With water at 100, a position at y 70 is 30 deep and counts as
    // shallow; at y 40 the depth is exactly 60 and the map's own kind for the floor flags is used,
    // as it is for a position at or above the water line.
    if (depth > 0.0f && depth < kShallowDepth) {
        return SURFACE_KIND_SHALLOW_WATER;
    }
    return map_surface_kind_get(map_current_id(), record->floorFlags);
}

void surface_sound_step(SurfaceSound* record) {
    Step(record, 0.0f, 1, true);
}

void surface_sound_step_pitch(SurfaceSound* record, float pitchOffset) {
    Step(record, pitchOffset, 1, true);
}

void surface_sound_step_silent(SurfaceSound* record) {
    Step(record, 0.0f, 0, false);
}

void surface_sound_play(SurfaceSound* record, int32_t kind) {
    surface_sound_play_kind(record, 0.0f, kind);
}

bool surface_sound_play_kind(SurfaceSound* record, float pitchOffset, int32_t kind) {
    const StepSound* step = Find(kStepSounds, kind);
    // Returning here leaves the toggle alone, so a kind without a sound does not disturb the
    // alternation.
    if (record == nullptr || step == nullptr) {
        return false;
    }
    // Must be read before the player flips the toggle, so that pitch and slot match. For kind 1,
    // successive steps start from 1.2 on slot B, then 1.0 on slot A.
    const float base = step->pitch[record->toggle == 1 ? 0 : 1];
    PlayOnNextSlot(record, step->sound, base + pitchOffset, step->spread, step->volume);
    return true;
}

void surface_sound_enable(SurfaceSound* record) {
    if (record != nullptr) {
        record->enabled = 1;
        surface_sound_landing_update(record);
    }
}

// The landing update still runs here, so the kind callback is told of the landing while the
// cleared flag keeps it silent.
void surface_sound_disable(SurfaceSound* record) {
    if (record != nullptr) {
        record->enabled = 0;
        surface_sound_landing_update(record);
    }
}

void surface_sound_landing_update(SurfaceSound* record) {
    if (record == nullptr) {
        return;
    }
    const int32_t kind = surface_sound_kind(record);
    const LandingSound* landing = Find(kLandingSounds, kind);
    if (landing == nullptr) {
        return;
    }
    if (record->kindCallback != nullptr) {
        record->kindCallback(record, kind);
    }
    // Read after the kind callback, so a callback that changes the flag decides whether this
    // landing sounds.
    if (record->enabled) {
        PlayOnNextSlot(record, landing->sound, landing->pitch, landing->spread, landing->volume);
    }
}
