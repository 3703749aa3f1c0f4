#pragma once
/* Small actor kinds of the effects module: the burrowing creature, the sprite flashes,
 * the splash actor, and the drop shadows with the demo overlay actor. Their
 * descriptors are shared kinds (core2/ch/sharedkinds.h). Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The burrowing creature (actor 86): bobs half buried, chirps, aims at the player
 * and charges; its destruction handler (third collision callback) bursts it. */
void burrower_update(ActorRecord* actor);
void burrower_destroyed(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The sprite flashes (actors 78 and 79): twelve fixed frames, then gone. */
void sprite_flash_update(ActorRecord* actor);

/* The splash actor (actor 243): one splash of surface kind 4, gone after 2 s. */
void splash_actor_update(ActorRecord* actor);

/* Debris clouds (actors 74, 75, 13, 287, 335, 941, made by effect_actor_create_1 to
 * _6 of core2/fx/effects.h): the pieces fly, land into a dust burst each and go; the
 * cloud goes on the draw that finds no piece left. debris_free is the marker's free
 * callback. */
void debris_update(ActorRecord* actor);
void debris_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void debris_free(ActorRecord* actor);

/* Burst actors (76 and 77 by effect_actor_create_7, 88 by _8): gone once the burst
 * kind 0 is idle. */
void burst_actor_update(ActorRecord* actor);

/* Decor: the drip emitter (actor 852; the placed yaw / 360 is its chance per frame
 * while the player is within 5000), the vent emitter (actor 485), their landing
 * callbacks (a ripple and its sound on the floor; the vent's particles splash
 * elsewhere), and the prop that plays its animation once facing the camera (162). */
typedef struct ParticleEmitter ParticleEmitter;
void drip_emitter_update(ActorRecord* actor);
void drip_landed(ParticleEmitter* emitter, Vec3f* position);
void vent_emitter_update(ActorRecord* actor);
void vent_particle_landed(ParticleEmitter* emitter, Vec3f* position);
void camera_facing_prop_update(ActorRecord* actor);

/* Map effect actors. The general emitter (actor 487) runs the effect its placement
 * value names (map_effect_run); its always-update follows its path and removes it at
 * the path's end. The rising cloud (actor 486) puffs now and then near walkable
 * ground; fx_model_burst plays its burst with a model. The smoking vent (actor 899)
 * smokes and sparks near the player with an optional loop sound. node_effect_play is
 * the node props' one-shot effect, chosen by the node's selector value. */
typedef struct NodeProp NodeProp;
void map_effect_run(ActorRecord* actor);
void map_effect_update(ActorRecord* actor);
void map_effect_path_update(ActorRecord* actor);
void rising_cloud_update(ActorRecord* actor);
void fx_model_burst(const Vec3f* position, int32_t model);
void smoke_vent_update(ActorRecord* actor);
void node_effect_play(NodeProp* node);

/* Cutscene props (actors 188, 189, 756-761): follow their path hidden from play and go
 * at its end, with their animation cues and blinking eyes; not drawn when
 * "VanillaBehavior" 3 answers false. */
void cutscene_prop_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void cutscene_prop_update(ActorRecord* actor);

/* Drop shadows (actor 264): the owner side, run for the kinds with an effect size
 * (the _b form without the distance test), the deferred spawn, the floor probe (the
 * height above the floor; hit point and floor angles in actor_shadow_probe_result),
 * and the shadow actor's own update and draw. */
void actor_shadow_update(ActorRecord* owner, float size);
void actor_shadow_update_b(ActorRecord* owner, float size);
void actor_shadow_spawn_callback(ActorMarker* owner, float size);
float actor_shadow_probe_floor(ActorRecord* owner);
void actor_shadow_probe_result(Vec3f* hit, Vec3f* angles);
void actor_shadow_actor_update(ActorRecord* shadow);
void actor_shadow_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The demo overlay actor (actor 476), spawned through the spawn queue and removed by
 * the demo mode (core2/fx/mapfx.h); drawn through its own camera. */
void fx_demo_overlay_spawn_callback(void);
void fx_demo_overlay_free_callback(ActorRecord* actor);
void fx_demo_overlay_update(ActorRecord* actor);
void fx_demo_overlay_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif
