#pragma once
/* The hub (level 6, code unit 13): the handlers of the hub's actor kinds, the world
 * entrances with the co-op flag applier, the picture podiums and the note doors. The
 * hub keeps two values across its maps: the door a co-op open request names and the
 * podium on which a refused claim was last signalled. Game thread. */
#include "core2/actor/actor_record.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* Draws like actor_draw, but nothing while the actor's 10-bit counter is not 0 (a
 * hidden podium). */
void actor_draw_if_counter_zero(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The picture podiums (actors 951 and 956; the spawn number is the picture number). */
void hub_podium_update(ActorRecord* actor);
/* Enters podium state 1 to 8 and plays the state's animation. */
void hub_podium_set_state(ActorRecord* actor, int32_t state);

/* The world entrances (actors 526 to 530, 550, 552, 564 to 566 and 741). */
void hub_entrance_update(ActorRecord* actor);
/* Stands the two halves of the world-5 door apart by their opening distance around
 * the nearest node prop of actor id 554. */
void hub_entrance_place_halves(ActorRecord* left, ActorRecord* right);
/* Applies a progress flag another co-op player set to the hub's doors, gates and
 * pipes; a flag no door, gate or pipe answers to only reaches the breakables. */
void hub_open_door_by_flag(int32_t flag);
/* The first live actor of the id whose spawn number is spawnNumber (any spawn number
 * when it is negative); null when there is none. */
ActorRecord* hub_find_actor(int32_t actorId, int32_t spawnNumber);

/* The note doors (actor 515; the spawn number 1 to 12 is the door's number). */
void hub_note_door_update(ActorRecord* actor);
void hub_note_door_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The hub's other kinds: switches, pipes, gates and lids; breakables, minions and
 * refills; the cauldrons, Pellessa, the pages, the board room's host and creatures;
 * the fire spouts; the move pads, the lobby eyes and the world lights. */
void hub_cobweb_update(ActorRecord* actor);
void hub_cobweb2_update(ActorRecord* actor);
void hub_grate_update(ActorRecord* actor);
void hub_pipe_update(ActorRecord* actor);
void hub_pipe3_update(ActorRecord* actor);
void hub_advent_door_update(ActorRecord* actor);
void hub_eye_left_update(ActorRecord* actor);
void hub_eye_right_update(ActorRecord* actor);
void hub_grille_update(ActorRecord* actor);
void hub_hat_update(ActorRecord* actor);
void hub_brick_wall_update(ActorRecord* actor);
void hub_coffin_update(ActorRecord* actor);
void hub_coffin_lid_update(ActorRecord* actor);
void hub_coffin_lid_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_switch_map_flag(ActorRecord* actor);
void hub_switch_bound(ActorRecord* actor);
void hub_breakable_update(ActorRecord* actor);
void hub_cauldron_update(ActorRecord* actor);
void hub_cauldron_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_lobby_coffin_update(ActorRecord* actor);
void hub_crypt_gate_update(ActorRecord* actor);
void hub_crypt_gate_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_pellessa_update(ActorRecord* actor);
/* Writes the thirty villain questions' answer variants (0 to 2) to global flags 38 to
 * 97 from the save file's pattern, once per run (global flag 98); nothing before the
 * pattern is drawn (progress flag 92). The hints and the quiz board read them. */
void hub_villain_answers_prepare(void);
void hub_spout_update(ActorRecord* actor);
void hub_spark_update(ActorRecord* actor);
/* Readies a spark spawned at a spout for its flight onto target: launchHeight is the
 * climb above the start, burstMode 1 bursts it halfway through the flight, 0 and -1
 * not (-1, a high throw, trails larger smoke). */
void hub_spark_launch(ActorMarker* spark, ActorMarker* spout, const Vec3f* target, float launchHeight,
                      float scale, int32_t burstMode);
void hub_flight_pad_update(ActorRecord* actor);
void hub_jump_pad_update(ActorRecord* actor);
void hub_page_update(ActorRecord* actor);
void hub_page_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_refill_update(ActorRecord* actor);
void hub_refill_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_minion_update(ActorRecord* actor);
/* Sets the minion's shared critter parameters from its strength again (the romhack
 * layer calls it after changing the settings). */
void hub_minion_configure(ActorRecord* actor);
void hub_sound_trigger_update(ActorRecord* actor);
void hub_creature_update(ActorRecord* actor);
void hub_creature_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_guide_update(ActorRecord* actor);
void hub_host_update(ActorRecord* actor);
void hub_host_walk_update(ActorRecord* actor);
void hub_host_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hub_world_light_update(ActorRecord* actor);
void hub_world_light_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* Breaks the live hub breakable that stands for the progress flag (165, 194 to 197,
 * 200 to 206); nothing for other flags. */
void hub_breakable_break_by_flag(int32_t flag);
/* Starts the grate (flag 30), the first, second or third pipe (31 to 33) or the
 * statue hat (161) for a progress flag another co-op player set: the first live one
 * that has not started yet; nothing for other flags. */
void hub_mechanism_start_by_flag(int32_t flag);

#ifdef __cplusplus
}
#endif
