#pragma once
/* Small ready-made effects: debris showers for breaking objects and the player's
 * particle trail. Game thread only. */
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
