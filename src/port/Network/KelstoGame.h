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
