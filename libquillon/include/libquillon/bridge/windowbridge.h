#pragma once
/* The game window for plain code. */
#include "libquillon/bridge/export.h"

#include <stdint.h>

/* The game window's interpreter stores the native render size of the game. */
QUILLON_EXPORT void GfxSetNativeDimensions(uint32_t width, uint32_t height);
