// Appending a script's cues through the cue adders.
#include "core2/cutscenes/cutscene_script.h"

namespace cutscene {

namespace {

// Turns constant cue records into calls on an animation cue list: cues_append walks the array in
// order, and Append picks the adder by kind and hands it the fields which that kind uses. The
// fields word, n, x and y change meaning with the kind, so a builder in the header and its case in
// Append must agree. Marker pointers and floats cross the callback interface as 64-bit words,
// packed when the cue is added and unpacked again in the callback.
uint64_t MarkerWord(const ActorMarker* marker) {
    return reinterpret_cast<uintptr_t>(marker);
}

// The switch has no default, so a kind without a case here would add nothing and give no error.
void Append(AnimCueList* list, ActorMarker* marker, const Cue& cue) {
    const float at = cue.phase;
    switch (cue.kind) {
        case CueKind::Sound: anim_cue_add_sfx(list, at, cue.word); break;
        case CueKind::NodeSound: anim_cue_add_sfx_at_node(list, at, marker, cue.n, cue.word); break;
        case CueKind::OptionSet:
            anim_cue_add_selector_set(list, at, marker, cue.n, static_cast<int32_t>(cue.word));
            break;
        case CueKind::OptionClear: anim_cue_add_selector_clear(list, at, marker, cue.n); break;
        case CueKind::Shake: anim_cue_add_shake_start(list, at, cue.n, cue.x, cue.y); break;
        case CueKind::ShakeKick: anim_cue_add_shake_kick(list, at, cue.n, cue.x); break;
        case CueKind::ShakeDecay: anim_cue_add_shake_decay(list, at, cue.n, cue.x); break;
        case CueKind::ShakeRamp: anim_cue_add_shake_ramp(list, at, cue.n, cue.x, cue.y); break;
        case CueKind::Music: anim_cue_add_music(list, at, cue.word); break;
        case CueKind::MusicStop: anim_cue_add_music_stop(list, at, cue.n); break;
        case CueKind::Tint: anim_cue_add_tint(list, at, cue.word, cue.x); break;
        case CueKind::FadeOut: anim_cue_add_fade_out(list, at, marker, cue.x); break;
        case CueKind::FadeIn: anim_cue_add_fade_in(list, at, marker, cue.x); break;
        case CueKind::Call: anim_cue_add0(list, at, cue.fn); break;
        case CueKind::CallMarker: anim_cue_add1(list, at, cue.fn, MarkerWord(marker)); break;
        case CueKind::CallMarkerFloat:
            anim_cue_add2(list, at, cue.fn, MarkerWord(marker), anim_cue_float_arg(cue.x));
            break;
    }
}

} // namespace

void BlendCall(uint64_t marker, uint64_t seconds, uint64_t) {
    cutscene_blend_time_set(reinterpret_cast<ActorMarker*>(static_cast<uintptr_t>(marker)),
                            anim_cue_arg_float(seconds));
}

void cues_append(AnimCueList* list, ActorMarker* marker, const Cue* cues, size_t count) {
    for (size_t i = 0; i < count; i++) {
        // The repeat is set before the cue is added. A cue with repeat 0 makes no such call, so it
        // counts on an earlier cue's setting not carrying over.
        if (cues[i].repeat != 0) {
            anim_cue_repeat_set(list, cues[i].repeat);
        }
        Append(list, marker, cues[i]);
    }
}

} // namespace cutscene
