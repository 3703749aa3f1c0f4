// Stand-in for the port's command writers: an empty command.
#include "port/ResourceHelpers.h"

void port_gfxSegment(Gfx* cmd, int32_t, const void*) {
    cmd->w0 = 0;
    cmd->w1 = 0;
}

void ResourceHelpers_BuildOverlayRepoints(void) {}

void ResourceHelpers_ClearCache(void) {}
