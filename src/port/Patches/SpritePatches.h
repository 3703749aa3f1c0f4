#pragma once
/* The sprite patches: the prepared draw records of the game's sprites, built once per
 * sprite asset and shared by everything that draws it, and the pause menu's picture
 * titles. Game thread. */

#include <stdbool.h>
#include <stdint.h>

typedef struct SpriteDrawState SpriteDrawState;

#ifdef __cplusplus
extern "C" {
#endif

/* The prepared draw record of a loaded sprite asset (also known as the sprite's frame
 * textures), built on the first request with the sprite type -1 and the sprite's
 * display size and kept until the cache is cleared. Null for a null sprite or one
 * without frames, and when the game heap has no room (asked again next time). */
SpriteDrawState* SpritePatches_FindReplacement(void* sprite);
/* Forgets every prepared record (the model cache's release, at map unload): records
 * handed out before must not be used again; each is freed once the graphics tasks
 * begun before the call have been presented. A record is built with the draw state
 * the caller set left as it was. */
void SpritePatches_ClearTextureCache(void);

/* The pause menu's picture title of a world page (0 to 11; another page is none): a
 * new page drops the old title and builds its own from sprite asset 5632 + page,
 * recoloured by the pause font on the current world's page and by the map's font
 * elsewhere; each call grows it by a tenth up to its full size. True while a title
 * picture exists (the text title is then skipped). */
bool SpritePatches_AdvanceWorldTitle(int32_t page);
/* The title picture and where it is drawn: its grown size (kept within 92 % of the
 * frame width), centred across the frame and on centreY; null without a title. */
const void* SpritePatches_GetWorldTitle(float centreY, float* x, float* y, float* width, float* height);
/* Drops the title (the pause menu's release). */
void SpritePatches_ResetWorldTitle(void);

#ifdef __cplusplus
}
#endif
