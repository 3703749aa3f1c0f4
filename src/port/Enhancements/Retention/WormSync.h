#pragma once
/* The co-op team's memory of the level objects a player picks up and carries to a goal
 * (sync kinds 5 to 11): which were taken, keyed by kind, map and a hash of the spawn
 * point, so that an object a teammate took does not spawn here, a live one vanishes
 * when taken elsewhere, and delivery points count the team's objects. Without a co-op
 * room that syncs items and flags nothing counts as taken and nothing is recorded. Any
 * other kind is ignored by every function. The memory lives for the process and is
 * bounded: entries from teammates beyond its cap are dropped with one warning per run.
 * Game thread. */
#include <stdbool.h>
#include <stdint.h>

typedef struct ActorMarker ActorMarker;

/* The object's first update: attaches its map and spawn hash to the marker (whether or
 * not the team syncs) and answers true when the team already took the object spawned at
 * (x, y, z), so that the game removes it. */
bool WormSync_GetSpawnData(int32_t kind, ActorMarker* marker, int32_t x, int32_t y, int32_t z);
/* True when the team took the object of this marker (the game then removes it). */
bool WormSync_IsDone(int32_t kind, ActorMarker* marker);
/* The object was picked up here: remembered, and "OnCollectibleCollected" raised. */
void WormSync_OnWormEvent(int32_t kind, ActorMarker* marker);
/* The carried objects of the kind were lost: "OnCollectibleCollected" with id -1. */
void WormSync_OnReset(int32_t kind);
/* The team's objects of the kind (on its own level for the level-bound kinds). */
int32_t WormSync_CountForKind(int32_t kind);
/* A teammate picked up the object of the kind on map with the spawn hash (>= 0). */
void WormSync_OnCollected(int32_t kind, int32_t map, int32_t hash, bool onThisMap);
/* Forgets every object remembered on a map of the level. */
void WormSync_ClearLevel(int32_t level);
/* The spawn hash of a point: never negative. */
int32_t WormSync_PositionHash(int32_t x, int32_t y, int32_t z);

#ifdef __cplusplus
#include <vector>

/* Team state: three values per entry (slot, map, hash). Loading empties the memory
 * and reads whole triples only. */
void WormSync_LoadFromTeamState(const std::vector<int32_t>& values);
std::vector<int32_t> WormSync_ToVector();
#endif
