#pragma once
/* The spinning pick-ups: the numbered bonus pieces and the dropped items, of which at
 * most ten made at run time exist at once (a new one takes the place of the oldest).
 * The player collects them (core2/zv/marker), reading the number through item_get_id
 * (core2/ch/shared_actors.h). Game thread. */
#include "core2/actor/actor_record.h"

#define PICKUP_DROPPED_MAX 10

void pickup_update(ActorRecord* actor);
/* The number of a bonus piece the current map places at at: on the map of two by its
 * height, elsewhere by the zone holding it; 0 outside every zone. */
int32_t bonuspiece_number_at(const Vec3i* at);
/* Queues a bonus piece received from a partner: the next piece made takes number piece,
 * and the bundle spawns at (x, y, z). */
void item_spawn_remote(int32_t piece, int32_t bundle, float x, float y, float z);
/* The run-time dropped items alive. */
int32_t pickup_dropped_count(void);
