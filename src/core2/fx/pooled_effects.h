#pragma once
/* Pooled effects that fire often (bubbles, spray, drops, ground ripples) with their
 * pool slots, the debris burst, which makes a throw-away emitter per call, and the
 * splash-at-feet actor.
 * Game thread only. */
#include "core2/fx/particle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;

/* Claim and release of the kinds' pool slots (map load and unload). */
void fx_bubbles_init(void);
void fx_bubbles_free(void);
void fx_spray_init(void);
void fx_spray_free(void);
void fx_drips_init(void);
void fx_drips_free(void);
void fx_ground_ripple_init(void);
void fx_ground_ripple_free(void);

/* Each configures and returns its kind's emitter (no particles spawned), or null when
 * it cannot be made. Bubbles rise from position, spread over +-spread, and pop with a
 * splash at the surface height; drops fall from position to its height and splash. */
ParticleEmitter* fx_bubbles_new(const Vec3f* position, float spread, float surfaceHeight);
ParticleEmitter* fx_drips_new(const Vec3f* position, float spread);
ParticleEmitter* fx_spray_new(const Vec3f* position);
/* The last-bounce callback of bubbles and drops: one surface splash at position. */
void fx_bubbles_pop_callback(ParticleEmitter* emitter, Vec3f* position);
/* Twenty drops thrown up from position. */
void fx_drips_burst_at(const Vec3f* position);
/* One animated ripple on the ground within 20 units below or above point, drawn 20
 * units nearer the camera; it rides a moving surface. */
void fx_ground_ripple(const Vec3f* point);

/* Debris index: 0..14 a model, 1000..1013 a sprite; other indexes make nothing. */
#define FX_DEBRIS_MODELS 15
#define FX_DEBRIS_FIRST_SPRITE 1000
#define FX_DEBRIS_SPRITES 14
/* A new auto-free emitter with count debris pieces of the given scale, speed and
 * lifetime; colour (r, g, b, alpha) and spread may be null. */
void fx_debris_burst(const Vec3f* position, int32_t index, int32_t count, float scale, float speed, float lifetime,
                     const int32_t colour[4], const Vec3f* spread);
/* At the actor's position raised by raise: lifetime 1.5 s, or the one given. */
void fx_actor_debris_burst(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale,
                           float speed);
void fx_actor_debris_burst_b(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale,
                             float speed, float lifetime);
/* The same with a colour and a spread, from model node node (not 0) of the actors'
 * shared node table when that node has a position. */
void fx_actor_debris_burst_c(const ActorRecord* actor, int32_t index, int32_t count, float raise, float scale,
                             float speed, float lifetime, const int32_t colour[4], int32_t node, const Vec3f* spread);

/* The splash-at-feet actor (id 392): for a second after it appears it follows the
 * player and, while the player stands, sprays drops on the ground beside the player
 * toward the camera, nine every 0.07 s. */
void fx_feet_splash_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
