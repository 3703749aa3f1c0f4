#pragma once
/* Frame-interpolation recording as the game calls it while it draws: each call
 * records one transformation of the current tick and returns at once when no
 * recording is running. Game thread. */
#include "yarro/Gfx.h"

/* A matrix written into destination (from the matrix stack's export). */
void FrameInterpolation_RecordMatrix(Mtx* destination, const MtxF* matrix);
/* A view rotation built from three single-axis rotations; destinations may be null. */
void FrameInterpolation_RecordTransform(Mtx* destination0, float angle0, Mtx* destination1, float angle1,
                                        Mtx* destination2, float angle2);
/* The camera position of the tick. */
void FrameInterpolation_RecordCamera(const float position[3]);
