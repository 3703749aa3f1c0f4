#pragma once
/* The worlds' own actors and events, the hub and the final battle: the operations the
 * game core calls at a world reset, at a level change and from warp and event
 * triggers. */
#include "core1/vec3.h"

#include <stdint.h>
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
typedef struct ActorMarker ActorMarker;
typedef struct PropObject PropObject;

/* The set-up of a spawned prop object (kind 4) by the world it belongs to, and its
 * per-frame update. */
void world_propobject_spawn_setup(void* data, PropObject* object, int32_t argument);
void world_propobject_update(void* data, PropObject* object, float dt);

/* The actor kinds of each level-code overlay (2 to 14), registered at map start, and
 * the world-state resets of overlays 2, 4 and 7. */
void overlay2_register_actors(void);
void overlay3_register_actors(void);
void overlay4_register_actors(void);
void overlay5_register_actors(void);
void overlay6_register_actors(void);
void overlay7_register_actors(void);
void overlay8_register_actors(void);
void overlay9_register_actors(void);
void overlay10_register_actors(void);
void overlay11_register_actors(void);
void overlay12_register_actors(void);
void overlay13_register_actors(void);
void overlay14_register_actors(void);
void overlay2_reset_state(void);
void overlay4_reset_state(void);
void overlay7_reset_state(void);

/* The mansion's flag prop, also filed by the hub: a switch shown pressed while map flag
 * 0 is set and raised while it is clear. */
typedef struct ActorRecord ActorRecord;
void overlay3_flag_prop_update(ActorRecord* actor);

/* Whether the staged event of map 39 runs (stages 2 to 4) or its flag is set. */
bool level_event_is_running(void);

/* World resets of the level code overlays. */
void overlay3_world_reset(void);
void overlay5_reset_state(void);
void overlay6_reset_state(void);
void overlay8_reset_state(void);
/* The overlay-8 two-flag event: its end at a level leave and its per-frame update. */
void overlay8_event_end(void);
void overlay8_event_update(void);
/* Event trigger n (0 to 5) of the overlay-5 world (event ids 70 to 75). */
void overlay5_event_trigger(int32_t n, NodeProp* node, ActorMarker* marker, int32_t argument);

/* The overlay-2 world's state byte; the overlay-4 world's collected-object counter,
 * its target (5) and its step (which plays sound 43). */
void overlay2_set_state(int32_t value);
int32_t overlay4_counter_get(void);
int32_t overlay4_counter_target(void);
void overlay4_counter_increment(void);
/* What a thrown egg does to the world actors it touches, by the target's marker kind:
 * kinds 51, 52 and 386 answer whether they took the egg; kind 174 first answers
 * whether it can take one; kind 187 marks itself hit; kind 252 answers whether its
 * counter is still 0 and, hit, counts the egg when its animation is half way. */
bool egg_hit_kind51(ActorMarker* target);
bool egg_hit_kind52(ActorMarker* target);
bool egg_hit_kind386(ActorMarker* target);
bool egg_can_hit_kind174(ActorMarker* target);
void egg_hit_kind174(ActorMarker* target);
void egg_hit_kind187(ActorMarker* target);
bool egg_can_hit_kind252(ActorMarker* target);
void egg_hit_kind252(ActorMarker* target);

/* Sets item 6 (the timed-challenge flag) to 0. */
void challenge_timer_stop(void);
/* Whether the actor of id 232 nearest the point is in state 3. */
bool overlay7_check_actor232_state3(const Vec3f* point);
/* Whether the actor of id 279 nearest the point is in state 7. */
bool overlay_check_actor279_state7(const Vec3f* point);
/* Whether the cheat-entry area of the current world is in use (not idle). */
bool cheat_entry_is_active(void);
/* The thrower counters of the world of map 39: one more alive and in all; one less
 * alive. */
void overlay9_thrower_added(void);
void overlay9_thrower_removed(void);

/* Warp-trigger events that are not warps: the first world group (warp ids 7, 8, 73,
 * 74), the second (0, 2, 3, 4) and the final battle (54, 55). */
