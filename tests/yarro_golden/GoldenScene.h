#pragma once
// A display list for one picture in the Y3DEX2 dialect, with the records its commands
// point at (matrices, viewport, vertices, texels) kept alive beside it. Positions are
// given in clip space: the matrices are identities, so x and y from -1 to 1 span the
// 320 by 240 screen (y up) and w is 1.
#include "support/CombineModes.h"
#include "support/DisplayListBuilder.h"

#include <cstdint>
#include <deque>
#include <vector>

namespace qztest {

// Geometry-mode bits of the dialect.
constexpr uint32_t kGeometryZBuffer = 0x1;
constexpr uint32_t kGeometryFogOn = 0x10000;

// Other-mode low word (L) bits.
constexpr uint32_t kAlphaCompareThreshold = 0x1;
constexpr uint32_t kDepthCompare = 1u << 4;
constexpr uint32_t kDepthUpdate = 1u << 5;
constexpr uint32_t kCoverageTimesAlpha = 1u << 12;
// Blender cycle 1: memory in M (with 1 - A in B) mixes by the pixel's alpha.
constexpr uint32_t kBlendWithMemory = 1u << 22;
// Blender cycle 1: the fog colour in P, by the shade alpha (the fog factor).
constexpr uint32_t kBlendFogShade = 3u << 30;
// Blender cycle 1: the blend colour in P, by the fog colour's alpha.
constexpr uint32_t kBlendBlendColour = 2u << 30;

// Texture coordinate modes of a tile.
constexpr uint8_t kWrap = 0;
constexpr uint8_t kMirror = 1;
constexpr uint8_t kClamp = 2;

// Cycle types (other-mode high word bits 20-21).
constexpr uint32_t kOneCycle = 0;
constexpr uint32_t kTwoCycles = 1;
constexpr uint32_t kCopyCycle = 2;
constexpr uint32_t kFillCycle = 3;

struct ShadeVertex {
    float x, y, z;
    uint8_t r, g, b, a;
    // Texture coordinates in 10.5 texels.
    int16_t s = 0, t = 0;
};

class Scene {
  public:
    // Identity matrices, a viewport and scissor over the screen, no geometry mode.
    Scene();

    // G_VTX of the vertices into slots first...
    Scene& Vertices(const std::vector<ShadeVertex>& vertices, uint32_t first = 0);
    Scene& Triangle(uint8_t a, uint8_t b, uint8_t c);
    // Two triangles: (a, b, c) and (a, c, d).
    Scene& Quad(uint8_t a, uint8_t b, uint8_t c, uint8_t d);

    // The viewport and the scissor in screen pixels from the top left.
    Scene& Viewport(int x, int y, int width, int height);
    Scene& Scissor(int x, int y, int width, int height);
    Scene& GeometryMode(uint32_t clear, uint32_t set);
    // The whole low word of the other mode.
    Scene& OtherModeL(uint32_t word);
    Scene& CycleType(uint32_t cycle);
    Scene& Combine(const CombineCycle& cycle0, const CombineCycle& cycle1);
    Scene& Combine(const CombineCycle& both) { return Combine(both, both); }
    Scene& PrimColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    Scene& EnvColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    Scene& FogColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    Scene& BlendColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255);
    Scene& FillColor(uint16_t texel5551);
    // Fog factor = multiplier x z / w + offset.
    Scene& Fog(int16_t multiplier, int16_t offset);
    // G_TEXTURE with full scale on tile 0.
    Scene& TextureOn();
    // A colour image apart from the depth image, so fills paint colour.
    Scene& ColourImage();

    // 16-bit texels (5-5-5-1, stored big-endian) kept for the list's lifetime.
    const uint8_t* Texels(const std::vector<uint16_t>& texels);
    // 4-bit texels packed two a byte, kept for the list's lifetime.
    const uint8_t* Nibbles(const std::vector<uint8_t>& texels);
    // Loads a width x height 16-bit RGBA image into tile 0 through G_LOADBLOCK on the
    // load tile, or through G_LOADTILE. Tile 0 repeats the image as the mode (wrap,
    // mirror or clamp) and mask (log2 of the repeat) say in both directions; without a
    // mask it clamps.
    Scene& LoadImageByBlock(const uint8_t* texels, uint32_t width, uint32_t height, uint8_t mode = 0, uint8_t mask = 0);
    // Loads count 16-bit palette entries as palette number palette (16 entries each).
    Scene& LoadPalette(const uint8_t* entries, uint32_t count, uint8_t palette);
    // Loads a width x height image of 4-bit palette indices (two a byte, the first in the
    // high half; width a multiple of 16) into tile 0, which reads palette number palette.
    Scene& LoadPaletteImage(const uint8_t* indices, uint32_t width, uint32_t height, uint8_t palette);
    Scene& LoadImageByTile(const uint8_t* texels, uint32_t width, uint32_t height);

    // Ends the list and returns it.
    DisplayList& Finish();
    DisplayList& List() { return mList; }

  private:
    Scene& Color(uint8_t opcode, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    Scene& RenderTile(uint32_t width, uint32_t height, uint8_t mode = 0, uint8_t mask = 0);

    DisplayList mList;
    std::deque<Mtx> mMatrices;
    std::deque<Vp> mViewports;
    std::deque<std::vector<Vtx>> mVertices;
    std::deque<std::vector<uint8_t>> mTexels;
    std::vector<uint16_t> mColourImage = std::vector<uint16_t>(320 * 240);
};

// A 16-bit texel from 5-bit channels and the coverage bit.
constexpr uint16_t Texel5551(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    return static_cast<uint16_t>((r & 31) << 11 | (g & 31) << 6 | (b & 31) << 1 | (a & 1));
}

// An 8 x 8 checkerboard: texel (x, y) has the first colour when x + y is even.
std::vector<uint16_t> Checkerboard(uint16_t even, uint16_t odd);
// A size x size image of four squares: upper left, upper right, lower left, lower right.
std::vector<uint16_t> Quadrants(uint32_t size, uint16_t upperLeft, uint16_t upperRight, uint16_t lowerLeft,
                                uint16_t lowerRight);

} // namespace qztest
