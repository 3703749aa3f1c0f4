#pragma once
// Writers for the texture commands: the image, tiles and texture-memory loads, and the
// screen rectangles that draw with them. Fields go where the command layouts put them;
// nothing is checked beyond the field masks.
#include "support/DisplayListBuilder.h"

#include <cstdint>

namespace qztest {

namespace op {
constexpr uint8_t kSetTimgHash = 0x20;
constexpr uint8_t kSetTimgFb = 0x23;
constexpr uint8_t kSetTimgFilepath = 0x25;
constexpr uint8_t kInvalTexCache = 0x34;
constexpr uint8_t kRegBlendedTex = 0x3F;
constexpr uint8_t kSetTileSizeInterp = 0x45;
constexpr uint8_t kSetTargetInterpIndex = 0x46;
constexpr uint8_t kLoadBlockWide = 0x47;
constexpr uint8_t kSetTileSizeLerp = 0x4A;
constexpr uint8_t kTexRect = 0xE4;
constexpr uint8_t kTexRectFlip = 0xE5;
constexpr uint8_t kLoadTlut = 0xF0;
constexpr uint8_t kSetTileSize = 0xF2;
constexpr uint8_t kLoadBlock = 0xF3;
constexpr uint8_t kLoadTile = 0xF4;
constexpr uint8_t kSetTile = 0xF5;
constexpr uint8_t kFillRect = 0xF6;
constexpr uint8_t kSetTimg = 0xFD;
} // namespace op

// A tile as G_SETTILE describes it.
struct TileSpec {
    uint8_t format = 0;
    uint8_t size = 2;
    uint32_t line = 0;
    uint32_t tmem = 0;
    uint8_t tile = 0;
    uint8_t palette = 0;
    uint8_t cmt = 0;
    uint8_t maskt = 0;
    uint8_t shiftt = 0;
    uint8_t cms = 0;
    uint8_t masks = 0;
    uint8_t shifts = 0;
};

void SetTimg(DisplayList& list, uint8_t format, uint8_t size, uint32_t width, uint64_t address);
void SetTile(DisplayList& list, const TileSpec& tile);
// Coordinates in quarter texels.
void SetTileSize(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt);
void LoadBlock(DisplayList& list, uint8_t tile, uint32_t lrs);
void LoadTile(DisplayList& list, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt);
void LoadTlut(DisplayList& list, uint8_t tile, uint32_t count);

// G_TEXRECT (or G_TEXRECTFLIP): corners in quarter pixels, the texture origin in
// 10.5 texels and the steps per pixel in 5.10.
void TexRect(DisplayList& list, uint8_t opcode, uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry, uint8_t tile,
             int16_t uls, int16_t ult, int16_t dsdx, int16_t dtdy);
// G_FILLRECT with corners in quarter pixels.
void FillRect(DisplayList& list, uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry);

} // namespace qztest
