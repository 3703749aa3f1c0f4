#pragma once
/* The piece collection's animation in place of the player's dance. Switched by
 * "gEnhancements.Backports.PlinketAnimation" and "gEnhancements.Cutscenes.
 * SkipPlinketDance"; game thread. */
#include <stdint.h>

/* A romhack asks for the animation whatever the variable says (for the process). */
void PieceDance_RequestSkip(void);
/* The maps on which the game's own dance stays; the array is not copied and must
 * outlive its use. A count of 0 or less clears the list. */
void PieceDance_SetMapList(const int32_t* maps, int32_t count);
/* A piece is being shown in its animation. */
bool PieceDance_IsShowing(void);
