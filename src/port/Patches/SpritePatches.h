#pragma once
/* The sprite patches: the prepared draw records of the game's sprites, built once per
 * sprite asset and shared by everything that draws it. Game thread. */

typedef struct SpriteDrawState SpriteDrawState;

#ifdef __cplusplus
extern "C" {
#endif

/* The prepared draw record of a loaded sprite asset (also known as the sprite's frame
 * textures), built on the first request with the sprite type -1 and the sprite's
 * display size and kept until the cache is cleared. Null for a null sprite or one
 * without frames, and when the game heap has no room (asked again next time). */
SpriteDrawState* SpritePatches_FindReplacement(void* sprite);
/* Frees every prepared record (the model cache's release, at map unload): records
 * handed out before are no longer valid. */
void SpritePatches_ClearTextureCache(void);

#ifdef __cplusplus
}
#endif
