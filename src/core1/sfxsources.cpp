// Sound sources: long-running sounds that fade in, hold with a wandering volume and
// pitch, fade out and free themselves. Each owns one sound slot in source mode, which
// the slot update leaves to it. Game thread only.
#include "core1/heap.h"
#include "core1/math_scalar.h"
#include "core1/sfxplayer.h"
#include "core2/state/frametime.h"
#include "core2/util/rand.h"
#include "core2/util/vararray.h"

#include <algorithm>
#include <cstring>

namespace {

// Element 0 is never handed out, so 15 sources fit before sfx_source_new has to push another.
constexpr int32_t kInitialSources = 16;

enum class PitchMode : uint8_t { Wander = 1, Ramp = 2 };

// Callers hold an element's index, not its address. A slot of 0 marks the element as free to hand
// out again.
struct SfxSource {
    uint8_t slot;
    float elapsed;
    float volume;
    float attack, release, sustain;
    float pitchStep, pitchUpper, pitchLower;
    float rampStartTime, rampEndTime, rampStartPitch, rampEndPitch;
    float volumeWander;
    int16_t high, low;
    uint8_t releasing;
    uint8_t life;
    PitchMode pitchMode;
    uint8_t restart;
};

// Element 0 is never used; an element without a slot is free.
VarArray* sSources = nullptr;

// Turns a caller's index into a live source, so the setters below do nothing for index 0, an index
// out of range or a source that has ended. An index names an element, not one sound: once freed,
// it can be given to a new source.
SfxSource* SourceOf(int32_t index) {
    if (sSources == nullptr || index < 1 || index >= vararray_count(sSources)) {
        return nullptr;
    }
    SfxSource* source = static_cast<SfxSource*>(vararray_at(sSources, index));
    return source->slot != 0 ? source : nullptr;
}

// Both calls need the slot number, so it is cleared last. The element stays in the array, which
// keeps the other indexes valid.
void Free(SfxSource& source) {
    sfx_slot_stop(source.slot);
    sfx_slot_release(source.slot);
    source.slot = 0;
}

SfxSource* Push() {
    auto* source = static_cast<SfxSource*>(vararray_push(&sSources));
    if (source != nullptr) {
        std::memset(source, 0, sizeof(SfxSource));
    }
    return source;
}

float Wobble() {
    return rand2_range(-1.0f, 1.0f);
}

// The envelope's volume; false when the source has faded out and is freed.
bool StepVolume(SfxSource& s, float dt) {
    const float high = s.high;
    const float low = s.low;
    if (s.releasing != 0) {
        // A zero release would divide by zero below, so the fade ends at once.
        if (s.release == 0.0f) {
            Free(s);
            return false;
        }
        // The rate comes from high, not from the volume at the start of the fade. With high 30000
        // and release 3 the volume drops 10000 a second, so a source at 15000 is gone after 1.5 s.
        s.volume -= high / s.release * dt;
        if (s.volume <= 0.0f) {
            Free(s);
            return false;
        }
    } else if (s.elapsed < s.attack) {
        // Rises in a straight line to the middle of low and high: with both at 30000 and an attack
        // of 1 s, 0.5 s gives 15000. A zero attack skips this branch, so nothing is divided by it.
        s.volume = (high + low) * (s.elapsed / s.attack) * 0.5f;
    } else if (s.elapsed <= s.attack + s.sustain) {
        // A volume outside the range, as after a zero attack or a change of bounds, starts again
        // from the middle.
        if (s.volume < low || s.volume > high) {
            s.volume = static_cast<float>((s.high + s.low) / 2);
        }
        s.volume += Wobble() * s.volumeWander;
        s.volume = std::max(std::min(s.volume, high), low);
    } else {
        // Falls from the middle to silence. A zero release cannot reach this division, because
        // Step frees the source first.
        s.volume = (1.0f - (s.elapsed - s.attack - s.sustain) / s.release) * (high + low) * 0.5f;
    }
    return true;
}

void Step(SfxSource& s, float dt) {
    s.elapsed += dt;
    // This limit also holds for a source that is releasing, which is why sfx_sources_expire sets
    // elapsed back to 0.
    if (s.elapsed >= s.attack + s.sustain + s.release) {
        Free(s);
        return;
    }
    if (s.pitchMode == PitchMode::Wander) {
        float pitch = sfx_slot_get_pitch(s.slot) + Wobble() * s.pitchStep;
        pitch = std::max(std::min(pitch, s.pitchUpper), s.pitchLower);
        sfx_slot_set_pitch(s.slot, pitch);
    } else {
        sfx_slot_set_pitch(s.slot, math_remap_clamped(s.elapsed, s.rampStartTime, s.rampEndTime, s.rampStartPitch,
                                                      s.rampEndPitch));
    }
    // Free has set slot to 0 by now, so the calls below must not run.
    if (!StepVolume(s, dt)) {
        return;
    }
    if (s.restart != 0 && !sfx_slot_is_playing(s.slot)) {
        sfx_slot_play(s.slot);
    }
    sfx_slot_set_volume(s.slot, static_cast<int32_t>(s.volume));
}

// fn may free the element it is given: that only clears the slot, so the array keeps its length
// and the walk goes on.
template <typename Fn>
void ForEachActive(Fn fn) {
    if (sSources == nullptr) {
        return;
    }
    for (int32_t i = 1; i < vararray_count(sSources); i++) {
        auto* source = static_cast<SfxSource*>(vararray_at(sSources, i));
        if (source->slot != 0) {
            fn(*source);
        }
    }
}

} // namespace

