// Stand-in for the asset layer: nothing can be loaded.
#include "core2/assetfetch.h"

void* asset_fetch(int32_t) {
    return nullptr;
}
void* asset_fetch_sprite(int32_t, SpriteDrawState** state) {
    *state = nullptr;
    return nullptr;
}
void asset_handle_clear(void** sprite, SpriteDrawState** state) {
    *sprite = nullptr;
    *state = nullptr;
}
void* asset_fetch_model(int32_t assetId) {
    return nullptr;
}
int32_t asset_size_get(void) {
    return 0;
}
void asset_release(void*) {}
int32_t asset_kind_get(int32_t) {
    return 0;
}