void warpevent_world_a(int32_t warpId, NodeProp* trigger, ActorMarker* marker);
void warpevent_world_b(int32_t warpId, NodeProp* trigger, ActorMarker* marker);
void warpevent_final_battle(int32_t warpId, NodeProp* trigger, ActorMarker* marker);
/* The race's jump and finish triggers of the peak world (warp ids 73 and 74). */
void tundry_race_trigger_jump(NodeProp* trigger, ActorMarker* marker);
void tundry_race_trigger_finish(NodeProp* trigger, ActorMarker* marker);

struct Gfx;
struct Mtx;
struct Vtx;
/* The first world group's draw of the objects that show whether Plinket 46 was taken. */
void piece46_marker_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The player's step and landing sounds by the surface underfoot, on one record made at
 * the player's set-up. The kept names do not say what the calls do; each line does.
 * point is the player point the step is taken at (3 and 4 the feet, 0 the position);
 * the movement classes 6, 8 and 9 raise a step's pitch by 0.2. */
/* Makes the record (any earlier one is freed first). */
void transform_fx_create(void);
/* Frees the record with its two sound slots, at shutdown. */
void transform_fx_update(void);
/* Relocates the record after a heap compaction. */
void transform_fx_free(void);
/* A step with its sound when the player's animation passes phase this frame. */
void transform_fx_trigger_at(float phase, int32_t point);
/* The silent step: as transform_fx_trigger_at with only the splash and the form's sound. */
void transform_fx_trigger(float phase, int32_t point);
/* A step with its sound at once. */
void transform_fx_start(int32_t point);
/* A landing with its sound. */
void transform_fx_stop(void);
/* A landing without its sound. */
void transform_fx_stop_now(void);

/* The camera snap of a path jump that gave the actor a node angle: the camera leaves
 * its modes, the view moves to the actor and takes its pitch and yaw as the
 * "CameraRotationAuthored" listeners leave them (core2/cutscenes). */
typedef struct ActorRecord ActorRecord;
void cutscene_trigger_on_path_end(ActorRecord* actor);

/* The level code hooks of the worlds' modules (overlays 2, 3, 4, 5 and 9): map set-up,
 * per-frame update, map clean-up and extra drawing. */
void overlay2_map11_init(void);
void overlay2_map11_update(void);
void overlay2_map11_end(void);
void overlay2_map11_draw(struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* After the heap was compacted: map 11's level object re-points what moved. */
void overlay2_map11_refresh(void);
void overlay2_challenge_init(void);
void overlay2_challenge_update(void);
void overlay2_challenge_end(void);
void overlay3_map38_init(void);
void overlay3_map38_update(void);
void overlay3_map36_init(void);
void overlay3_map36_update(void);
void overlay3_map28_update(void);
void overlay3_timer_end(void);
/* The shed's rolling box, prop object kind 2 of map 36: its set-up and update. */
void overlay3_shed_box_init(void* box, PropObject* object);
void overlay3_shed_box_update(void* box, PropObject* object, float dt);
/* The world state change of overlay 3 (old and new world state). */
void overlay3_map28_init(int32_t oldState, int32_t newState);
void overlay4_map18_init(void);
void overlay4_map18_update(void);
void overlay4_flag6_init(void);
void overlay4_flag6_update(void);
void overlay4_map19_init(void);
void overlay4_map19_update(void);
void overlay4_map19_end(void);
void overlay4_map21_init(void);
void overlay4_map21_update(void);
void cheat_entry_init(void);
void cheat_entry_update(void);
void cheat_entry_end(void);
void overlay9_collect_event_a_init(void);
void overlay9_collect_event_a_update(void);
void overlay9_collect_event_b_init(void);
void overlay9_collect_event_b_update(void);
void overlay9_map39_init(void);
void overlay9_map39_update(void);
void overlay9_map127_init(void);
void overlay9_map127_update(void);
void overlay9_map127_end(void);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
typedef struct ActorDescriptor ActorDescriptor;
/* The three kinds level code 9 registers after its own list. */
extern const ActorDescriptor gLevel9Kind493;
extern const ActorDescriptor gLevel9Kind495;
extern const ActorDescriptor gLevel9Kind497;
#endif
