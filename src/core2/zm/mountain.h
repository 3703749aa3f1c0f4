#pragma once
/* Zorble's Mountain (level 1, code unit 6): the world's actor kinds and the operations
 * the rest of the game reaches. The world keeps one value across the maps of a visit:
 * the hut smash counter, cleared by overlay6_reset_state. Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct NodeProp NodeProp;
struct Gfx;
struct Mtx;
struct Vtx;

/* The descriptor handlers of the world's kinds. */
void overlay6_hut_update(ActorRecord* actor);
void overlay6_hut_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay6_stump_update(ActorRecord* actor);
void overlay6_critter_update(ActorRecord* actor);
void tamkoo_update(ActorRecord* actor);
void tamkoo_orange_update(ActorRecord* actor);
void tamkoo_orange_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void wubu_update(ActorRecord* actor);
void wubu_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void wubu_segment_update(ActorRecord* actor);
void wubu_segment_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void overlay6_orange_tile_update(ActorRecord* actor);
void pibbo_update(ActorRecord* actor);

/* The ape's second collision callback: a hit, counted once the player has entered
 * his arena. */
void tamkoo_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* The critter's second collision callback: it dies. The bay's and the mansion's
 * critters use it too. */
void overlay6_critter_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The map's trigger props: a projectile at the totem's (handler 0), any object at an
 * orange tile's (handlers 2 to 4). */
void wubu_trigger_hit(NodeProp* trigger, ActorMarker* marker);
void overlay6_tile_trigger(NodeProp* trigger, ActorMarker* marker);

/* The volume of the monkey's chatter for the player's squared distance: 18000 at
 * 1,000,000 and nearer, falling evenly to 0 at 343,000,000. */
int32_t pibbo_chatter_volume(int32_t distanceSq);

/* The hut smash counter: huts smashed in this visit, modulo 6. */
int32_t overlay6_hut_counter_get(void);
void overlay6_hut_counter_set(int32_t value);

#ifdef __cplusplus
}
#endif
