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
/* Releases an asset handed out by asset_fetch: enters it into the frame's release
 * list (anim_texture_ref). */
void asset_release(void* asset);
/* The loaded sprite asset, its draw state written to *state; null when it cannot be
 * loaded. */
void* asset_fetch_sprite(int32_t assetId, SpriteDrawState** state);
/* When *sprite is set: clears both slots and answers true. */
bool asset_handle_clear(void** sprite, SpriteDrawState** state);

/* Where the console freed an asset: the pointer enters the current frame's release
 * list (an entry with the same pointer counts one more). The lists change roles once
 * per frame (texture_ref_swap), so a release is forgotten a frame later. */
void anim_texture_ref(void* pointer);
void texture_ref_take(void* pointer);
/* Enters *cell into the release list and clears it. */
void texture_ref_release(void** cell);
/* When *sprite is set: enters it into the release list, clears both slots and
 * answers true. */
bool asset_sprite_release(void** sprite, SpriteDrawState** state);
/* The count of the release entry of pointer in the current (0) or previous (1) list;
 * 0 when it has none. */
int32_t texture_ref_count(int32_t list, const void* pointer);

/* The kind the asset table gives an asset id: 1 for sprites. */
int32_t asset_kind_get(int32_t assetId);

/* Loads the model asset id through the port's resource layer; null when it cannot be
 * loaded or fails the model check (model_admit: checked once, a refusal logged once).
 * Every model the game draws or collides with comes through here. */
void* asset_fetch_model(int32_t assetId);

#ifdef __cplusplus
}
#endif
