#pragma once
/* Operations of the player's parts that the player module creates, runs each frame
 * and frees, for the parts not declared elsewhere: the hit queue, the respawn point,
 * appearance and model, the marker, sounds and breath bubbles, camera choice, the
 * appendage values and value sequence, and the eyelids. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The hit queue: emptied at set-up; once per update its first hit becomes an
 * interrupt. */
void motioncurve_queue_reset(void);
void motioncurve_queue_run(void);
/* The interrupt handler most movement states share. */
void motioncurve_player_interrupt(void);

/* The idle state of the current transformation. */
int32_t movestate_idle_for_transform(void);

/* The respawn point: the current map and its entrance. */
void player_respawn_point_set(void);

/* Appearance: values cleared ("OnPlayerAnimReset"); the delayed change's step. */
void player_appearance_reset(void);
void player_appearance_step(void);
/* The player model: state reset, pivot update, draw and release. */
void player_model_init(void);
void player_model_pivot_update(void);
void player_draw_model(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void player_model_free(void);
/* The appearance values the forms set: the companion's upper body and feet. */
void player_ripsy_upper_set(uint8_t value);
void player_ripsy_feet_set(uint8_t value);

/* The player's marker: made at set-up, touch sweeps each update, freed at shutdown. */
void player_marker_init(void);
void player_marker_update(void);
void player_marker_free(void);
/* The marker takes part in collisions again. */
void player_collidable_set(void);

/* Sounds: the slots and the breath bubbles. */
void player_sound_slots_open(void);
void player_sound_slots_close(void);
void player_bubble_mode_reset(void);
void player_bubbles_update(void);

/* Camera choice. */
void player_camera_init(void);
void player_camera_update(void);

/* Appendage values and the value sequence. */
void player_appearance_channels_reset(void);
void player_appearance_channels_update(void);
void player_sequence_clear(void);
void player_sequence_update(void);
/* Both eyelids open. */
void player_eyes_open(void);

#ifdef __cplusplus
}
#endif
