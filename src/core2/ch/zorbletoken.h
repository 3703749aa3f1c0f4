#pragma once
/* The shaman's tokens, the transformation cost signs and the move pads: their
 * updates, the token's touch and the sparkling flight pad of the final battle (actor
 * id 0x39F, registered by that world). Game thread. */
#include "core2/actor/actor_record.h"

void costsign_update(ActorRecord* actor);
void zorbletoken_update(ActorRecord* actor);
/* The number of a token the current map places at at: the zone of the third list that
 * holds it, as the port may replace it ("OnZorbleTokenIdResolve"); 0 outside every
 * zone. */
int32_t zorbletoken_number_at(const Vec3i* at);
void zorbletoken_collect(ActorMarker* marker, ActorMarker* other, int32_t flag);
void shockpad_update(ActorRecord* actor);
void flightpad_update(ActorRecord* actor);
void flightpad_sparkle_update(ActorRecord* actor);

extern const ActorDescriptor gFlightPadSparkle;
