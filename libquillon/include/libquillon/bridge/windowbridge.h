#pragma once
/* The game window for plain code. Every function takes the window from the framework
 * context at each call; before there is one the Window functions answer 0 or false. */
#include "libquillon/bridge/export.h"

#include <stdbool.h>
#include <stdint.h>

/* Drawable size in pixels. */
QUILLON_EXPORT uint32_t WindowGetWidth(void);
QUILLON_EXPORT uint32_t WindowGetHeight(void);
/* Width divided by height. */
QUILLON_EXPORT float WindowGetAspectRatio(void);
QUILLON_EXPORT int32_t WindowGetPosX(void);
QUILLON_EXPORT int32_t WindowGetPosY(void);
QUILLON_EXPORT bool WindowIsFullscreen(void);
/* False once the window has been asked to close. */
QUILLON_EXPORT bool WindowIsRunning(void);

/* Depth at a window position, read back with the frame after GfxGetPixelDepthPrepare
 * queued it; 0 when the window is not the game window. */
QUILLON_EXPORT uint16_t GfxGetPixelDepth(float x, float y);
QUILLON_EXPORT void GfxGetPixelDepthPrepare(float x, float y);
/* The game window's interpreter stores the native render size of the game; nothing
 * happens once the interpreter is gone. */
QUILLON_EXPORT void GfxSetNativeDimensions(uint32_t width, uint32_t height);
