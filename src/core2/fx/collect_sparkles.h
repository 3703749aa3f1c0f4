#pragma once
/* The collect sparkles: short showers from the shared sparkle emitter when the player
 * picks something up, each a fixed recipe over the item's position. Game thread only. */
#include "core1/vec3.h"
#include "core2/fx/particle.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The sparkle emitter configured at the item lifted by lift with the sprite; the
 * caller sets the ranges and spawns. Null when it cannot be made. */
ParticleEmitter* collect_effect_sparkle_at(const Vec3s* item, float lift, int32_t spriteId);

/* The showers: the sprite, lift, motion, scale, lifetime and count of each recipe. */
void collect_effect_kind_a(const Vec3s* item);
void collect_effect_kind_b(const Vec3s* item);
void collect_effect_kind_c(const Vec3s* item);
void collect_effect_piece(const Vec3s* item);
void collect_effect_hub_item(const Vec3s* item);
void collect_effect_level_item(const Vec3s* item);
void collect_effect_touch_a(const Vec3s* item);
void collect_effect_touch_b(const Vec3s* item);
void collect_effect_numbered_item(const Vec3s* item);
void collect_effect_model1814(const Vec3s* item);
void collect_effect_model1811(const Vec3s* item);
void collect_effect_model1813(const Vec3s* item);
void collect_effect_token(const Vec3s* item);

/* The sparkle kind's entries in the effect pool's kind lists. */
void fx_sparkle_init_hook(void);
void fx_sparkle_free_hook(void);

#ifdef __cplusplus
}
#endif
