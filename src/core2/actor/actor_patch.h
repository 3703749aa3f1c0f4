#pragma once
/* Patches of actor kinds for the port: a kind, named by its actor id and marker kind,
 * may be made with another marker kind, update callback or draw callback. actor_new
 * makes its actors from a patched copy of the kind's descriptor, so the game's own
 * tables are never written. At most ACTOR_PATCH_MAX kinds are patched and at most
 * ACTOR_PATCH_COPY_MAX descriptors copied; the patches last until
 * actor_patch_clear_all, which ends them for the actors made from then on. Set at
 * start-up, before the game thread runs, or on the game thread. */
#include "core2/actor/actor.h"

#include <stdbool.h>
#include <stdint.h>

#define ACTOR_PATCH_MAX 16
#define ACTOR_PATCH_COPY_MAX 32
/* The newMarkerKind of a patch that keeps the kind's own. */
#define ACTOR_PATCH_KEEP_MARKER (-1)

typedef struct ActorPatch {
    int16_t actorId;
    int16_t markerKind;
    /* 0 to 1023, or ACTOR_PATCH_KEEP_MARKER. */
    int16_t newMarkerKind;
    /* Null keeps the descriptor's own. */
    ActorUpdateFn update;
    MarkerDrawFn draw;
} ActorPatch;

/* Adds the patch of its kind, or merges it into the kind's earlier patch (what it
 * changes wins). False, with nothing changed, for a marker kind out of range or when
 * all ACTOR_PATCH_MAX kinds are taken. */
bool actor_patch_set(const ActorPatch* patch);
/* The descriptor to make an actor of descriptor from: the patched copy when its kind
 * is patched, else descriptor itself (also when no copy is left, with a log line). */
const ActorDescriptor* actor_patch_apply(const ActorDescriptor* descriptor);
/* The game's own descriptor of a patched copy; any other descriptor answers itself.
 * A patched callback reaches the kind's own callbacks through it. */
const ActorDescriptor* actor_patch_original(const ActorDescriptor* descriptor);
/* Ends every patch. */
void actor_patch_clear_all(void);
/* Ends every patch and drops the copies, once no actor made from one is left (the
 * tests'). */
void actor_patch_reset(void);
