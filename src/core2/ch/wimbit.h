#pragma once
/* The Wimbits, five colours to a level: they idle and face the player, and on a touch
 * dance and fly into the player; the fifth of a level releases its first Plinket. The
 * colours collected in the level are the bits of item 18 (kinds 90-94: bits 0-4).
 * Game thread. */
#include "core2/actor/actor_record.h"

#define WIMBIT_ALL_COLOURS 31

void wimbit_update(ActorRecord* actor);
void wimbit_collect(ActorMarker* marker, ActorMarker* other, int32_t flag);
/* yaw -= dt x difference / 45 (difference in 1/182.04444 degree units), wrapped. */
void wimbit_turn_step(ActorRecord* actor, int32_t difference);
