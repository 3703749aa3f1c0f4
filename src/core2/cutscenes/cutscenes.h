#pragma once
/* The cutscene world (level 13, code unit 12): the cue table that gives the cutscene
 * actors their cues by animation, the effects those cues call (music controls, a
 * blend-time setter, looping sound sources and particle bursts), and the camera
 * triggers that fly the camera along a path. The trigger kinds 102 and 108 are filed
 * on every map by the level set-up; the world's own 78 kinds by
 * overlay12_register_actors (core2/level/world_actors.h). Game thread. */
#include "core2/actor/actor.h"
#include "core2/anim/animcue.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The cue table read by actor_cue_list_setup: one row per actor id with cues, in the
 * table's order. A row's script list ends with a null script. */
#define CUTSCENE_CUE_ROWS 32
extern ActorCueEntry cutscene_cue_table[CUTSCENE_CUE_ROWS];

/* The music controls 1 to 5: stop the main music, duck every track, fade track 67
 * out, swell track 50 in, fade track 50 out. Other numbers do nothing. */
void cutscene_music_control(int32_t n);
/* Sets the blend time of the marker's actor's animation controller. */
void cutscene_blend_time_set(ActorMarker* marker, float seconds);
/* Starts looping sound source n (1 to 13); the source ends by its envelope. */
void cutscene_loop_sound(int32_t n);
/* Particle burst n (1 to 21) at a node of the marker's own node table; a marker
 * without a table of its own emits nothing. */
void cutscene_burst(int32_t n, ActorMarker* marker);

/* The camera triggers: the always-update of kinds 102 and 108 (108 first interrupts
 * the player for the scene), and their update slot, which runs only when the trigger
 * is not on its path: it removes the trigger and hands the camera back. */
void cutscene_trigger_update(ActorRecord* actor);
void cutscene_trigger_update_interrupt(ActorRecord* actor);
void cutscene_trigger_remove(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
