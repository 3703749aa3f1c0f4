#pragma once
/* The animation controller: which animation an actor plays, how long one pass lasts,
 * the playback mode and direction, and the phase (0 to just under 1). Game thread. */
#include <stdint.h>

typedef struct AnimController AnimController;

/* A new controller; null when none can be made. */
AnimController* anim_controller_new(void);
void anim_controller_free(AnimController* ctl);
/* Mode 2, forward, the default duration and range; the animation id stays. */
void anim_controller_reset(AnimController* ctl);
void anim_controller_anim_id_set(AnimController* ctl, int32_t animId);
void anim_controller_duration_set(AnimController* ctl, float seconds);
/* Modes: 1 once, 2 loop, 3 stopped. */
void anim_controller_mode_set(AnimController* ctl, int32_t mode);
/* Direction: 1 forward, 0 backward. */
void anim_controller_direction_set(AnimController* ctl, int32_t direction);
int32_t anim_controller_direction_get(const AnimController* ctl);
void anim_controller_start_phase_set(AnimController* ctl, float phase);
void anim_controller_phase_set(AnimController* ctl, float phase);
float anim_controller_phase_get(const AnimController* ctl);
void anim_controller_frameskip_set(AnimController* ctl, int32_t count);
/* Starts the controller's animation at its start phase. */
void anim_controller_start(AnimController* ctl);
/* The per-frame phase step. */
void anim_controller_update(AnimController* ctl);
