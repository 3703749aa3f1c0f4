#pragma once
/* The projectile kinds: eggs, puffs and the spawners other code calls. Each start and
 * update callback works on the current projectile. Game thread. */
#include "core1/vec3.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Registers every kind built (map load, after the kind table is cleared). */
void fx_projectile_kinds_register_all(void);

/* A puff (kind 7) at position moving with velocity; its size goes from startSize to
 * endSize in 20 steps of 1/30 s. */
void fx_puff_spawn(const Vec3f* position, const Vec3f* velocity, float startSize, float endSize);
/* A puff moving along yaw at speed, rising at verticalSpeed, shrinking from 250..380
 * to 4. */
void fx_puff_spawn_dir(const Vec3f* position, float yaw, float speed, float verticalSpeed);
/* Twelve puffs in a ring around position raised by raise. */
void fx_puff_ring(Vec3f* position, float raise);
/* The break of an egg at the prop's place: a crack and shell pieces. */
void fx_egg_break(uint8_t prop);

/* Kind 1: an egg thrown forward by the player; it breaks against what it hits and
 * vanishes after 2 s. */
void projectile_blueegg_start(void);
void projectile_blueegg_update(void);
/* Kind 4: an egg dropped behind the player; it bounces, the player can pick it up
 * again from below after 0.6 s, and it breaks once it lies still after 2.8 s. */
void projectile_kind4_start(void);
void projectile_kind4_update(void);
/* The touch of the current egg (at prop) against the nearest actor within 30: what
 * the touched kind does with it; the touched marker kind, 0 when none. */
int32_t fx_egg_touch(uint8_t prop, int32_t unused);
/* The eggs' marker collision handler: a harmful touch ends the egg, with its break
 * unless the other is actor 669. */
struct ActorMarker;
void fx_egg_touch_callback(struct ActorMarker* own, struct ActorMarker* other, const void* attributes,
                           int32_t extra);
/* Kind 6: a tinted puff; kind 7: a puff. */
void projectile_kind6_start(void);
void projectile_kind6_update(void);
void projectile_kind7_start(void);
void projectile_kind7_update(void);
/* Countdown sparkles: size from the countdown's table entry (0 to 20), alpha rising
 * from 40 at 0 to 255 at 8. */
void fx_sparkle_size_step(uint8_t prop, int32_t countdown);
/* Countdown sparkles: kind 2 thrown from beside the player, kinds 9, 10, 12 and 13
 * following their owner a moment and then staying or sinking, kind 15 thrown around
 * its owner actor. Kinds 2 and 15 share the launch angle, turned 45 degrees a throw. */
void projectile_kind2_start(void);
void projectile_kind2_update(void);
void projectile_kind9_start(void);
void projectile_kind9_update(void);
void projectile_kind10_start(void);
void projectile_kind10_update(void);
void projectile_kind12_start(void);
void projectile_kind12_update(void);
void projectile_kind13_start(void);
void projectile_kind13_update(void);
void projectile_kind15_start(void);
void projectile_kind15_update(void);
/* Kind 8: a sparkle that follows its owner's node a moment, then stays and fades. */
void projectile_kind8_start(void);
void projectile_kind8_update(void);
/* Timed sparkles at position living lifetime seconds: kind 14 thrown upward, kind
 * 16 scattered a little above it. */
void fx_projectile_spawn_kind14(const Vec3f* position, float lifetime);
void fx_projectile_spawn_kind16(const Vec3f* position, float lifetime);
void projectile_kind14_start(void);
void projectile_kind14_update(void);
void projectile_kind16_start(void);
void projectile_kind16_update(void);
/* A sparkle of the kind at position living life seconds (scratch 0 its age, 1 its
 * life, 2 its start size); one step of it: spin its yaw, shrink it from the start
 * size to endSize over its life, fade it and release it once its life is over. */
void fx_timed_sparkle_spawn(int32_t kind, const Vec3f* position, float life);
void fx_timed_sparkle_step(float spin, float endSize, float (*fade)(float age, float life));
/* The sparkles' fade: from 255 to 20 over a life below 0.3 s, else in from 20 to 255
 * over 0.1 s and out to 20 over the rest. */
float fx_sparkle_fade(float age, float life);
/* Kind 17: the token pickup sparkle. */
void projectile_kind17_start(void);
void projectile_kind17_update(void);

#ifdef __cplusplus
}
#endif
