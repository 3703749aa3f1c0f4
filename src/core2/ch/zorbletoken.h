#pragma once
/* The shaman's tokens, the transformation cost signs and the move pads: their
 * updates, the token's touch and the sparkling flight pad of the final battle (actor
 * id 0x39F, registered by that world). Game thread. */
#include "core2/actor/actor_record.h"

void costsign_update(ActorRecord* actor);
void zorbletoken_update(ActorRecord* actor);
void zorbletoken_collect(ActorMarker* marker, ActorMarker* other, int32_t flag);
void shockpad_update(ActorRecord* actor);
void flightpad_update(ActorRecord* actor);
void flightpad_sparkle_update(ActorRecord* actor);

extern const ActorDescriptor gFlightPadSparkle;
