#pragma once
/* Zickle Zockle Wood (level 8, code unit 10): the seasons world's actor kinds and the
 * operations the rest of the game reaches. The world's state between its maps lives in
 * the game's flags (progress, level, map and global) and item counters; its modules
 * keep only small file-scope values (the nest and collector points, silent flags) that
 * their actors set again on their first frames. Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

struct Gfx;
struct Mtx;
struct Vtx;

/* The season of a map: 0 spring (and every map that is not a season map), 1 summer,
 * 2 autumn, 3 winter. */
int32_t overlay10_season_of_map(int32_t map);

/* The small actors of the world: three props that stand at one fixed point, a prop that
 * leaves once level flag 56 is set and the trigger of the first-visit dialog. */
void overlay10_fixed_prop_update(ActorRecord* actor);
void overlay10_flag56_prop_update(ActorRecord* actor);
void overlay10_vacation_trigger_update(ActorRecord* actor);
void overlay10_empty_update(ActorRecord* actor);

/* The hub's season doors and switches (marker kinds 300 to 307). season_of_marker
 * answers the season index of a door's or switch's marker kind (0 for any other). */
void season_door_update(ActorRecord* actor);
void season_switch_update(ActorRecord* actor);
void season_switch_pressed(ActorMarker* marker, ActorMarker* other, int32_t flag);
int32_t season_of_marker(ActorRecord* actor);

/* The flower, its bloom and its summer and autumn visitor with the watering can. */
void flower_update(ActorRecord* actor);
void flower_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void flower_struck_music(ActorMarker* marker, ActorMarker* other, int32_t flag);
void flower_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* Starts the flower's growth when it stands idle; whether it is growing. */
void flower_grow_now(void);
bool flower_is_growing(void);
void flower_bloom_update(ActorRecord* actor);
void sprayer_update(ActorRecord* actor);
void sprayer_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void sprayer_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The eagle through the seasons: egg, nest, caterpillars, the grown eagle of winter,
 * the eagle that leaves with the puzzle piece and the puff of its growth. */
void fennow_egg_update(ActorRecord* actor);
void fennow_egg_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void fennow_egg_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
void fennow_nest_update(ActorRecord* actor);
void fennow_nest_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The flight target of thrown caterpillars. */
void fennow_nest_point_get(Vec3f* out);
void caterpillar_update(ActorRecord* actor);
void caterpillar_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void fennow_adult_update(ActorRecord* actor);
void fennow_adult_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void fennow_leaving_update(ActorRecord* actor);
void fennow_leaving_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void fennow_puff_update(ActorRecord* actor);

/* The collector of the autumn map, his items, his companions and his house. The item's
 * update also serves a romhack's kind of its own. */
void collector_update(ActorRecord* actor);
void collector_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The flight target of thrown items. */
void collector_target_get(Vec3f* out);
void overlay10_actor_update_shared(ActorRecord* actor);
void overlay10_family_a_update(ActorRecord* actor);
void overlay10_family_b_update(ActorRecord* actor);
void overlay10_house_occupant_update(ActorRecord* actor);
void overlay10_house_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The hive: its summer door, the mini-game's controller and bees, and the wandering
 * bees of the spring and autumn hives. */
void hive_door_update(ActorRecord* actor);
void hive_game_update(ActorRecord* actor);
void hive_bee_update(ActorRecord* actor);
/* The bees' calls on the controller's marker: one fewer alive (a bee left the arena),
 * one killed (the tenth wins the game), and the kills with their target of 10. */
void hive_game_bee_gone(ActorMarker* controller);
void hive_game_bee_killed(ActorMarker* controller);
void hive_game_progress_get(ActorMarker* controller, int32_t* killed, int32_t* target);
void droniel_wander_update(ActorRecord* actor);

/* The beaver and his boulder, the seasonal critter and the snapping plant. */
void brixel_boulder_update(ActorRecord* actor);
void brixel_boulder_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
void brixel_update(ActorRecord* actor);
void brixel_winter_update(ActorRecord* actor);
void brixel_winter_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void brixel_house_update(ActorRecord* actor);
void brixel_house_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay10_critter_update(ActorRecord* actor);
void overlay10_critter_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay10_critter_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
void snapping_plant_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
