#pragma once
#include "yarro/Gfx.h"

#include <stdint.h>
/* Graphics patches the game consults while it culls and draws models. Game thread. */

/* Factor on the game's culling distances (1 at the game's own distance). */
float GraphicsPatches_GetDrawDistanceScale(void);
/* The draw-distance setting (1 to 6; 1 is the game's own distance). */
int32_t GraphicsPatches_GetDrawDistanceSetting(void);
/* Swaps the two vertex-copy buffers; the game host calls it before each game frame. */
void VertexCopy_SwapBuffers(void);
/* Multiplies a model draw's distance scale and maximum distance by the draw-distance
 * factor (1 outside play and at the game's own distance); fade is the draw's distance
 * fade switch. */
void GraphicsPatches_ScaleDrawDistance(bool fade, float* distanceScale, float* maxDistance);
/* Whether a sprite of size at depth along the view is too small to draw (its size over
 * its depth below ratio, far away); never when override is set. */
bool GraphicsPatches_ShouldCullAtDistance(float depth, float size, float ratio, bool override);
/* Not 0 while levels of detail are switched off during play. */
int32_t GraphicsPatches_GetDisableLod(void);
/* Appends the level-of-detail override command after a model draw when a romhack asks
 * for it. */
void GraphicsPatches_EmitLodOverride(Gfx** gfx);
/* Keeps the count vertices a model draw moved (skinning) in the frame's vertex-copy
 * buffer, so interpolated frames draw them as the game did. */
void VertexCopy_Record(Gfx** gfx, const void* vertices, int32_t count);
/* The widescreen shift of a HUD element placed at x in the 292-unit frame. */
float GraphicsPatches_WidenCullX(float x);
