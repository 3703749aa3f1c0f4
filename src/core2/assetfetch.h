#pragma once
/* The game's assets by id, loaded through the port's resource layer. Game thread. */
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct SpriteDrawState SpriteDrawState;

/* The loaded model asset; null when it cannot be loaded. */
void* asset_fetch(int32_t assetId);
/* The size in bytes recorded by the last fetch that found its asset. */
int32_t asset_size_get(void);
/* Releases an asset handed out by asset_fetch. */
void asset_release(void* asset);
/* The loaded sprite asset, its draw state written to *state; null when it cannot be
 * loaded. */
void* asset_fetch_sprite(int32_t assetId, SpriteDrawState** state);
/* Releases a sprite handed out by asset_fetch_sprite and clears both slots. */
void asset_handle_clear(void** sprite, SpriteDrawState** state);

/* The kind the asset table gives an asset id: 1 for sprites. */
int32_t asset_kind_get(int32_t assetId);

/* Loads the model asset id through the port's resource layer; null when it cannot be
 * loaded. */
void* asset_fetch_model(int32_t assetId);

#ifdef __cplusplus
}
#endif
