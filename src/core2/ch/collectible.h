#pragma once
/* The consumable collectibles. Game thread. */
#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct Prop Prop;
typedef struct ActorRecord ActorRecord;
typedef struct ActorMarker ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;

/* Eggs (13), gold feathers (16) and red feathers (15), from a sprite prop, an actor's
 * prop or (the first kind only) a flying pick-up without one. False for an actor of
 * map 144, which stays and comes back. */
bool collectible_collect_a(Prop* prop);
bool collectible_collect_b(Prop* prop);
bool collectible_collect_c(Prop* prop);
/* The actor kinds' update and draw. */
void collectible_update(ActorRecord* actor);
void collectible_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

#ifdef __cplusplus
}
#endif
