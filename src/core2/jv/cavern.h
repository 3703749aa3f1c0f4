#pragma once
/* Jorrum's Cavern (level 3, code unit 2): the world's actor kinds and the operations
 * the rest of the game reaches. The world keeps one value across its maps: the tooth
 * hit request a projectile leaves for the teeth, cleared by overlay2_reset_state.
 * Game thread. */
#include "core2/actor/actor.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The descriptor handlers of the world's kinds. */
void overlay2_cover_update(ActorRecord* actor);
void overlay2_blade_update(ActorRecord* actor);
void overlay2_piece_stand_update(ActorRecord* actor);
void overlay2_lift_update(ActorRecord* actor);
void overlay2_crank_update(ActorRecord* actor);
void overlay2_tooth_update(ActorRecord* actor);

/* The covers' collision callbacks: a touch plays the cover's jingle, a strike breaks
 * it (once) and tells the co-op team. */
void overlay2_cover_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay2_cover_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* The blades' collision callbacks: a touch and a strike each play a clank, the strike
 * at most once in three frames of striking. */
void overlay2_blade_touched(ActorMarker* marker, ActorMarker* other, int32_t flag);
void overlay2_blade_struck(ActorMarker* marker, ActorMarker* other, int32_t flag);

/* The speed (degrees per second, signed) and clank pitch of the blade of actor id;
 * false for an id that is no blade. */
bool overlay2_blade_kind(int32_t actorId, float* speed, float* pitch);

/* The tooth hit request: 0 none, 1 the first tooth, 2 the second. */
int32_t overlay2_state_get(void);

#ifdef __cplusplus
}
#endif
