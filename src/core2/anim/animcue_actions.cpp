// The cue actions: map tint, camera shake, sounds, music, model selectors and fades,
// and their typed adders.
#include "core1/music.h"
#include "core1/sfxplayer.h"
#include "core1/viewport.h"
#include "core2/actor/actor_array.h"
#include "core2/anim/animcue.h"
#include "core2/gc/fileselect.h"
#include "core2/map/gsworld.h"
#include "core2/map/mapmodel.h"
#include "core2/model/modelrender.h"
#include "core2/nc/camera.h"

namespace {

constexpr int32_t kFileSelectMap = 145;
constexpr int32_t kOptionEntries = 16;
// Option byte meaning that no value is set, so a selector cannot be given 255 as a value of its
// own.
constexpr uint8_t kOptionUnset = 255;

// The cue stores only the address and does not own what it points to, so the marker has to outlive
// the cue.
uint64_t pointer_arg(const void* pointer) {
    return reinterpret_cast<uintptr_t>(pointer);
}

ActorMarker* marker_arg(uint64_t word) {
    return reinterpret_cast<ActorMarker*>(static_cast<uintptr_t>(word));
}

int32_t int_arg(uint64_t word) {
    // Keeps the low 32 bits, so a negative int that the adders widened to 64 bits comes back
    // unchanged: -1 is stored as all ones and read as -1.
    return static_cast<int32_t>(word);
}

// The sounds the file-select map keeps quiet while its screen is in a state.
bool sfx_muted(int32_t id) {
    if (map_current_id() != kFileSelectMap) {
        return false;
    }
    const int32_t state = fileselect_state_get();
    // Sounds 33 and 1005 are silent in state 1 only, while 242 is silent in every state but 0. In
    // state 2, for example, 33 plays and 242 does not.
    return ((id == 33 || id == 1005) && state == 1) || (id == 242 && state != 0);
}

void play_sound_word(uint32_t word) {
    // The word 0x00218040 holds id 33, pitch 0x80 / 128 = 1.0 and volume 0x40 x 128 = 8192. The
    // largest volume a word can carry is 255 x 128 = 32640.
    const int32_t id = static_cast<int32_t>(word >> 16);
    if (!sfx_muted(id)) {
        sfx_play_id_pitch_volume(id, static_cast<float>((word >> 8) & 0xFF) / 128.0f,
                                 static_cast<int32_t>(word & 0xFF) * 128);
    }
}

// The actor's draw-option entry n (1-based); null when it has none.
uint8_t* option_entry(uint64_t marker, uint64_t entry) {
    ActorRecord* actor = marker_get_actor(marker_arg(marker));
    const int32_t n = int_arg(entry);
    // Entries run from 1 to 16 and map to bytes 0 to 15, so the option block needs at least 16
    // bytes. Entry 0 is refused here and would otherwise reach the byte before the block.
    if (actor == nullptr || actor->cueOptions == nullptr || n < 1 || n > kOptionEntries) {
        return nullptr;
    }
    return &actor->cueOptions[n - 1];
}

} // namespace

void anim_cue_fn_tint(uint64_t rgb, uint64_t seconds, uint64_t) {
    // 0xFF8000 splits into red 255, green 128 and blue 0. The seconds arrive as a float bit
    // pattern and have to be decoded, not cast.
    map_tint_fade(int_arg((rgb >> 16) & 0xFF), int_arg((rgb >> 8) & 0xFF), int_arg(rgb & 0xFF),
                  anim_cue_arg_float(seconds));
}

void anim_cue_fn_shake_ramp(uint64_t axis, uint64_t delta, uint64_t seconds) {
    camera_shake_ramp(int_arg(axis), anim_cue_arg_float(delta), anim_cue_arg_float(seconds));
}

void anim_cue_fn_shake_start(uint64_t axis, uint64_t amplitude, uint64_t decay) {
    camera_shake_start(int_arg(axis), anim_cue_arg_float(amplitude), anim_cue_arg_float(decay));
}

