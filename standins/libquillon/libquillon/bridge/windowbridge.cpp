// Stand-in for the window exports: there is no interpreter to tell.
#include "libquillon/bridge/windowbridge.h"

void GfxSetNativeDimensions(uint32_t, uint32_t) {}
