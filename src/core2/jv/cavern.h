#pragma once
/* Jorrum's Cavern (level 3, code unit 2): the world's actor kinds and the operations
 * the rest of the game reaches. The world keeps one value across its maps: the tooth
 * hit request a projectile leaves for the teeth, cleared by overlay2_reset_state.
 * Game thread. */
#include "core2/actor/actor.h"
#include "core2/ch/propobjects.h"
#include "core2/world/collision_mesh.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The descriptor handlers of the world's kinds. */
void overlay2_cover_update(ActorRecord* actor);
void overlay2_blade_update(ActorRecord* actor);
void overlay2_piece_stand_update(ActorRecord* actor);
void overlay2_lift_update(ActorRecord* actor);
void overlay2_crank_update(ActorRecord* actor);
void overlay2_tooth_update(ActorRecord* actor);

/* The covers' collision callbacks: a touch plays the cover's jingle, a strike breaks
 * it (once) and tells the co-op team. */
void overlay2_cover_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay2_cover_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* The blades' collision callbacks: a touch and a strike each play a clank, the strike
 * at most once in three frames of striking. */
void overlay2_blade_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay2_blade_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The speed (degrees per second, signed) and clank pitch of the blade of actor id;
 * false for an id that is no blade. */
bool overlay2_blade_kind(int32_t actorId, float* speed, float* pitch);

/* The tooth hit request: 0 none, 1 the first tooth, 2 the second. */
int32_t overlay2_state_get(void);

/* The crank's collision callback (the player passing through it), its free callback
 * and the scene of its last turn. */
void overlay2_crank_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay2_crank_free(ActorRecord* actor);
void overlay2_crank_cutscene(void);
void overlay2_crank_set_state(ActorRecord* actor, int32_t state);
void overlay2_lift_set_state(ActorRecord* actor, int32_t state);
void overlay2_tooth_set_state(ActorRecord* actor, int32_t state);

/* Jorrum, the whale of map 11, a level object of the map's hooks (world_actors.h):
 * state 0 absent (another map), 1 chained, 2 rising, 3 raised. Entering a state
 * plays its sounds and animation; the rise starts only from the chained state. The
 * node getters answer where the last draw put his model's nodes: false while he is
 * absent or before he was drawn. */
void overlay2_jorrum_set_state(int32_t state);
void overlay2_jorrum_begin_rise(void);
bool overlay2_jorrum_is_raised(void);
int32_t overlay2_jorrum_state(void);
float overlay2_jorrum_height(void);
/* Restarts the swell of his blowhole (the lift's arrivals and departures). */
void overlay2_jorrum_pulse(int32_t flag);
bool overlay2_jorrum_node5(Vec3f* out);
bool overlay2_jorrum_nodes_7_8(Vec3f* first, Vec3f* second);
bool overlay2_jorrum_nodes_9_10(Vec3f* first, Vec3f* second);
/* His collision provider: his model's collision at his position, unrotated, scale 1,
 * over the current vertex block; the hit or null. A segment hit while the ground
 * probe runs also records where the player stands on him, so that the draw carries
 * the player along. */
const QZCollisionTri* overlay2_jorrum_collide_line(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
const QZCollisionTri* overlay2_jorrum_collide_swept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                    int32_t steps, uint32_t mask);
const QZCollisionTri* overlay2_jorrum_collide_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);

/* The ring challenge of map 34 (its level hooks in world_actors.h): the ring to pass
 * next (1 to 8, 9 once all are passed; 0 while none runs); a ring passed (the wrong
 * one plays a jingle and changes nothing); the water at its risen level at once. */
int32_t overlay2_challenge_next_ring(void);
void overlay2_challenge_ring_passed(int32_t ring);
void overlay2_challenge_water_up(void);

/* The rings, prop object kinds 5 to 12 of map 34: each init numbers its ring (1 to 8)
 * in the object's kind data and installs the ring's draw; the update follows the
 * challenge's next ring, hides a passed ring and reports a pass of the player through
 * a ring that is not yet passed. */
void overlay2_ring_init_1(void* data, PropObject* object);
void overlay2_ring_init_2(void* data, PropObject* object);
void overlay2_ring_init_3(void* data, PropObject* object);
void overlay2_ring_init_4(void* data, PropObject* object);
void overlay2_ring_init_5(void* data, PropObject* object);
void overlay2_ring_init_6(void* data, PropObject* object);
void overlay2_ring_init_7(void* data, PropObject* object);
void overlay2_ring_init_8(void* data, PropObject* object);
void overlay2_ring_update(void* data, PropObject* object, float dt);
void overlay2_ring_draw(PropObject* object, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif
