#pragma once
/* Player colours: the six recolourable parts of the two player characters, applied
 * whenever a player model is drawn by rendering it with a recoloured copy of its
 * palettes and vertex colours. The local player's colours come from the
 * "gCosmetics." variables; the co-op client hands in those of its peers. Copies are
 * cached per owner and model (owner 0 is the local player). Game thread; no locks. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define PLAYER_COLOR_PARTS 6

/* For each part in index order (fur, shorts, feathers, beak and legs, backpack,
 * skin): enabled (0 or 1), red, green, blue. */
typedef struct PlayerColorBlock {
    uint8_t parts[PLAYER_COLOR_PARTS][4];
} PlayerColorBlock;

/* Fills the block from the console variables (defaults where unset); nothing for null. */
void PlayerColors_GetLocalColors(PlayerColorBlock* block);
/* Sets the model renderer's overrides for the next draw of the model: the recoloured
 * copy for the owner and colours, and the display-list copy that reads the model's
 * own textures. Nothing for a null model, an id that is not a player model, or a
 * model a mod replaces. */
void PlayerColors_RecolorTexture(uint32_t ownerId, uint32_t modelId, void* model, const PlayerColorBlock* block);
/* Removes every recoloured copy of the owner (a co-op client that left). */
void PlayerColors_ForgetOwner(uint32_t ownerId);
/* Empties the recolour cache (and the display-list copies, made again on need). */
void CosmeticsEditor_ResetTextureCache(void);

#ifdef __cplusplus
}
#endif
