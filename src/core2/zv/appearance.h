#pragma once
/* The player's appearance values: the companion's upper body, lower body, feet,
 * running shoes and wading boots, the form-4 model's selector and the two eyelids
 * (0 open to 1 closed). The model's draw turns them into the model's selectors
 * (core2/zv/playermodel.h). Movement states set them on enter and restore them on
 * exit. Game thread. */
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Every value and the delayed change cleared; raises "OnPlayerAnimReset". */
void player_appearance_reset(void);
/* Per frame: the delayed upper-body change counts down and applies. */
void player_appearance_step(void);

/* Sets the value at once (and drops a pending delayed change). */
void player_ripsy_upper_set(int32_t value);
/* Sets the value after delay seconds; at once for a delay of 0. */
void player_ripsy_upper_set_delayed(int32_t value, float delay);
void player_ripsy_feet_set(int32_t value);
void player_ripsy_lower_set(int32_t value);
void player_ripsy_turbos_set(int32_t value);
void player_ripsy_boots_set(int32_t value);
void player_form4_selector_set(int32_t value);
int32_t player_ripsy_upper_get(void);
int32_t player_ripsy_feet_get(void);
int32_t player_ripsy_lower_get(void);
int32_t player_ripsy_turbos_get(void);
int32_t player_ripsy_boots_get(void);
int32_t player_form4_selector_get(void);
/* Whether each value is non-zero (for the co-op sender). */
bool player_ripsy_upper_shown(void);
bool player_ripsy_lower_shown(void);
bool player_ripsy_feet_shown(void);
bool player_ripsy_turbos_shown(void);
bool player_ripsy_boots_shown(void);

/* Eyelids, kept in [0, 1]. */
void player_eye_left_set(float value);
void player_eye_right_set(float value);
float player_eye_left_get(void);
float player_eye_right_get(void);

/* Clears every model selector, then sets those of model modelId from the values. */
void player_appearance_selectors_apply(int32_t modelId);

#ifdef __cplusplus
}
#endif
