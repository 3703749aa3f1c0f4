#pragma once
/* Zilbery Peak (level 5, code unit 9): the world's actor kinds, the race of map 39
 * (the racer, the gates and flags of its course and the referee, map 39's level event)
 * and the bear on the ice with the two sleds. The race's state, its two gate tables and
 * the racer's reference position are world-wide, set afresh by the map-39 level hook at
 * every map start. Game thread. */
#include "core1/vec3.h"
#include "core2/actor/actor_record.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;
typedef struct NodeProp NodeProp;

/* An update that does nothing: kinds that act only while on a path file it. */
void stub_empty(ActorRecord* actor);
/* Draws like actor_draw, but nothing while the actor is in state 1. */
void actor_draw_unless_state1(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The racer (actor 200): waits at the start line, challenges the player, slides down
 * his path against him and reacts to the result. The triggers of warp slots 73 and 74
 * switch the touching racer into and out of his jump and into his run-out. */
void tundry_race_update(ActorRecord* actor);
void tundry_race_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void tundry_race_start(ActorRecord* actor);
void tundry_race_dialog_done(ActorMarker* marker, int32_t textId, int8_t answer);
void tundry_race_trigger_jump(NodeProp* trigger, ActorMarker* marker);
void tundry_race_trigger_finish(NodeProp* trigger, ActorMarker* marker);
/* Whether the marker's racer is in a result state (9, 10 or 11). */
bool tundry_race_is_over(ActorMarker* marker);
/* The racer's position as his last update left it, truncated to whole units. */
void race_racer_pos_get(Vec3f* out);
/* The racer's slide pitch, its pitch from its speed within the race's bounds. */
float tundry_race_slide_pitch(float speed, float minimum, float maximum);
/* The roll after one frame of steering: speed over K times twice the turn added to
 * the roll, clamped to +-26, then 1.8 nearer 0 (0 within 1.8). */
float tundry_race_roll_step(float roll, float speed, float turn, int32_t race);

/* The gate posts (actors 353 and 354) and the race flags (557, 558, 559). */
void race_gate_left_update(ActorRecord* actor);
void race_gate_right_update(ActorRecord* actor);
void race_gate_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void race_flag_update(ActorRecord* actor);
/* One crossing test of the gate line from post p to post q by point s, horizontal
 * only: side and initialised are the side last stored and whether one was; both are
 * updated. True when s changed sides between the posts. */
bool race_gate_crossed(const Vec3f* p, const Vec3f* q, const Vec3f* s, uint8_t* side, bool* initialised);

/* The referee: map 39's level hooks and what the racer and the posts ask of it. */
void overlay9_map39_init(void);
void overlay9_map39_update(void);
void race_begin(void);
void race_racer_set(ActorMarker* marker);
void race_racer_clear(void);
/* The player's lead in gates over the racer at position; positive when the player is
 * ahead, 0 unless a race runs and both passed a gate. */
float race_player_lead(const Vec3f* racer);
bool race_racer_near(const Vec3f* point, float distance);
void race_player_passed_gate(int32_t gate);
void race_racer_passed_gate(int32_t gate);
/* The referee's state: 0 idle, 1 collecting posts, 2 running, 3 player won, 4 result. */
int32_t race_state_get(void);

/* The bear on the ice (actor 352) and the two sleds (actors 385 and 386). */
void tundry_ice_update(ActorRecord* actor);
void tundry_ice_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void ride_sled_update(ActorRecord* actor);
void race_sled_update(ActorRecord* actor);
void race_sled_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The world's other kinds: the collect switch, the family and presents, the box game
 * and its creatures, the walrus, the tree challenge and the scenery. */
void collect_switch_update(ActorRecord* actor);
void collect_switch_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The switch's attack reaction: presses a switch that is up. */
void collect_switch_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* Map 39's event a: one switch fewer left to press (any stage). */
void overlay9_collect_event_a_count_down(void);
/* The children (actors 490 to 492): each waits for its present and thanks for it; the
 * close of the third thanks gives piece 46. */
void tundry_kid_update(ActorRecord* actor);
void tundry_kid_dialog_done(ActorMarker* marker, int32_t textId, int8_t answer);
/* Whether all three children have their presents (level flags 17, 18 and 19). */
bool tundry_kids_all_served(void);
void flinsy_update(ActorRecord* actor);
void flinsy_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The box game (actor 822) and its creatures (818 to 821, munchers 823). The box's
 * free callback is challenge_timer_stop. */
void flinsy_box_update(ActorRecord* actor);
void flinsy_box_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void flinsy_box_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* Map flag 13: true while a box game runs. */
bool overlay9_map_flag13(void);
bool overlay9_player_within_800(ActorMarker* marker);
void flinsy_muncher_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void flinsy_muncher_update(ActorRecord* actor);
/* The tree challenge: the tree (actor 351) and its switch (824). */
void xmas_tree_update(ActorRecord* actor);
void tree_switch_hit(ActorMarker* marker, ActorMarker* other, int32_t flag);
void xmas_tree_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void tree_switch_update(ActorRecord* actor);
void tree_switch_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void star_ring_update(ActorRecord* actor);
void star_ring_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void star_ring_touch(ActorMarker* marker, ActorMarker* other, int32_t kind);
void present_display_update(ActorRecord* actor);
/* The walrus (actor 499), his jig partner (500) and the later walrus (831). */
void kaddo_update(ActorRecord* actor);
void kaddo_dialog_done(ActorMarker* marker, int32_t textId, int8_t answer);
void kaddo_dialog_event(ActorMarker* marker, int32_t textId, int8_t code);
void kaddo_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void kaddo_jig_update(ActorRecord* actor);
void kaddo_jig_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void tundry_home_update(ActorRecord* actor);
void tundry_home_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay9_prop830_update(ActorRecord* actor);
void kaddo_after_update(ActorRecord* actor);
/* The smoke source (actor 851) and its touch sound; the glints (853 to 856). */
void smoke_source_update(ActorRecord* actor);
void smoke_source_touch(ActorMarker* marker, ActorMarker* other, int32_t flag);
void glint_source_update(ActorRecord* actor);
void tree_star_update(ActorRecord* actor);
void overlay9_scenery_update(ActorRecord* actor);
void race_decoration_update(ActorRecord* actor);
void overlay9_prop595_update(ActorRecord* actor);
void overlay9_prop596_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
