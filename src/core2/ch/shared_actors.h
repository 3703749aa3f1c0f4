#pragma once
/* Shared actors: the operations the game core calls. */
#include "core2/ch/climbtarget.h"
#include "core2/ch/playerprobe.h"
#include "core2/ch/splinepath.h"
#include "core2/world/collision_mesh.h"
#include "port/OS/OSCont.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Start of a play frame: puts the actor array into deferred removal. */
void spawnqueue_frame_begin(void);
/* End of a play frame: runs the queued calls in order, empties the queue, then removes
 * the actors marked during the frame. */
void spawnqueue_run(void);

/* The seven bonus puzzles: byte i is 1 once puzzle i is completed. */
#define BONUS_PUZZLE_COUNT 7
extern uint8_t bonus_completed[BONUS_PUZZLE_COUNT];

/* The next frame of the demo recording into controller 0's record (stick x, stick y,
 * buttons) and its retraces; past the recording's end the neutral frame with 2
 * retraces. True while the recording has a further frame. */
bool demo_next_input(OSContPad* pad, int32_t* retraces);

/* The collision providers (the prop grid, the map model) answered in registration
 * order, each on the segment as the earlier hits shortened it; the last hit or null.
 * Masks and normals as in collision_mesh.h. */
const QZCollisionTri* collision_query_all_tri(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
const QZCollisionTri* collision_query_all_swept(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                int32_t steps, uint32_t mask);
const QZCollisionTri* collision_query_all_sphere(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);

typedef const QZCollisionTri* (*CollisionLineFn)(const Vec3f* start, Vec3f* end, Vec3f* normal, uint32_t mask);
typedef const QZCollisionTri* (*CollisionSweptFn)(const Vec3f* start, Vec3f* end, float radius, Vec3f* normal,
                                                  int32_t steps, uint32_t mask);
typedef const QZCollisionTri* (*CollisionSphereFn)(const Vec3f* centre, float radius, Vec3f* normal, uint32_t mask);
/* The owner object of a provider's last hit (which model or actor the triangle belongs
 * to), or null. */
typedef void* (*CollisionOwnerFn)(void);
/* Appends a provider to the list the collision queries answer from; any test may be
 * null. The _ex form also names the provider's owner function. */
void collision_provider_add(CollisionLineFn line, CollisionSweptFn swept, CollisionSphereFn sphere);
void collision_provider_add_ex(CollisionLineFn line, CollisionSweptFn swept, CollisionSphereFn sphere,
                               CollisionOwnerFn owner);

/* The first-person view state (3 while sinking). */
int32_t firstperson_state_get(void);
/* The first-person view: every vector zero and state 0; a new state (1 enters from
 * the camera's view, 3 leaves); one frame of the view over the camera's position and
 * rotation, which it replaces while it runs. */
void firstperson_reset(void);
void firstperson_set_state(int32_t state);
void firstperson_camera_update(Vec3f* position, Vec3f* rotation);
/* The view's target position, and its target rotation (each angle wrapped into
 * [0, 360)). */
void firstperson_position_set(const Vec3f* point);
void firstperson_rotation_set(const Vec3f* angles);
/* The first-person view's target rotation (pitch, yaw, roll in degrees). */
void firstperson_rotation_get(Vec3f* out);
/* Whether the view's current position lies within 40 of its target position. */
bool firstperson_near_start(void);
/* The current bonus-puzzle index: 0 to 6 the next puzzle, 7 once all are done. */
int32_t bonus_puzzle_index(void);

/* Empties the list of collision providers (map load). */
void collision_providers_reset(void);

/* The spawn queue of the map: created at load, freed at unload; spawning is forbidden
 * while the world is drawn. */
void spawnqueue_alloc(void);
void spawnqueue_free(void);
void spawnqueue_forbid(void);
void spawnqueue_allow(void);
void spawnqueue_relocate(void);

/* Registers the actor kinds of the level and spawns the map's actors. */
void level_register_actors(void);
void level_spawn_actors(void);

/* The prop objects (core2/ch/propobjects.h): an empty list at map start, released at
 * unload, rebuilt from the map's props when the world becomes active or stops being
 * so (told of every world state change, old and new), and updated once per world
 * update, carrying the player standing on one. */
void propobjects_init(void);
void propobjects_free(void);
void propobjects_update(void);
void propobjects_on_transition(int32_t oldState, int32_t newState);

/* The shaman hut's per-visit hint state. */
void shaman_hut_reset(void);
void shaman_hut_frame_end(void);

/* Map-start resets of the bundles and the trajectories; trajectories cleared at unload. */
void bundle_reset(void);
void trajectory_reset_all(void);
void trajectory_clear_all(void);

/* Loads the demo recording of the map's level and take (asset 1284 + level + 13 x
 * take) and resets the game for the demo on the current map. */
void demo_load(int32_t map, int32_t take);
/* Starts playback over a recording in memory (a 4-byte header, then 6-byte frames
 * {stick x, stick y, 16-bit buttons, retraces, pad}); the caller keeps the bytes
 * alive until demo_free. Fewer than 4 bytes hold no frame. */
void demo_input_open(const uint8_t* bytes, int32_t size);
/* Drops the recording. */
void demo_free(void);
typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;
/* The shaman hut's two hint triggers (event ids 76 and 77). */
void shaman_hint_touch_a(NodeProp* node, ActorMarker* marker, int32_t argument);
void shaman_hint_touch_b(NodeProp* node, ActorMarker* marker, int32_t argument);
typedef struct ActorRecord ActorRecord;
/* The item index of a dropped-item actor, and the piece index of a piece actor. */
int32_t item_get_id(const ActorRecord* actor);
int32_t collectible_piece_index_get(const ActorRecord* actor);
/* The item id the next dropped bonus piece takes. */
int32_t item_pending_id_get(void);
void item_pending_id_set(int32_t id);
/* Map-start resets of the shaman hut's kind and of the shark. */
void shaman_hut_detect_kind(void);
void mawko_reset(void);
/* Once per frame from the zone presence check: the player's zone state (0 outside). */
void idle_zone_timer_update(int32_t zone);
/* Resets the carried level collectibles (the map's actors are about to be freed). */
void levelcollectible_reset(void);
/* Puts the mini-game actor into state 3. */
void minigame_actor_finish(void);
/* Queues the mini-game picture actor's spawn when none exists; starts its fade-out
 * when one does. */
void minigame_actor_spawn(void);
void minigame_actor_remove(void);

/* Bundles: a ring of actors launched from one point. The angle sets where the next
 * ring starts; a spawn answers its last member (null when none came); a member in
 * flight takes one flight step per frame. */
void bundle_set_angle(float degrees);
/* The angle of the member being spawned, in degrees. */
float bundle_angle_get(void);
ActorRecord* bundle_spawn_at(int32_t bundle, const Vec3f* point);
ActorRecord* bundle_spawn_from_actor(int32_t bundle, ActorRecord* actor);
void bundle_member_update(ActorRecord* actor);
/* One step of movement kind n (0-19) of the actor: the bits of what it met (0 for
 * nothing). */
uint32_t actor_movement_step(ActorRecord* actor, int32_t kind);
/* Queues a sparkle spurt (silver or gold) beside the player. */
void fxactor_spawn_near_player(bool silver);
/* The default path step of an actor on a spline path (steps 25, 25 with the
 * default flags of its facing class). */
void actor_path_step(ActorRecord* actor);
/* Whether every move the teacher gives has been learned. */
bool moves_all_learned(void);
/* Whether the world's lesson moves are all known (levels 1-5 and 7; false elsewhere). */
bool moves_learned_for_lesson(int32_t level);
/* A zeroed platform contact cache for an actor's marker (freed with heap_free). */
void* touch_sphere_new(void);
/* Records where contact lies on the hit triangle of a platform placed at position with
 * angles (degrees), scale and pivot (may be null), over its vertex list. */
void touch_sphere_sweep(void* cache, const Vec3f* position, const Vec3f* angles, float scale, const Vec3f* pivot,
                        const QZCollisionTri* hit, void* vertices, const Vec3f* contact);
/* Once per recording: when reference lies at the recorded contact, the recorded place
 * on the platform in its current pose into out; false otherwise. */
bool touch_sphere_test(void* cache, const Vec3f* position, const Vec3f* angles, float scale, const Vec3f* pivot,
                       void* vertices, const Vec3f* reference, Vec3f* out);

/* Updates of small kinds: the objects of Plinket 46 (on their first update: the
 * collected look with a random animation phase once the piece is taken, else the
 * plain one; never collidable) and the small item (kept at 3/7 of its size). */
void piece46_marker_update(ActorRecord* actor);
void small_item_update(ActorRecord* actor);
/* The scripted prop that waits for bit 8 of the map's flag word (placed on its first
 * update, gone once Plinket 83 is known), and the effect prop that throws particle
 * bursts from its model's nodes 5-9 in states 2 and 3, falling back to state 1 at
 * the end of either. */
void flag8_prop_update(ActorRecord* actor);
void node_burst_prop_update(ActorRecord* actor);
struct Gfx;
struct Mtx;
struct Vtx;
void node_burst_prop_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif

typedef struct ActorDescriptor ActorDescriptor;
/* The kinds of the small actors that level code registers: the Plinket 46 objects
 * (actor ids 826-828) and the map-flag prop (actor id 457). */
extern const ActorDescriptor gPiece46Marker826;
extern const ActorDescriptor gPiece46Marker827;
extern const ActorDescriptor gPiece46Marker828;
extern const ActorDescriptor gFlag8Prop;
