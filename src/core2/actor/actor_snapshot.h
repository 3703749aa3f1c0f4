#pragma once
/* Links between actors and the actor array's part of a map's saved state.
 *
 * An actor's own link id (linkWord bits 18-29) comes from its spawn point; the link it
 * refers to (fadeWord bits 0-11) names another actor's link id, 0xFFF until the map
 * start resolves it. The saved state (actor_array_save_state, cubeprop.h) is a u32
 * count and one record copy per persistent actor; on the map's next load the actors
 * with a link id take their saved copy back and the others are spawned anew from it.
 * Game thread. */
#include "core2/actor/actor_record.h"

/* Map start: every actor whose link is still to be resolved takes the link id of the
 * nearest actor ahead of it on its own spline path (none when it is on no path). */
void actor_links_resolve(void);
/* The first live actor whose link id is the one the actor refers to; null without. */
ActorRecord* actor_find_linked(const ActorRecord* actor);

/* Puts the saved marker callbacks, serial, prop and marker bits back on the actor's
 * marker and moves the marker to the actor. */
void actor_restore_marker(ActorRecord* actor);
/* Puts the saved animation back on the actor's animator and starts it. */
void actor_restore_animator(ActorRecord* actor);
