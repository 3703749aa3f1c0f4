#pragma once
#include <stdint.h>
/* Graphics patches the game consults while it culls. Game thread. */

/* Factor on the game's culling distances (1 at the game's own distance). */
float GraphicsPatches_GetDrawDistanceScale(void);
/* The draw-distance setting (1 to 6; 1 is the game's own distance). */
int32_t GraphicsPatches_GetDrawDistanceSetting(void);
/* Swaps the two vertex-copy buffers; the game host calls it before each game frame. */
void VertexCopy_SwapBuffers(void);
