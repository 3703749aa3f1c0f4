#pragma once
/* Animation cues: actions (sounds, music, camera shakes, map tints, fades, model
 * variants) tied to phases of an AnimController and fired on the frame its phase
 * passes them. Actors of the cutscene kinds rebuild their cue list from a per-kind
 * table whenever their animation changes. Game thread. */
#include "core2/anim/animctrl.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorMarker ActorMarker;
typedef struct ActorRecord ActorRecord;
typedef struct VarArray VarArray;

/* Every cue callback takes the three argument words (integers, pointers or float
 * bit patterns); words beyond the cue's argument count are 0, and a cue of count 4
 * passes the address of its argument words as the first. */
typedef void (*AnimCueFn)(uint64_t a, uint64_t b, uint64_t c);

/* Argument count of a cue that passes a pointer to its words. */
#define ANIM_CUE_ARGS_BY_POINTER 4
#define ANIM_CUE_REPEAT_EXHAUSTED 255

typedef struct AnimCue {
    float phase;
    uint8_t argCount;
    /* 0: every crossing; n: the n-th crossing only, then 255. */
    uint8_t repeat;
    uint64_t args[3];
    AnimCueFn callback;
} AnimCue;

/* A cell holding the growable array of cues. */
struct AnimCueList {
    VarArray* cues;
};
typedef struct AnimCueList AnimCueList;

AnimCueList* anim_cue_list_new(void);
void anim_cue_list_clear(AnimCueList* list);
void anim_cue_table_free(AnimCueList* list);
int32_t anim_cue_count(const AnimCueList* list);
/* The repeat value the next added cue takes (then 0 again). */
void anim_cue_repeat_set(AnimCueList* list, int32_t n);
/* Append a cue; null when no memory is left. */
AnimCue* anim_cue_add0(AnimCueList* list, float phase, AnimCueFn fn);
AnimCue* anim_cue_add1(AnimCueList* list, float phase, AnimCueFn fn, uint64_t a);
AnimCue* anim_cue_add2(AnimCueList* list, float phase, AnimCueFn fn, uint64_t a, uint64_t b);
AnimCue* anim_cue_add3(AnimCueList* list, float phase, AnimCueFn fn, uint64_t a, uint64_t b, uint64_t c);
/* Fires the cues that the controller's phase passed in this frame's step. */
void anim_cue_list_run(AnimCueList* list, const AnimController* ctl);

/* Typed adders, each for the callback below of the same name. */
AnimCue* anim_cue_add_tint(AnimCueList* list, float phase, uint32_t rgb, float seconds);
AnimCue* anim_cue_add_shake_ramp(AnimCueList* list, float phase, int32_t axis, float delta, float seconds);
AnimCue* anim_cue_add_shake_start(AnimCueList* list, float phase, int32_t axis, float amplitude, float decay);
AnimCue* anim_cue_add_shake_kick(AnimCueList* list, float phase, int32_t axis, float amplitude);
AnimCue* anim_cue_add_shake_decay(AnimCueList* list, float phase, int32_t axis, float decay);
AnimCue* anim_cue_add_sfx(AnimCueList* list, float phase, uint32_t sound);
AnimCue* anim_cue_add_music(AnimCueList* list, float phase, uint32_t trackAndVolume);
AnimCue* anim_cue_add_music_stop(AnimCueList* list, float phase, int32_t track);
AnimCue* anim_cue_add_selector_clear(AnimCueList* list, float phase, ActorMarker* marker, int32_t entry);
AnimCue* anim_cue_add_selector_set(AnimCueList* list, float phase, ActorMarker* marker, int32_t entry, int32_t value);
AnimCue* anim_cue_add_fade_in(AnimCueList* list, float phase, ActorMarker* marker, float seconds);
AnimCue* anim_cue_add_fade_out(AnimCueList* list, float phase, ActorMarker* marker, float seconds);
AnimCue* anim_cue_add_sfx_at_node(AnimCueList* list, float phase, ActorMarker* marker, int32_t node, uint32_t sound);

/* The callbacks. Map tint: r bits 16-23, g 8-15, b 0-7, over seconds (0: at once). */
void anim_cue_fn_tint(uint64_t rgb, uint64_t seconds, uint64_t);
/* Camera-shake axis ramp from its amplitude to amplitude + delta over seconds. */
void anim_cue_fn_shake_ramp(uint64_t axis, uint64_t delta, uint64_t seconds);
void anim_cue_fn_shake_start(uint64_t axis, uint64_t amplitude, uint64_t decay);
/* Amplitude set, decay 1, triggered. */
void anim_cue_fn_shake_kick(uint64_t axis, uint64_t amplitude, uint64_t);
void anim_cue_fn_shake_decay(uint64_t axis, uint64_t decay, uint64_t);
/* Sound word: id bits 16-31, pitch bits 8-15 / 128, volume bits 0-7 x 128. */
void anim_cue_fn_sfx(uint64_t sound, uint64_t, uint64_t);
/* Track bits 16-31, volume bits 0-15 minus 1. */
void anim_cue_fn_music(uint64_t trackAndVolume, uint64_t, uint64_t);
void anim_cue_fn_music_stop(uint64_t track, uint64_t, uint64_t);
/* The sound at node n of the actor's node table (else the actor's position), when in
 * view. */
void anim_cue_sfx_at_node(uint64_t marker, uint64_t node, uint64_t sound);
void anim_cue_selector_clear(uint64_t marker, uint64_t entry, uint64_t);
void anim_cue_selector_set(uint64_t marker, uint64_t entry, uint64_t value);
/* Actor fade: kind 1 in, 2 out, over seconds. */
void anim_cue_fade(uint64_t marker, uint64_t seconds, uint64_t kind);

/* Float arguments travel as their bit patterns. */
uint64_t anim_cue_float_arg(float value);
float anim_cue_arg_float(uint64_t word);

/* The actor cue table: per actor id, the cue-building scripts by animation id, ended
 * by a script whose build is null. */
typedef void (*AnimCueBuildFn)(AnimCueList* list, ActorMarker* marker);
typedef struct AnimCueScript {
    int32_t animId;
    AnimCueBuildFn build;
} AnimCueScript;
struct ActorCueEntry {
    int32_t actorId;
    const AnimCueScript* scripts;
};
/* Replaces the script list of an actor id of the cutscene cue table and answers the
 * list it had; null (nothing changed) for an id the table does not hold or a null
 * list. */
const AnimCueScript* actor_cue_scripts_set(int32_t actorId, const AnimCueScript* scripts);

void actor_cue_list_setup(ActorRecord* actor);
void actor_cue_list_refresh(ActorRecord* actor);
/* Applies the set draw options as model selectors before the actor's model draws. */
void actor_cue_list_run(ActorRecord* actor);
void actor_cue_list_free(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
