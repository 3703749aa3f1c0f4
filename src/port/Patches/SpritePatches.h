#pragma once
/* The sprite patches: the prepared draw records of the game's sprites. Game thread. */

typedef struct SpriteDrawState SpriteDrawState;

/* The prepared draw record of a loaded sprite asset (kept for up to 256 sprites; it
 * sets the sprite type -1 and the sprite's display size). */
SpriteDrawState* SpritePatches_FindReplacement(void* sprite);
