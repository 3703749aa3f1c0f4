#pragma once
/* The cue scripts as data: each script is a list of cues appended in order to an
 * actor's cue list when its animation starts. A script function is made from a list
 * by CutsceneScript<list>. Game thread. */
#include "core2/anim/animcue.h"
#include "core2/cutscenes/cutscenes.h"

#include <cstddef>
#include <cstdint>
#include <iterator>

namespace cutscene {

enum class CueKind : uint8_t {
    Sound,
    NodeSound,
    OptionSet,
    OptionClear,
    Shake,
    ShakeKick,
    ShakeDecay,
    ShakeRamp,
    Music,
    MusicStop,
    Tint,
    FadeOut,
    FadeIn,
    Call,
    CallMarker,
    CallMarkerFloat,
};

struct Cue {
    float phase;
    CueKind kind;
    // 0: every pass; n: the n-th pass only.
    uint8_t repeat;
    uint32_t word;
    int32_t n;
    float x;
    float y;
    AnimCueFn fn;
};

// The node every node sound of the scripts is heard at.
constexpr int32_t kSoundNode = 5;

// Sound id in bits 16-31, pitch byte (p / 128) in 8-15, volume byte (v x 128) in 0-7.
constexpr uint32_t SoundWord(int32_t id, int32_t pitch, int32_t volume) {
    return (static_cast<uint32_t>(id) << 16) | ((static_cast<uint32_t>(pitch) & 0xFF) << 8) |
           (static_cast<uint32_t>(volume) & 0xFF);
}
// Track in bits 16-31, volume + 1 in 0-15 (0: the track's default volume).
constexpr uint32_t MusicWord(int32_t track, int32_t volumePlusOne) {
    return (static_cast<uint32_t>(track) << 16) | (static_cast<uint32_t>(volumePlusOne) & 0xFFFF);
}
constexpr uint32_t TintWord(int32_t r, int32_t g, int32_t b) {
    return (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
           static_cast<uint32_t>(b & 0xFF);
}

template <int N>
void MusicCall(uint64_t, uint64_t, uint64_t) {
    cutscene_music_control(N);
}
template <int N>
void LoopCall(uint64_t, uint64_t, uint64_t) {
    cutscene_loop_sound(N);
}
template <int N>
void BurstCall(uint64_t marker, uint64_t, uint64_t) {
    cutscene_burst(N, reinterpret_cast<ActorMarker*>(static_cast<uintptr_t>(marker)));
}
void BlendCall(uint64_t marker, uint64_t seconds, uint64_t);

constexpr Cue Make(float phase, CueKind kind, int32_t repeat, uint32_t word = 0, int32_t n = 0, float x = 0.0f,
                   float y = 0.0f, AnimCueFn fn = nullptr) {
    return { phase, kind, static_cast<uint8_t>(repeat), word, n, x, y, fn };
}

// The cue kinds of the scripts (r: the repeat count).
constexpr Cue S(float ph, int32_t id, int32_t p, int32_t v, int32_t r = 0) {
    return Make(ph, CueKind::Sound, r, SoundWord(id, p, v));
}
constexpr Cue N(float ph, int32_t id, int32_t p, int32_t v, int32_t r = 0) {
    return Make(ph, CueKind::NodeSound, r, SoundWord(id, p, v), kSoundNode);
}
constexpr Cue O(float ph, int32_t entry, int32_t value, int32_t r = 0) {
    return Make(ph, CueKind::OptionSet, r, static_cast<uint32_t>(value), entry);
}
constexpr Cue Off(float ph, int32_t entry, int32_t r = 0) {
    return Make(ph, CueKind::OptionClear, r, 0, entry);
}
constexpr Cue K(float ph, int32_t axis, float amplitude, float decay, int32_t r = 0) {
    return Make(ph, CueKind::Shake, r, 0, axis, amplitude, decay);
}
constexpr Cue Kc(float ph, int32_t axis, float amplitude, int32_t r = 0) {
    return Make(ph, CueKind::ShakeKick, r, 0, axis, amplitude);
}
constexpr Cue Kd(float ph, int32_t axis, float decay, int32_t r = 0) {
    return Make(ph, CueKind::ShakeDecay, r, 0, axis, decay);
}
constexpr Cue Kr(float ph, int32_t axis, float delta, float seconds, int32_t r = 0) {
    return Make(ph, CueKind::ShakeRamp, r, 0, axis, delta, seconds);
}
constexpr Cue M(float ph, int32_t track, int32_t r = 0) {
    return Make(ph, CueKind::Music, r, MusicWord(track, 0));
}
constexpr Cue MStop(float ph, int32_t track, int32_t r = 0) {
    return Make(ph, CueKind::MusicStop, r, 0, track);
}
constexpr Cue T(float ph, int32_t red, int32_t green, int32_t blue, float seconds, int32_t r = 0) {
    return Make(ph, CueKind::Tint, r, TintWord(red, green, blue), 0, seconds);
}
constexpr Cue FOut(float ph, float seconds, int32_t r = 0) {
    return Make(ph, CueKind::FadeOut, r, 0, 0, seconds);
}
constexpr Cue FIn(float ph, float seconds, int32_t r = 0) {
    return Make(ph, CueKind::FadeIn, r, 0, 0, seconds);
}
template <int Label>
constexpr Cue U(float ph, int32_t r = 0) {
    return Make(ph, CueKind::Call, r, 0, 0, 0.0f, 0.0f, MusicCall<Label>);
}
template <int Label>
constexpr Cue L(float ph, int32_t r = 0) {
    return Make(ph, CueKind::Call, r, 0, 0, 0.0f, 0.0f, LoopCall<Label>);
}
template <int Label>
constexpr Cue P(float ph, int32_t r = 0) {
    return Make(ph, CueKind::CallMarker, r, 0, 0, 0.0f, 0.0f, BurstCall<Label>);
}
constexpr Cue B(float ph, float seconds, int32_t r = 0) {
    return Make(ph, CueKind::CallMarkerFloat, r, 0, 0, seconds, 0.0f, BlendCall);
}

// Appends the cues in order; the marker goes into the cues that need it.
void cues_append(AnimCueList* list, ActorMarker* marker, const Cue* cues, size_t count);

template <const auto& Cues>
void CutsceneScript(AnimCueList* list, ActorMarker* marker) {
    cues_append(list, marker, Cues, std::size(Cues));
}

} // namespace cutscene
