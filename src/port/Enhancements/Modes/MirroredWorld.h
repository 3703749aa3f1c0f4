#pragma once
/* The mirrored-world mode as the game's projection set-up calls it. Game thread. */
#include "yarro/Gfx.h"

/* Appends the mirroring of the projection (one matrix, two commands) when the frame
 * is drawn mirrored, or the command that ends it; advances both cursors. */
void MirroredWorld_ApplyToDisplayList(Gfx** gfx, Mtx** mtx);
/* "gEnhancements.Modes.MirroredWorld.State": not 0 while the world is drawn mirrored. */
int32_t MirroredWorld_GetState(void);
/* Mark the start and the end of the world's mirrored draw. */
void MirroredWorld_BeginFrame(void);
void MirroredWorld_EndFrame(void);
/* Appends the command that restores the face culling when a mirrored draw inverted it. */
void MirroredWorld_RestoreCull(Gfx** gfx);
/* A model draw's mirror: when a mirror toggle is pending and the draw uses no bone
 * matrix list, scales the matrix stack's current matrix by (-1, 1, 1) and answers
 * true; the draw then brackets its geometry with the mirror commands. */
bool MirroredWorld_ConsumeToggle(bool matrixListInUse);
