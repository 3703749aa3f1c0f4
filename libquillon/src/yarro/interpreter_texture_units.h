#pragma once
// How the triangle code sizes the texture of a texture unit and maps texture
// coordinates onto it; the texture import sizes tiles with TileTexels too.
#include "yarro/texture_state.h"

#include <cstdint>

namespace Yarro {

// Texture size in texels as the shader normalises coordinates by, and the tile's size.
struct TextureUnitSizes {
    uint32_t Width;
    uint32_t Height;
    uint32_t TileWidth;
    uint32_t TileHeight;
};

// The tile unit 0 or 1 samples: the texture tile and the one after it, except that
// from tile 2 on both units sample the texture tile.
inline int TextureUnitTile(int unit, uint8_t textureTile) {
    return unit == 1 && textureTile < 2 ? textureTile + 1 : textureTile;
}

// A tile's width or height in texels from its 10.2 coordinates; 0 when empty.
uint32_t TileTexels(float upperLeft, float lowerRight);
// Applies a tile's coordinate shift: 1-10 divide, 11-15 multiply.
float ApplyTileShift(float coordinate, uint8_t shift);

} // namespace Yarro
