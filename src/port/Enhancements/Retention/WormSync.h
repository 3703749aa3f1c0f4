#pragma once
/* The co-op retention of carried level items (sync kinds 7-11): whether a spawned item
 * was already handled by the room, whether it is done, and the item's collection and
 * throw. Game thread. */
#include <stdbool.h>
#include <stdint.h>

typedef struct ActorMarker ActorMarker;

/* True when the room already handled the item spawned at (x, y, z). */
bool WormSync_GetSpawnData(int32_t kind, ActorMarker* marker, int32_t x, int32_t y, int32_t z);
bool WormSync_IsDone(int32_t kind, ActorMarker* marker);
void WormSync_OnWormEvent(int32_t kind, ActorMarker* marker);
void WormSync_OnReset(int32_t kind);
