#pragma once
/* Breakable objects: the set-up that makes an actor breakable, the break handler with
 * each marker kind's sounds and effects, and the breaks the co-op layer asks for.
 * Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ActorRecord ActorRecord;
typedef struct ActorMarker ActorMarker;

/* Once per actor: installs the touch and break callbacks, sets the prop flag 0x1000
 * and removes an object a co-op partner has broken already. */
void actor_setup_collectible(ActorRecord* actor);
/* The update of the plain breakable objects: actor_setup_collectible. */
void actor_setup_collectible_default(ActorRecord* actor);
/* The touch and break callbacks of a breakable object's marker. */
void object_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void object_break(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* count bursts at the actor, raised by [raiseLow, raiseHigh), with growth in
 * [growthLow, growthHigh). */
void actor_ring_burst(ActorRecord* actor, int32_t count, float raiseLow, float raiseHigh, float lifetime,
                      int32_t size, int32_t growthLow, int32_t growthHigh);
/* Co-op: removes every live object of map a partner has broken; breaks the object
 * that stays broken with progressFlag; breaks the first object of markerKind at the
 * whole-unit position. */
void object_break_remote(int32_t map);
void object_break_for_flag(int32_t progressFlag);
void object_break_at(int32_t markerKind, int32_t x, int32_t y, int32_t z);

#ifdef __cplusplus
}
#endif
