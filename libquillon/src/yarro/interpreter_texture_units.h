#pragma once
// How the triangle code sizes the texture of a texture unit and maps texture
// coordinates onto it; the texture import sizes its textures with the same helpers.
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
// Limits a texture's size to what the tile reads: to a mask at least as large as the
// tile, and to the tile itself when clamped or when the texture's area only a little
// exceeds the tile's (mismatch).
void LimitToTile(const TileDescriptor& tile, uint32_t tileWidth, uint32_t tileHeight, bool mismatch, uint32_t& width,
                 uint32_t& height);
// Applies a tile's coordinate shift: 1-10 divide, 11-15 multiply.
float ApplyTileShift(float coordinate, uint8_t shift);

} // namespace Yarro
