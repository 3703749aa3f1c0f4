#pragma once
/* The player's animation layer: the player's one animation controller with a small
 * vocabulary for the movement states (play once or looped, with or without blending,
 * from a phase; stop a one-shot early at a phase; ask whether a phase was crossed),
 * the pass duration driven by the player's horizontal (mode 2) or vertical (mode 3)
 * speed, the port events that announce each start, and the pose hook with the
 * global-flag body effects. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct AnimController AnimController;
typedef struct BonePose BonePose;
typedef void (*PlayerPoseHook)(BonePose* pose, void* argument);

enum PlayerAnimDurationMode {
    PLAYER_ANIM_DURATION_FIXED = 1,
    PLAYER_ANIM_DURATION_HORIZONTAL = 2,
    PLAYER_ANIM_DURATION_VERTICAL = 3,
};

void player_anim_init(void);
void player_anim_free(void);
void player_anim_relocate(void);
void player_anim_update(void);
/* Samples the pose at the player's position (before the model draws). */
void player_anim_pose_refresh(void);

void player_anim_play_loop(int32_t id, float duration);
void player_anim_play_loop_noblend(int32_t id, float duration);
void player_anim_play_loop_from(int32_t id, float duration, float phase);
void player_anim_play_once(int32_t id, float duration);
void player_anim_play_once_noblend(int32_t id, float duration);
void player_anim_play_once_from(int32_t id, float duration, float phase);

/* Plays once up to end, without a restart. */
void player_anim_subrange_set(float end);
void player_anim_subrange_duration_set(float end, float duration);

AnimController* player_anim_controller_get(void);
AnimController* player_anim_controller_get_fwd(void);
float player_anim_phase_get(void);
bool player_anim_is(int32_t id);
bool player_anim_crossed(float phase);
bool player_anim_stopped(void);

void player_anim_duration_mode_set(int32_t mode);
int32_t player_anim_duration_mode_get(void);
/* Min speed, max speed, duration at min, duration at max; clears the scale flag. */
void player_anim_speed_map_set(float minSpeed, float maxSpeed, float minDuration, float maxDuration);
void player_anim_speed_map_get(float out[4]);
/* Scales both mapped durations of mode 2 from now on. */
void player_anim_duration_scale_set(float scale);
float player_anim_duration_scale_get(void);
bool player_anim_duration_scale_flag_get(void);
/* The clamp of the mapped duration. */
void player_anim_speed_range_set(float lowest, float highest);
void player_anim_speed_range_get(float* lowest, float* highest);

/* Called after the layer's own pose hook with the same arguments; null for none. */
void player_anim_pose_hook_set(PlayerPoseHook hook);
PlayerPoseHook player_anim_pose_hook_get(void);
/* The body effects of bits (see the table of global flags 151 to 157). */
void player_pose_wiggle(BonePose* pose, int32_t bits);
/* The effect value in force: 0 while global flag 120 is clear. */
int32_t player_flag_variant_get(void);
/* Three values pulsing over two seconds, a third of a period apart, between offset and
 * offset + amplitude. */
void player_anim_wave3(float out[3], float time, float offset, float amplitude);

#ifdef __cplusplus
}
#endif
