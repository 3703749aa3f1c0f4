#pragma once
/* The player's pending movement request: a code (0 none, 1 to 6) with a target
 * point, a value, and for code 1 a callback with its marker. Each request answers
 * the movement state the current form enters for it, for the caller to switch to;
 * the movement states read the request. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

struct ActorMarker;

typedef void (*MoveRequestCallback)(struct ActorMarker* marker);

/* Code 1: move to point; callback runs with marker when the movement state asks. */
int32_t player_interrupt_move_to(const Vec3f* point, float value, MoveRequestCallback callback,
                                 struct ActorMarker* marker);
int32_t player_interrupt_2(void);
int32_t player_interrupt_3(void);
/* Clears player flag 25, then code 4. */
int32_t player_interrupt_4(void);
int32_t player_interrupt_5(void);
int32_t player_interrupt_6(void);
int32_t player_interrupt_code_get(void);
void player_interrupt_target_get(Vec3f* point, float* value);
/* Runs the code-1 callback with its marker when one is set. */
void player_interrupt_callback_run(void);
/* Player set-up: code 0, no callback, value 0.1, target point 0. */
void player_interrupt_reset(void);
