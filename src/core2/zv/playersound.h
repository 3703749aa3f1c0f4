#pragma once
/* The player's sounds: five slots of the sound-effect player (step, breath, voice,
 * effort, tick) with the lists and countdown ticks the movement states play on them,
 * the air bubbles under water, the bee form's buzzing loop, the map's loop sound, the
 * five music modes and the location-music forwards. (The calls other subsystems
 * already make are in core2/zv/player.h.) Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

void player_sound_slots_open(void);
void player_sound_slots_close(void);
/* The voice list (84, 85, 86) in turn at a random pitch. */
void player_voice_play(void);
/* The movement list in turn at pitch. */
void player_step_sound_play(float pitch);
/* The breathing sound, its pitch a bounded random walk in 0.9 .. 1.5. */
void player_breath_play(void);
float player_breath_pitch_get(void);
void player_sound_slot_a_play(int32_t sound, float pitch, int32_t volume);
/* Restarts the map's loop sound (player_loop_sound_play): a dropped egg landing. */
void player_sound_source_play(void);
void player_sfx68_play(void);
void player_voice_stop(void);
void player_effort_stop(void);
/* The death state's thuds, by the floor. */
void player_thud_a_play(void);
void player_thud_b_play(void);
/* Ticks of a countdown going from previous (last frame) to current seconds. */
void player_countdown_tick(float previous, float current);

/* Bubble modes 1 to 4. */
void player_bubble_mode_reset(void);
void player_bubble_mode_set(int32_t mode);
void player_bubbles_update(void);

/* The bee form's buzz. */
void buzz_open(void);
void buzz_close(void);
void buzz_pitch_set(float pitch);
void buzz_update(void);

/* The map's loop sound, started by the lens flare. */
void player_loop_sound_open(void);
void player_loop_sound_close(void);
void player_loop_sound_play(void);

/* Music modes 0 to 5. */
int32_t player_music_mode_get(void);
/* Location music: map unload, map load, a world transition and the frame's update. */
void player_music_location_clear(void);
void player_music_location_reset(void);
void player_music_transition(int32_t kind, int32_t value);
void player_music_location_update(void);

#ifdef __cplusplus
}
#endif
