#pragma once
/* The collectible dance: the short scene the player plays on collecting a piece.
 * A romhack may skip it, or choose the animations it draws from. Main thread at
 * start-up; the scene reads the choice on the game thread. */
#include <stdint.h>

/* From now on, collecting a piece plays no dance. */
void PieceDance_RequestSkip(void);
/* The dance picks its animation among these count ids (the list belongs to the
 * caller's static data). */
void PieceDance_SetAnimationList(const int32_t* animations, int32_t count);
