#pragma once
/* What the game asks of the co-op client: a throw of a carried item (raised as the
 * carry-throw event and sent to the room), and where a remote player's puppet stands.
 * Game thread. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

void CarryThrow_OnThrow(int32_t markerKind, const Vec3f* start, const Vec3f* target);
/* The puppet of the client on the current map: position and yaw; false when none. */
bool Kelsto_GetClientPosition(uint32_t clientId, Vec3f* position, float* yaw);
/* Objects broken on the co-op partners' maps: a local break of the current map is
 * recorded and sent; IsBroken is true while items and flags sync and a partner broke
 * the object of that kind at that position. */
void BreakObject_OnObjectBroken(int32_t markerKind, float x, float y, float z);
bool BreakObject_IsBroken(int32_t map, int32_t markerKind, float x, float y, float z);
/* The water stage the co-op partners share: a switch toward map with its completion
 * flag, and the stage to show for map given the local one. */
void WaterRise_OnSwitch(int32_t map, int32_t completionFlag);
int32_t WaterRise_GetState(int32_t map, int32_t localStage);
/* True while the co-op client syncs items and flags. */
bool Kelsto_IsSyncingItemsAndFlags(void);
