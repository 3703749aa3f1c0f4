#pragma once
/* The spawn queue: calls that must not run while the actor array or a marker is being
 * walked (spawns from updates and collision handlers) wait here and run once per
 * frame after the world update and draw, then the actor array flushes its deferred
 * removals. Each entry is a callback with up to five word arguments; floats travel as
 * their bit patterns (spawnqueue_float_word). The queue is made at map load with a
 * fixed room; a request that finds it full is dropped and logged. Game thread. */
#include <stdint.h>

typedef void (*SpawnQueueFn0)(void);
typedef void (*SpawnQueueFn1)(uintptr_t);
typedef void (*SpawnQueueFn2)(uintptr_t, uintptr_t);
typedef void (*SpawnQueueFn3)(uintptr_t, uintptr_t, uintptr_t);
typedef void (*SpawnQueueFn4)(uintptr_t, uintptr_t, uintptr_t, uintptr_t);
typedef void (*SpawnQueueFn5)(uintptr_t, uintptr_t, uintptr_t, uintptr_t, uintptr_t);

#define SPAWNQUEUE_ROOM 15
#define SPAWNQUEUE_ROOM_BIG_MAP 50
#define SPAWNQUEUE_BIG_MAP 144

void spawnqueue_add0(SpawnQueueFn0 callback);
void spawnqueue_add1(SpawnQueueFn1 callback, uintptr_t a0);
void spawnqueue_add2(SpawnQueueFn2 callback, uintptr_t a0, uintptr_t a1);
void spawnqueue_add3(SpawnQueueFn3 callback, uintptr_t a0, uintptr_t a1, uintptr_t a2);
void spawnqueue_add4(SpawnQueueFn4 callback, uintptr_t a0, uintptr_t a1, uintptr_t a2, uintptr_t a3);
void spawnqueue_add5(SpawnQueueFn5 callback, uintptr_t a0, uintptr_t a1, uintptr_t a2, uintptr_t a3, uintptr_t a4);

/* Drops every queued call. */
void spawnqueue_clear(void);
/* Queued calls and the queue's room for the map (0 between maps). */
int32_t spawnqueue_count(void);
int32_t spawnqueue_capacity(void);

/* A float as a queue word and back. */
uintptr_t spawnqueue_float_word(float value);
float spawnqueue_word_float(uintptr_t word);

/* Ready-made queued spawns (with spawnqueue_add4): the actor id, then x, y, z as float
 * patterns, 16-bit or 32-bit integers; yaw 0. */
void spawn_actor_at_float(uintptr_t actorId, uintptr_t x, uintptr_t y, uintptr_t z);
void spawn_actor_at_short(uintptr_t actorId, uintptr_t x, uintptr_t y, uintptr_t z);
void spawn_actor_at_int(uintptr_t actorId, uintptr_t x, uintptr_t y, uintptr_t z);
/* Ready-made queued bundle spawns: the bundle number, then x, y, z (and the ring's
 * start angle in degrees) as float patterns. */
void spawn_bundle_at(uintptr_t bundle, uintptr_t x, uintptr_t y, uintptr_t z);
void spawn_bundle_at_angle(uintptr_t bundle, uintptr_t x, uintptr_t y, uintptr_t z, uintptr_t angle);

/* Runs the actor array's per-frame update. */
void actors_update_and_check(float dt);
