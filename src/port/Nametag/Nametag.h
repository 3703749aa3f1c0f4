#pragma once
/* Name tags over the other players' characters. The game thread queues the tags while
 * it draws the players (projected to the game's screen once, when queued) and files
 * them under the frame it hands over; the main thread takes them when it presents that
 * frame and draws them over the picture, moving each tag between its place in the
 * previous and the current frame while a frame is interpolated. The store of handed
 * frames has one mutex and never holds more than nine frames. */
#include "core1/vec3.h"

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The screen position of a world point, false when it is not on screen. */
typedef bool (*NametagProjector)(const Vec3f* point, float* x, float* y);
/* The distance of a world point to the camera. */
typedef float (*NametagDistanceFunc)(const Vec3f* point);
/* The width or height of the game's screen. */
typedef int32_t (*NametagScreenSizeFunc)(void);

/* Installed once at boot; null uninstalls. */
void Nametag_SetProjector(NametagProjector projector);
void Nametag_SetDistanceFunc(NametagDistanceFunc distance);
void Nametag_SetScreenSize(NametagScreenSizeFunc width, NametagScreenSizeFunc height);

/* Game thread. Queues a tag for the point: nothing for a null text, an alpha of 0 or
 * less, or without a projector; an alpha above 1 counts as 1. */
void Nametag_Queue(int32_t id, float x, float y, float z, const char* text, float alpha);
/* The "OnPlayerDraw" listener: after each player draw the queue holds exactly the tags
 * queued during it. */
void Nametag_OnPlayerDraw(void* args);
/* 1 near the camera, falling to 0 over the last quarter of limit (at most 500 units)
 * and 0 from limit on; 1 without a distance function. */
float Nametag_FadeFactor(float x, float y, float z, float limit);
/* Files the queued tags and the screen size under the frame's display list. */
void Nametag_Flush(const void* framebuffer);

/* Main thread. Where between the previous (0) and the current (1) game frame the frame
 * being drawn lies; values outside 0..1 are clamped. */
void Nametag_SetInterpolationFraction(float fraction);
/* Makes the tags filed under the frame the current draw list (the previous list is
 * kept for interpolation); a frame with none filed draws no tags. */
void Nametag_SelectFrame(const void* framebuffer, bool interpolate);

#ifdef __cplusplus
}
#endif
