#pragma once
/* The actor kinds every map may place (their descriptors are in core2/ch/sharedkinds.h):
 * the secret eggs and the seventh secret item, the trigger pad, the counter gate and
 * the quiz room's portal trigger. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;
typedef struct ActorMarker ActorMarker;
struct Gfx;
struct Mtx;
struct Vtx;

void secret_egg_update(ActorRecord* actor);
void secret_egg_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void secret_item7_update(ActorRecord* actor);
/* The pad's state in the actor's bits 0-9 of kindWordA: 0 waiting for the player to
 * step off, 1 armed, 2 fired. */
void trigger_pad_update(ActorRecord* actor);
void trigger_pad_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
/* The gate's open bit is bit 31 of kindWordA. */
void counter_gate_update(ActorRecord* actor);
void counter_gate_draw(ActorMarker* marker, struct Gfx** gfx, struct Mtx** mtx, struct Vtx** vtx);
void quiz_portal_update(ActorRecord* actor);

#ifdef __cplusplus
}
#endif
