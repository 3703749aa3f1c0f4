#pragma once
/* The beach world (level code 5): its actor kinds, the step sequence of the beach map
 * with its markers and prize, Skuttel in his arena, the pop-ups, the egg receiver, the
 * warp spot and the scenery. overlay5_puzzle_bits_count is also called by the co-op
 * client. Game thread. */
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

/* The step sequence: trigger ids 70 to 74 take steps 0 to 4 (overlay5_step_taken),
 * id 75 the last step. The counter (0 to 6) lives until the world reset. */
void overlay5_step_taken(int32_t step);
void overlay5_step_trigger_5(NodeProp* node);
int32_t overlay5_step_counter(void);
/* Advances the counter by at most one step towards the team's count (puzzle 9). */
void overlay5_puzzle_bits_count(void);
void overlay5_step_marker_update(ActorRecord* actor);
void overlay5_step_marker_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay5_step_prize_update(ActorRecord* actor);

/* Skuttel (actor 279). skuttel_attack starts an attack whose length follows his
 * health; skuttel_on_attack is his marker's hit. */
void skuttel_update(ActorRecord* actor);
void skuttel_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void skuttel_attack(ActorRecord* actor);
void skuttel_on_attack(ActorMarker* marker, ActorMarker* other, int32_t part);
/* Whether the Skuttel nearest the point is defeated (state 7); false without one. */
bool skuttel_is_defeated(const Vec3f* point);

/* Dumbol (actor 277) and the clams (actor 105). */
void dumbol_update(ActorRecord* actor);
void dumbol_path_update(ActorRecord* actor);
void dumbol_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void clam_update(ActorRecord* actor);
/* A clam's bite of the player: the first-meeting text, one item 13 and one item 15
 * dropped. */
void clam_on_bite(ActorMarker* marker, ActorMarker* other, int32_t part);

/* The pop-ups (actors 337 to 339), the egg receiver (30), the warp spot (604) and the
 * scenery (735 to 738, 798). */
void overlay5_popup_update(ActorRecord* actor);
void overlay5_popup_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The pop-up's waiting time in frames, by actor id. */
int32_t overlay5_popup_period(int32_t actorId);
void overlay5_egg_receiver_update(ActorRecord* actor);
/* An egg that hit the receiver's marker: always used up (true). */
bool overlay5_egg_receiver_take_egg(ActorMarker* marker);
void overlay5_warp_spot_update(ActorRecord* actor);
void overlay5_scenery_update(ActorRecord* actor);
void overlay5_scenery_scaled_update(ActorRecord* actor);
void overlay5_scenery_spawner_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
