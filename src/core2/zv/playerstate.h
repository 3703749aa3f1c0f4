#pragma once
/* The small records the player's modules share: 28 player flags, the lock stack by
 * which outside code freezes or takes over the player, eight player timers that
 * remember their value before this frame's change, and hurt immunity. Game thread.
 * (The flag, lock and timer operations other subsystems already call are declared in
 * core2/zv/player.h.) */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLAYER_FLAG_COUNT 28
#define PLAYER_LOCK_CAPACITY 8
#define PLAYER_TIMER_COUNT 8

/* Flags 0 to 27; numbers outside are ignored (and test as clear). */
bool player_flag_not_set(int32_t n);
/* Clears flags 1 to 27; flag 0 keeps its value. */
void player_flags_reset(void);

/* Locks: kind 0 means none. A push onto a full stack replaces the top lock. */
void player_lock_push(int32_t kind);
/* Nothing on an empty stack; popping the last lock gives 1.2 s of hurt immunity. */
void player_lock_pop(void);
void player_lock_point_set(const Vec3f* point);
/* The top lock's point; 0 (out untouched) when it has none. */
int32_t player_lock_point_get(Vec3f* out);
void player_lock_reset(void);
/* The next frame sends the top lock's interrupt again. */
void player_lock_reapply(void);
/* Per frame: sends the top lock's interrupt until its state accepts it. */
void player_lock_apply(void);
int32_t player_lock_count(void);

/* Timers 0 to 7. */
float player_timer_previous_get(int32_t i);
void player_timer_count_up(int32_t i);
void player_timer_add(int32_t i, float seconds);
bool player_timer_crossed(int32_t i, float x);
bool player_timer_below(int32_t i, float x);
bool player_timer_above(int32_t i, float x);
bool player_timer_running(int32_t i);
bool player_timer_stopped(int32_t i);

/* Hurt immunity: 1 normal, 3 immune while countdown slot 4 runs. */
enum {
    PLAYER_HURT_NORMAL = 1,
    PLAYER_HURT_IMMUNE = 3,
};
void player_hurt_immunity_reset(void);
/* Immune for 0.6 s. */
void player_hurt_immunity_start(void);
void player_hurt_immunity_for(float seconds);
/* Per frame: back to normal once slot 4 has stopped. */
void player_hurt_immunity_step(void);

#ifdef __cplusplus
}
#endif
