#pragma once
#include "yarro/Gfx.h"

#include <stdint.h>
/* Graphics patches the game consults while it culls and draws models: the draw
 * distance, the level-of-detail switch, the cull override, the HUD's widescreen shift
 * and a few render-state fixes. Game thread. */

/* Bits of the cull override: while any is set, "OnGeoCull" is raised for every
 * geometry node the game tests. */
#define GRAPHICS_CULL_OVERRIDE_DEBUGGER 1
#define GRAPHICS_CULL_OVERRIDE_FAR_GEOMETRY 2

/* Factor on the game's culling distances: setting + 0.1 during play and pause, 1 at
 * the game's own distance and in every other mode. */
float GraphicsPatches_GetDrawDistanceScale(void);
/* The draw-distance setting (1 to 6; 1 is the game's own distance). */
int32_t GraphicsPatches_GetDrawDistanceSetting(void);
/* ORs bits into the cull override when on, else clears them. */
void GraphicsPatches_SetCullOverride(uint32_t bits, bool on);
/* The cull override's bits (0: the geometry cull hook does nothing). */
uint32_t GraphicsPatches_GetCullOverride(void);
/* Swaps the two vertex-copy buffers; the game host calls it before each game frame. */
void VertexCopy_SwapBuffers(void);
/* Multiplies a model draw's distance scale and maximum distance by the draw-distance
 * factor (1 outside play and at the game's own distance); the first argument (the
 * draw's distance fade switch) is not used. */
void GraphicsPatches_ScaleDrawDistance(bool fade, float* distanceScale, float* maxDistance);
/* Whether a sprite of size at depth along the view is too small to draw: never when
 * override is set, else depth > 3000 × scale and ratio > size / depth × scale. */
bool GraphicsPatches_ShouldCullAtDistance(float depth, float size, float ratio, bool override);
/* Not 0 while levels of detail are switched off during play and pause. */
int32_t GraphicsPatches_GetDisableLod(void);
/* Also known as the texture look-up-table reset: while a romhack is active, appends
 * the command that switches palette look-up off after a model's geometry, so a hack
 * model that leaves it on does not spoil the next model. */
void GraphicsPatches_EmitLodOverride(Gfx** gfx);
/* Keeps the count vertices a model draw moved (skinning) in the frame's vertex-copy
 * buffer and points segment 1 at the copy, so the frame presented later still reads
 * them; nothing (the model's own vertices stay in use) when they do not fit. */
void VertexCopy_Record(Gfx** gfx, const void* vertices, int32_t count);
/* Also known as the HUD edge offset: the widescreen shift of a HUD element placed at
 * x in the 292-unit frame: the extra half-width of a wide picture, to the left for x
 * left of the centre band (146 ± 32), to the right right of it, 0 inside. */
float GraphicsPatches_WidenCullX(float x);
