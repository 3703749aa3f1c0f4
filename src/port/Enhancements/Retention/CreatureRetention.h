#pragma once
/* The port's retention of collected Wimbits: told of each colour (by marker kind) the
 * player collects. Game thread. */
#include <stdint.h>

void CreatureRetention_OnSpawnCheck(int32_t markerKind);
