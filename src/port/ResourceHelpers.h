#pragma once
/* Display-list command writers the port provides for the game. */
#include "yarro/Gfx.h"

#include <stdint.h>

/* Writes the command that sets the base of a segment into cmd. */
void port_gfxSegment(Gfx* cmd, int32_t segment, const void* base);
/* Re-points asset ids onto the active romhack overlay's entries; run once at start-up. */
void ResourceHelpers_BuildOverlayRepoints(void);
/* Releases every cached game asset (shutdown). */
void ResourceHelpers_ClearCache(void);
