// The effects the cutscene cues call besides their own kinds: the music controls, the
// blend-time setter and the looping sound sources. None keeps state between calls.
#include "core2/cutscenes/cutscenes.h"

#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core2/actor/actor_record.h"
#include "core2/anim/animctrl.h"

#include <iterator>

namespace {

// Carries out three kinds of cue request. Music controls are a fixed switch over music player
// calls, the blend time goes to the animator of the marker's actor, and a looping sound turns one
// row of a constant table into a configured sound source. The pitch value of a row says whether
// cutscene_loop_sound sets the pitch range, the ramp, both or neither. An unknown number, a
// missing animator or a source number of 0 leaves things as they were.
enum class Pitch : uint8_t {
    AsCreated,
    Range,
    Ramp,
    RangeThenRamp,
};

// One row of the sound table. range is read only for Range and RangeThenRamp, ramp only for Ramp
// and RangeThenRamp; rows leave the one they don't use empty.
struct LoopSound {
    int32_t sound;
    // -1: the option is left as created.
    int32_t option;
    float envelope[3];
    int32_t volumes[3];
    Pitch pitch;
    float range[3];
    float ramp[4];
};

// Negative, so that 0 stays free as an option value.
constexpr int32_t kNoOption = -1;

// Sources 1 to 13.
constexpr LoopSound kLoopSounds[] = {
    { 401, kNoOption, { 0.3f, 4.0f, 0.5f }, { 15000, 15000, 0 }, Pitch::RangeThenRamp, { 1.0f, 1.1f, 0.04f },
      { 1.0f, 4.0f, 1.1f, 0.6f } },
    { 147, kNoOption, { 0.3f, 2.3f, 0.7f }, { 20000, 20000, 0 }, Pitch::AsCreated, {}, {} },
    { 308, kNoOption, { 0.05f, 4.0f, 0.95f }, { 15000, 15000, 0 }, Pitch::Range, { 1.2f, 1.2f, 0.0f }, {} },
    { 308, kNoOption, { 0.1f, 3.5f, 0.95f }, { 8000, 8000, 0 }, Pitch::Range, { 1.1f, 1.2f, 0.01f }, {} },
    { 176, kNoOption, { 0.05f, 0.8f, 0.95f }, { 20000, 20000, 0 }, Pitch::Range, { 1.0f, 1.0f, 0.0f }, {} },
    { 321, kNoOption, { 0.25f, 20.8f, 0.95f }, { 28000, 28000, 0 }, Pitch::Ramp, {}, { 0.0f, 5.0f, 0.2f, 0.5f } },
    { 321, kNoOption, { 0.25f, 14.0f, 0.85f }, { 20000, 20000, 0 }, Pitch::Ramp, {}, { 0.0f, 14.0f, 0.2f, 0.2f } },
    { 321, 1, { 0.25f, 5.5f, 0.8f }, { 15000, 15000, 0 }, Pitch::Ramp, {}, { 0.0f, 4.0f, 0.2f, 0.6f } },
    { 378, 1, { 0.25f, 5.5f, 0.8f }, { 18000, 18000, 0 }, Pitch::Ramp, {}, { 0.0f, 5.5f, 0.5f, 1.4f } },
    { 1050, kNoOption, { 0.25f, 4.0f, 0.5f }, { 15000, 15000, 0 }, Pitch::Ramp, {}, { 0.0f, 14.0f, 1.0f, 0.1f } },
    { 1050, kNoOption, { 0.25f, 2.0f, 0.5f }, { 15000, 15000, 0 }, Pitch::Ramp, {}, { 0.0f, 3.0f, 1.0f, 0.1f } },
    { 401, kNoOption, { 0.3f, 5.0f, 1.5f }, { 12000, 12000, 0 }, Pitch::Range, { 1.0f, 1.1f, 0.04f }, {} },
    { 401, kNoOption, { 0.3f, 4.0f, 0.5f }, { 15000, 15000, 0 }, Pitch::Range, { 0.6f, 0.7f, 0.04f }, {} },
};

constexpr int32_t kDuckStep = 150;
constexpr int32_t kFadeOutStep = 300;
// Shared by controls 4 and 5, so track 50 comes up and goes down with the same step.
constexpr int32_t kTrackFadeStep = 2000;
constexpr int32_t kSwellVolume = 25000;

} // namespace

// Handles controls 1 to 5 and ignores other numbers. Controls 4 and 5 form a pair on track 50: the
// first fades it to 25000, the second to 0.
void cutscene_music_control(int32_t n) {
    switch (n) {
        case 1: music_main_stop(); break;
        case 2: music_duck_all(0, kDuckStep); break;
        case 3: music_track_fade_to(67, 0, kFadeOutStep); break;
        case 4: music_track_fade_to(50, kSwellVolume, kTrackFadeStep); break;
        case 5: music_track_fade_to(50, 0, kTrackFadeStep); break;
        default: break;
    }
}

// Goes from the marker to its actor and on to the animator. If either is missing the request is
// dropped, so a cue may name an actor that has no animator.
void cutscene_blend_time_set(ActorMarker* marker, float seconds) {
    ActorRecord* actor = marker_get_actor(marker);
    if (actor != nullptr && actor->animator != nullptr) {
        anim_controller_blend_time_set(actor->animator, seconds);
    }
}

// Sets up looping source n, counted from 1. The source's number is neither returned nor stored, so
// a caller has no handle to change or stop it later.
void cutscene_loop_sound(int32_t n) {
    if (n < 1 || n > static_cast<int32_t>(std::size(kLoopSounds))) {
        return;
    }
    const LoopSound& loop = kLoopSounds[n - 1];
    const int32_t source = sfx_source_new(loop.sound);
    // 0 means that no source was obtained, so there is nothing to configure.
    if (source == 0) {
        return;
    }
    if (loop.option != kNoOption) {
        sfx_source_set_option(source, loop.option);
    }
    sfx_source_set_envelope(source, loop.envelope[0], loop.envelope[1], loop.envelope[2]);
    sfx_source_set_volumes(source, loop.volumes[0], loop.volumes[1], loop.volumes[2]);
    // RangeThenRamp passes this test and the next one. Source 1 therefore gets the range 1.0, 1.1,
    // 0.04 first and the ramp 1.0, 4.0, 1.1, 0.6 after it.
    if (loop.pitch == Pitch::Range || loop.pitch == Pitch::RangeThenRamp) {
        sfx_source_set_pitch_range(source, loop.range[0], loop.range[1], loop.range[2]);
    }
    if (loop.pitch == Pitch::Ramp || loop.pitch == Pitch::RangeThenRamp) {
        sfx_source_set_pitch_ramp(source, loop.ramp[0], loop.ramp[1], loop.ramp[2], loop.ramp[3]);
    }
}
