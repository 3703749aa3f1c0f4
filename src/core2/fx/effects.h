#pragma once
/* Effects: particles, projectiles, weather, lens flare and the collected-piece effects. */
#include "core1/vec3.h"
#include "core2/fx/bursts.h"
#include "core2/fx/fxprop.h"
#include "core2/fx/projectile.h"
#include "core2/fx/projectile_kinds.h"
#include "core2/fx/particle.h"
#include "core2/fx/particle_pool.h"
#include "core2/fx/piecelist.h"
#include "core2/fx/weather.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Forgets the pool slots the bursts, the big burst and the sparkle held (map start,
 * before the pool is reset and they claim new ones). */
void fx_burst_tables_reset(void);



/* Lens flare of the map's light source. */
void lensflare_map_init(void);
void lensflare_update(void);
void lensflare_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void lensflare_touch(void);

/* The actors' shared refraction bubbles (core2/fx/refract_bubble.h): drawn with the
 * world, re-based after a heap compaction. */
void trail_sets_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void trail_sets_relocate(void);
struct ActorMarker;
/* Interval and lifetime ranges (seconds) of a ripple burst. */
typedef struct RippleBurstTimes {
    float interval[2];
    float lifetime[2];
} RippleBurstTimes;
/* Splash effects at a point: a burst of count ripples (sprite 1804) with the given
 * timing, and the drop burst of an actor falling into water. */
void fx_model1804_burst(const Vec3f* position, const RippleBurstTimes* times, int32_t count);
void fx_drips_from_actor(struct ActorRecord* actor);
/* Six trail sparkles (projectile kind 11) thrown up from position (a splash into
 * water); it sets the kind's look and size. */
void fx_sprite_trail_burst(const Vec3f* position);
/* A sparkle (projectile kind 8) owned by marker that follows the marker's node of the
 * value given; seen is the marker's seen bit. */
void fx_marker_sparkle_spawn(struct ActorMarker* marker, int32_t value, bool seen);
/* The owner callback that follows node n of the owner's model: 1 when the marker was
 * seen on screen and the point written. */
int32_t fx_marker_node_point(struct ActorMarker* owner, int32_t node, Vec3f* out);
/* The token's sparkle projectile at position. */
void fx_token_projectile_spawn(const Vec3f* position);


typedef struct ActorRecord ActorRecord;
/* The creation callbacks of the shared effect actor kinds (1 to 8). */
typedef struct ActorDescriptor ActorDescriptor;
ActorRecord* effect_actor_create_1(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_2(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_3(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_4(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_5(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_6(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_7(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);
ActorRecord* effect_actor_create_8(const Vec3i* position, int32_t yaw, const ActorDescriptor* descriptor, uint32_t flags);

#ifdef __cplusplus
}
#endif
