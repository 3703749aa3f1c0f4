#pragma once
/* Small ready-made effects: debris showers for breaking objects and the player's
 * particle trail and the puffs of dust at its feet. Game thread only. */
#include "core2/fx/particle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;

/* Tumbling, bouncing debris of the sprite at position and scale (no spawn). */
void fx_debris_preset_apply(ParticleEmitter* emitter, const Vec3f* position, float scale, int32_t spriteId);
/* Debris thrown up from the actor at its scale: six big, one medium or two small. */
void fx_debris_big(ParticleEmitter* emitter, const ActorRecord* actor, int32_t spriteId);
void fx_debris_medium(ParticleEmitter* emitter, const ActorRecord* actor, int32_t spriteId);
void fx_debris_small(ParticleEmitter* emitter, const ActorRecord* actor, int32_t spriteId);

/* Puffs of dust at the player P, yaw in degrees; each spawns one puff. A step kicks
 * one from P + (0, 10, 0) (a high one from P) at 0.51 x speed along yaw rising at 40,
 * growing from 10 to 150; with a vertical speed it rises at that speed and shrinks
 * from 150 to 10. An offset puff rises at 40 from distance along yaw, 10 above P. */
void fx_puff_side_step(float yaw, float speed);
void fx_puff_side_high(float yaw, float speed);
void fx_puff_with_size(float yaw, float speed, float verticalSpeed);
void fx_puff_at_offset(float yaw, float distance);
/* Offset puffs in turn beside the player's facing: 40 units at 20 degrees to its
 * left, 40 at 20 to its right, 30 straight ahead. */
void fx_puff_alternate(void);

/* The player's trail: an emitter of 20 particles outside the emitter list, made at
 * the player's start-up; emit starts 5 particles at position. */
void player_trail_create(void);
void player_trail_emit(const Vec3f* position);
void player_trail_update(void);
void player_trail_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void player_trail_free(void);
void player_trail_relocate(void);

#ifdef __cplusplus
}
#endif