void anim_cue_fn_shake_kick(uint64_t axis, uint64_t amplitude, uint64_t) {
    camera_shake_set_amplitude(int_arg(axis), anim_cue_arg_float(amplitude));
    camera_shake_set_decay(int_arg(axis), 1.0f);
    // Triggered last, once the amplitude and decay for this axis are in place.
    camera_shake_trigger(int_arg(axis));
}

void anim_cue_fn_shake_decay(uint64_t axis, uint64_t decay, uint64_t) {
    camera_shake_set_decay(int_arg(axis), anim_cue_arg_float(decay));
}

void anim_cue_fn_sfx(uint64_t sound, uint64_t, uint64_t) {
    play_sound_word(static_cast<uint32_t>(sound));
}

void anim_cue_fn_music(uint64_t word, uint64_t, uint64_t) {
    // The stored volume is one higher than the real one, which lets the unsigned field express -1:
    // 0x00050000 plays track 5 with volume -1, and 0x00050001 plays it with volume 0.
    music_track_play(int_arg((word >> 16) & 0xFFFF), int_arg(word & 0xFFFF) - 1);
}

void anim_cue_fn_music_stop(uint64_t track, uint64_t, uint64_t) {
    music_track_stop(int_arg(track));
}

void anim_cue_sfx_at_node(uint64_t marker, uint64_t node, uint64_t sound) {
    ActorMarker* m = marker_arg(marker);
    // The actor is looked up when the cue fires, not when it is added; with no actor the cue does
    // nothing.
    ActorRecord* actor = marker_get_actor(m);
    if (actor == nullptr) {
        return;
    }
    Vec3f at = actor->position;
    Vec3f nodeAt;
    // The shared table is a marker value, not a table of this actor, so it must not be searched
    // for the node.
    const bool ownTable = m->nodeTable != nullptr && m->nodeTable != MARKER_SHARED_NODE_TABLE;
    // nodeAt has no value until the lookup succeeds, so the lookup has to stand before the tests
    // of its coordinates. A node at exactly 0, 0, 0 counts as having no position, and the sound
    // then uses the actor's.
    if (ownTable && model_node_position_get(static_cast<const ModelNodeTable*>(m->nodeTable), int_arg(node), &nodeAt) &&
        (nodeAt.x != 0.0f || nodeAt.y != 0.0f || nodeAt.z != 0.0f)) {
        at = nodeAt;
    }
    // The test uses the position chosen above, so a node in view is heard even when the actor's
    // own position is not. A cue out of view is dropped, not delayed, and its repeat has already
    // been counted.
    if (viewport_xyz_in_frustum(at.x, at.y, at.z)) {
        play_sound_word(static_cast<uint32_t>(sound));
    }
}

void anim_cue_selector_clear(uint64_t marker, uint64_t entry, uint64_t) {
    if (uint8_t* option = option_entry(marker, entry)) {
        *option = kOptionUnset;
    }
}

void anim_cue_selector_set(uint64_t marker, uint64_t entry, uint64_t value) {
    // Only the low byte of the value is stored: 256 becomes 0, and 255 has the same effect as
    // clearing the entry.
    if (uint8_t* option = option_entry(marker, entry)) {
        *option = static_cast<uint8_t>(value);
    }
}

void anim_cue_fade(uint64_t marker, uint64_t seconds, uint64_t kind) {
    ActorRecord* actor = marker_get_actor(marker_arg(marker));
    if (actor == nullptr) {
        return;
    }
    // Only the mode bits are replaced; the rest of the word is kept. Masking the kind before the
    // shift stops a large value from spilling into the neighbouring bits.
    actor->fadeWord = (actor->fadeWord & ~(ACTOR_FADE_MODE_MASK << ACTOR_FADE_MODE_SHIFT)) |
                      ((static_cast<uint32_t>(kind) & ACTOR_FADE_MODE_MASK) << ACTOR_FADE_MODE_SHIFT);
    actor->fadeDuration = anim_cue_arg_float(seconds);
    // Every fade counts from zero, also when it replaces one that is still running.
    actor->fadeElapsed = 0.0f;
}