void sfx_sources_init(void) {
    sSources = vararray_new(sizeof(SfxSource), kInitialSources);
    for (int32_t i = 0; i < kInitialSources && sSources != nullptr; i++) {
        Push();
    }
}

// The slots must go first, because their numbers are stored in the array being freed.
void sfx_sources_free(void) {
    ForEachActive([](SfxSource& source) { Free(source); });
    heap_free(sSources);
    sSources = nullptr;
}

void sfx_sources_relocate(void) {
    sSources = static_cast<VarArray*>(stub_identity(sSources));
}

// Returns 0 on failure, an index that SourceOf rejects, so the setters accept it without effect.
// With the defaults left alone a source lasts 5 s: 1 s rising, 1 s holding and 3 s fading.
int32_t sfx_source_new(int32_t sound) {
    if (sSources == nullptr) {
        return 0;
    }
    int32_t index = 1;
    while (index < vararray_count(sSources) &&
           static_cast<SfxSource*>(vararray_at(sSources, index))->slot != 0) {
        index++;
    }
    if (index == vararray_count(sSources) && Push() == nullptr) {
        return 0;
    }
    // Looked up only after Push, which passes on the address of sSources and so may replace the
    // array.
    SfxSource& s = *static_cast<SfxSource*>(vararray_at(sSources, index));
    s.slot = sfx_slot_alloc();
    sfx_slot_set_sound(s.slot, sound);
    sfx_slot_set_mode(s.slot, SFX_MODE_SOURCE);
    sfx_slot_set_volume(s.slot, 100);
    sfx_slot_play(s.slot);
    s.elapsed = 0.0f;
    s.volume = 0.0f;
    s.releasing = 0;
    s.life = 0;
    s.pitchMode = PitchMode::Wander;
    s.pitchStep = 0.0f;
    s.pitchLower = 1.0f;
    s.pitchUpper = 1.0f;
    sfx_slot_set_pitch(s.slot, 1.0f);
    s.attack = 1.0f;
    s.sustain = 1.0f;
    s.release = 3.0f;
    s.high = 30000;
    s.low = 30000;
    s.volumeWander = 0.0f;
    s.restart = 0;
    sfx_slot_set_water_mode(s.slot, SFX_WATER_NONE);
    return index;
}

bool sfx_source_is_active(int32_t index) {
    return SourceOf(index) != nullptr;
}

void sfx_source_stop(int32_t index) {
    if (SfxSource* s = SourceOf(index)) {
        Free(*s);
    }
}

void sfx_source_set_pitch_range(int32_t index, float lower, float upper, float step) {
    if (SfxSource* s = SourceOf(index)) {
        s->pitchMode = PitchMode::Wander;
        s->pitchLower = lower;
        s->pitchUpper = upper;
        s->pitchStep = step;
        sfx_slot_set_pitch(s->slot, (lower + upper) * 0.5f);
    }
}

void sfx_source_set_pitch_ramp(int32_t index, float startTime, float endTime, float startPitch, float endPitch) {
    if (SfxSource* s = SourceOf(index)) {
        s->pitchMode = PitchMode::Ramp;
        s->rampStartTime = startTime;
        s->rampEndTime = endTime;
        s->rampStartPitch = startPitch;
        s->rampEndPitch = endPitch;
        sfx_slot_set_pitch(s->slot, startPitch);
    }
}

// elapsed keeps running, so a total shorter than the time already played ends the source at the
// next update: at 4 s, an envelope of 1, 1 and 1 frees it.
void sfx_source_set_envelope(int32_t index, float attack, float sustain, float release) {
    if (SfxSource* s = SourceOf(index)) {
        s->attack = attack;
        s->sustain = sustain;
        s->release = release;
    }
}

void sfx_source_set_envelope_restart(int32_t index, float attack, float sustain, float release) {
    if (SfxSource* s = SourceOf(index)) {
        sfx_source_set_envelope(index, attack, sustain, release);
        s->elapsed = 0.0f;
    }
}

void sfx_source_set_volumes(int32_t index, int32_t low, int32_t high, int32_t wander) {
    if (SfxSource* s = SourceOf(index)) {
        s->low = static_cast<int16_t>(low);
        s->high = static_cast<int16_t>(high);
        s->volumeWander = static_cast<float>(wander);
    }
}

void sfx_source_place(int32_t index, const Vec3f* position, int32_t nearDistance, int32_t farDistance) {
    if (SfxSource* s = SourceOf(index)) {
        sfx_slot_set_distances(s->slot, static_cast<float>(nearDistance), static_cast<float>(farDistance));
        sfx_slot_set_position(s->slot, position);
    }
}

void sfx_source_set_water_mode(int32_t index, int32_t mode) {
    if (SfxSource* s = SourceOf(index)) {
        sfx_slot_set_water_mode(s->slot, mode);
    }
}

void sfx_source_set_option(int32_t index, int32_t restart) {
    if (SfxSource* s = SourceOf(index)) {
        s->restart = static_cast<uint8_t>(restart);
    }
}

// With 2, the first sfx_sources_expire leaves the source playing, the second starts its fade and a
// third frees it if it is still there.
void sfx_source_keep_alive(int32_t index, int32_t mapLoads) {
    if (SfxSource* s = SourceOf(index)) {
        s->life = static_cast<uint8_t>(mapLoads);
    }
}

void sfx_sources_update(void) {
    const float dt = frametime_delta();
    ForEachActive([dt](SfxSource& source) { Step(source, dt); });
}

void sfx_sources_expire(void) {
    ForEachActive([](SfxSource& source) {
        if (source.life == 0) {
            Free(source);
        } else if (--source.life == 0) {
            source.releasing = 1;
            source.elapsed = 0.0f;
        }
    });
}
