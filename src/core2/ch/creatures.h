#pragma once
/* The shared creatures and enemies that wander, charge, swim and fly: their kinds'
 * updates, draws and module resets. */
#include "core2/actor/actor.h"

struct Gfx;
struct Mtx;
struct Vtx;

/* The sleeper (shared kinds 199 and 962) and the spinner (893 and 928). */
void sleeper_update(ActorRecord* actor);
void sleeper_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void spinner_update(ActorRecord* actor);
void spinner_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The wandering flock (shared kinds 103, 242, 245) and the lone grazer (5). */
void flock_update(ActorRecord* actor);
void grazer_update(ActorRecord* actor);

/* The charging beast (shared kinds 4 and 14). */
void beast_update(ActorRecord* actor);
void beast_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The lurker (shared kind 460) and the hopper (315). */
void lurker_update(ActorRecord* actor);
void lurker_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void hopper_update(ActorRecord* actor);
void hopper_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The hoverer (shared kind 202) and its path-following twin, which one world's set-up
 * registers (actor id 0x3C1). */
void hoverer_update(ActorRecord* actor);
void hoverer_path_update(ActorRecord* actor);
extern const ActorDescriptor gPathHoverer;

/* The shark: its descriptor update (shared kind 104). */
void mawko_update(ActorRecord* actor);

/* The thrower (shared kind 292), its projectile (293) and its debris (294). */
void thrower_update(ActorRecord* actor);
void thrower_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void thrown_projectile_update(ActorRecord* actor);
void thrown_projectile_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void thrower_debris_update(ActorRecord* actor);

/* The bee hive (shared kind 18) and the bee swarm (845). */
void beehive_update(ActorRecord* actor);
void beeswarm_update(ActorRecord* actor);
void beeswarm_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);

/* The lurking swimmer (shared kind 355). */
void swimmer_update(ActorRecord* actor);

/* The darting flyers (shared kinds 308 and 896). */
void darter_a_update(ActorRecord* actor);
void darter_b_update(ActorRecord* actor);
void darter_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
