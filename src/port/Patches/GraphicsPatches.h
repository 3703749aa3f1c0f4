#pragma once
/* Graphics patches the game consults while it culls. Game thread. */

/* Factor on the game's culling distances (1 at the game's own distance). */
float GraphicsPatches_GetDrawDistanceScale(void);
/* Swaps the two vertex-copy buffers; the game host calls it before each game frame. */
void VertexCopy_SwapBuffers(void);
