// Stand-in for the sprite replacement records: no sprite is handed out.
#include "core2/assetfetch.h"

void* asset_fetch_sprite(int32_t, SpriteDrawState** state) {
    *state = nullptr;
    return nullptr;
}