AnimCue* anim_cue_add_tint(AnimCueList* list, float phase, uint32_t rgb, float seconds) {
    // The words have to follow the callback's parameter order, and floats must pass through
    // anim_cue_float_arg, because the callback reads their bits back; a plain conversion would
    // compile but give wrong values.
    return anim_cue_add2(list, phase, anim_cue_fn_tint, rgb, anim_cue_float_arg(seconds));
}
AnimCue* anim_cue_add_shake_ramp(AnimCueList* list, float phase, int32_t axis, float delta, float seconds) {
    return anim_cue_add3(list, phase, anim_cue_fn_shake_ramp, static_cast<uint64_t>(axis), anim_cue_float_arg(delta),
                         anim_cue_float_arg(seconds));
}
AnimCue* anim_cue_add_shake_start(AnimCueList* list, float phase, int32_t axis, float amplitude, float decay) {
    return anim_cue_add3(list, phase, anim_cue_fn_shake_start, static_cast<uint64_t>(axis),
                         anim_cue_float_arg(amplitude), anim_cue_float_arg(decay));
}
AnimCue* anim_cue_add_shake_kick(AnimCueList* list, float phase, int32_t axis, float amplitude) {
    // Two words are enough because the callback sets the decay to 1 itself.
    return anim_cue_add2(list, phase, anim_cue_fn_shake_kick, static_cast<uint64_t>(axis),
                         anim_cue_float_arg(amplitude));
}
AnimCue* anim_cue_add_shake_decay(AnimCueList* list, float phase, int32_t axis, float decay) {
    return anim_cue_add2(list, phase, anim_cue_fn_shake_decay, static_cast<uint64_t>(axis), anim_cue_float_arg(decay));
}
AnimCue* anim_cue_add_sfx(AnimCueList* list, float phase, uint32_t sound) {
    return anim_cue_add1(list, phase, anim_cue_fn_sfx, sound);
}
AnimCue* anim_cue_add_music(AnimCueList* list, float phase, uint32_t trackAndVolume) {
    // The caller packs the volume plus one: track 5 at volume 20000 is (5 << 16) | 20001.
    return anim_cue_add1(list, phase, anim_cue_fn_music, trackAndVolume);
}
AnimCue* anim_cue_add_music_stop(AnimCueList* list, float phase, int32_t track) {
    return anim_cue_add1(list, phase, anim_cue_fn_music_stop, static_cast<uint64_t>(track));
}
AnimCue* anim_cue_add_selector_clear(AnimCueList* list, float phase, ActorMarker* marker, int32_t entry) {
    return anim_cue_add2(list, phase, anim_cue_selector_clear, pointer_arg(marker), static_cast<uint64_t>(entry));
}
AnimCue* anim_cue_add_selector_set(AnimCueList* list, float phase, ActorMarker* marker, int32_t entry, int32_t value) {
    // The entry counts from 1; one outside 1 to 16 is still added here and is ignored only when
    // the cue fires.
    return anim_cue_add3(list, phase, anim_cue_selector_set, pointer_arg(marker), static_cast<uint64_t>(entry),
                         static_cast<uint64_t>(value));
}
AnimCue* anim_cue_add_fade_in(AnimCueList* list, float phase, ActorMarker* marker, float seconds) {
    // Both fade adders use the same callback and differ only in the third word, the kind.
    return anim_cue_add3(list, phase, anim_cue_fade, pointer_arg(marker), anim_cue_float_arg(seconds), ACTOR_FADE_IN);
}
AnimCue* anim_cue_add_fade_out(AnimCueList* list, float phase, ActorMarker* marker, float seconds) {
    return anim_cue_add3(list, phase, anim_cue_fade, pointer_arg(marker), anim_cue_float_arg(seconds), ACTOR_FADE_OUT);
}
AnimCue* anim_cue_add_sfx_at_node(AnimCueList* list, float phase, ActorMarker* marker, int32_t node, uint32_t sound) {
    // Neither the node nor the view is checked here; both are judged when the cue fires, so the
    // sound follows where the node is at that moment.
    return anim_cue_add3(list, phase, anim_cue_sfx_at_node, pointer_arg(marker), static_cast<uint64_t>(node), sound);
}
