/*
 * Builds a display list call by call, and keeps the data its commands point at inside the scene.
 * Commands hold raw pointers, so matrices, viewports, vertex arrays and texel bytes go into
 * deques, where appending leaves earlier elements in place. State setters, loads and draws take
 * effect in call order, so state and textures must be set before the triangles that use them. Both
 * image loads and the palette load go through tile 7, while drawing reads tile 0. The scene must
 * outlive every use of the finished list.
 */
#include "GoldenScene.h"

#include "support/TextureCommands.h"
#include "yarro/interpreter_handlers.h"

namespace qztest {

namespace {

constexpr int32_t kUcode = Yarro::UCODE_Y3DEX2;

// Y3DEX2 opcodes and operands.
constexpr uint8_t kTri1 = 0x05;
constexpr uint8_t kTri2 = 0x06;
constexpr uint8_t kSetOtherModeL = 0xE2;
constexpr uint8_t kSetOtherModeH = 0xE3;
constexpr uint8_t kSetFillColorOp = 0xF7;
constexpr uint8_t kSetFogColorOp = 0xF8;
constexpr uint8_t kSetBlendColorOp = 0xF9;
constexpr uint8_t kSetPrimColorOp = 0xFA;
constexpr uint8_t kSetEnvColorOp = 0xFB;
// Matrix parameters as the command carries them (the push bit inverted).
constexpr uint32_t kMtxProjectionLoad = (0x04 | 0x02) ^ 0x01;
constexpr uint32_t kMtxModelviewLoad = 0x02 ^ 0x01;
constexpr uint32_t kMovememViewport = 8;
constexpr uint32_t kMovewordFog = 8;
constexpr uint8_t kRgba = 0;
constexpr uint8_t kColourIndex = 2;
constexpr uint8_t kSize4 = 0;
constexpr uint8_t kSize16 = 2;
constexpr uint8_t kLoadTileIndex = 7;

// The Y3DEX2 other-mode operands that replace length bits from position on.
uint32_t OtherModeOperand(uint32_t position, uint32_t length) {
    // The shift is counted from the top of the word and the length is stored less one. Bits 20-21
    // give (32 - 20 - 2) << 8 | 1 = 0xA01, and the whole word gives 0x1F. Length must be at least
    // 1 and position + length at most 32, or the unsigned subtractions wrap.
    return (32 - position - length) << 8 | (length - 1);
}

} // namespace

Scene::Scene() {
    const Mtx& identity = mMatrices.emplace_back(IdentityMatrix());
    mList.Op(op::kY3dex2Mtx, kMtxProjectionLoad, Pointer(&identity));
    mList.Op(op::kY3dex2Mtx, kMtxModelviewLoad, Pointer(&identity));
    Viewport(0, 0, 320, 240);
    Scissor(0, 0, 320, 240);
    GeometryMode(0, 0);
    OtherModeL(0);
    CycleType(kOneCycle);
}

Scene& Scene::Viewport(int x, int y, int width, int height) {
    // Half sizes and centre in quarter pixels.
    const auto quarter = [](int twice) { return static_cast<int16_t>(twice * 2); };
    // Half of 320 pixels in quarter pixels is 320 * 2 = 640, and the centre of a full screen is
    // (640, 480). Doubling x before adding the width keeps the centre of an odd width exact.
    const Vp& viewport = mViewports.emplace_back(Vp { { quarter(width), quarter(height), 511, 0 },
                                                      { quarter(2 * x + width), quarter(2 * y + height), 511, 0 } });
    mList.Op(op::kY3dex2Movemem, kMovememViewport, Pointer(&viewport));
    return *this;
}

Scene& Scene::Scissor(int x, int y, int width, int height) {
    Gfx scissor;
    GfxSetScissor(&scissor, x, y, x + width, y + height);
    mList.Raw(scissor.w0, scissor.w1);
    return *this;
}

Scene& Scene::Vertices(const std::vector<ShadeVertex>& vertices, uint32_t first) {
    // One array per call, so a later call never moves vertices that an earlier command points at.
    std::vector<Vtx>& stored = mVertices.emplace_back();
    for (const ShadeVertex& v : vertices) {
        Vtx& o = stored.emplace_back();
        o.pos[0] = v.x;
        o.pos[1] = v.y;
        o.pos[2] = v.z;
        o.texCoord[0] = v.s;
        o.texCoord[1] = v.t;
        o.colour[0] = v.r;
        o.colour[1] = v.g;
        o.colour[2] = v.b;
        o.colour[3] = v.a;
    }
    const auto count = static_cast<uint32_t>(stored.size());
    // The address is taken only after the loop, since growing the vector may move it. The operand
    // carries the slot after the last vertex, not the first: four vertices from slot 0 give 4 <<
    // 12 | 4 << 1 = 0x4008.
    mList.Op(op::kY3dex2Vtx, count << 12 | ((first + count) & 0x7F) << 1, Pointer(stored.data()));
    return *this;
}

Scene& Scene::Triangle(uint8_t a, uint8_t b, uint8_t c) {
    mList.Op(kTri1, Tri7(a, b, c));
    return *this;
}

Scene& Scene::Quad(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
    // The triangles share the diagonal a-c, so the corners must run in order around the outline.
    mList.Op(kTri2, Tri7(a, b, c), Tri7(a, c, d));
    return *this;
}

Scene& Scene::GeometryMode(uint32_t clear, uint32_t set) {
    // The first operand is a mask of the bits to keep, hence the inversion: clearing 0x1 sends
    // 0xFFFFFE.
    mList.Op(op::kY3dex2GeometryMode, ~clear & 0xFFFFFF, set);
    return *this;
}

Scene& Scene::OtherModeL(uint32_t word) {
    // All 32 bits are replaced, so flags from an earlier call are lost; pass every wanted flag
    // ORed together.
    mList.Op(kSetOtherModeL, OtherModeOperand(0, 32), word);
    return *this;
}

Scene& Scene::CycleType(uint32_t cycle) {
    // Only bits 20-21 change; the rest of the high word stays as it was.
    mList.Op(kSetOtherModeH, OtherModeOperand(20, 2), (cycle & 3) << 20);
    return *this;
}

Scene& Scene::Combine(const CombineCycle& cycle0, const CombineCycle& cycle1) {
    const CombineWords words = SetCombineWords(cycle0, cycle1);
    mList.Raw(words.w0, words.w1);
    return *this;
}

Scene& Scene::Color(uint8_t opcode, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    // Widening comes before the shift because a uint8_t promotes to int, where 255 << 24 would
    // reach the sign bit.
    mList.Op(opcode, 0, uint64_t { r } << 24 | uint64_t { g } << 16 | uint64_t { b } << 8 | a);
    return *this;
}

Scene& Scene::PrimColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Color(kSetPrimColorOp, r, g, b, a);
}

Scene& Scene::EnvColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Color(kSetEnvColorOp, r, g, b, a);
}

Scene& Scene::FogColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Color(kSetFogColorOp, r, g, b, a);
}

Scene& Scene::BlendColor(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    return Color(kSetBlendColorOp, r, g, b, a);
}

Scene& Scene::FillColor(uint16_t texel5551) {
    // The 16-bit fill colour twice, as for a 16-bit colour image.
    mList.Op(kSetFillColorOp, 0, uint64_t { texel5551 } << 16 | texel5551);
    return *this;
}

Scene& Scene::Fog(int16_t multiplier, int16_t offset) {
    // The casts to uint16_t stop a negative offset from sign-extending over the multiplier: 2 and
    // -1 pack to 0x0002FFFF.
    mList.Op(op::kY3dex2MoveWord, kMovewordFog << 16,
             uint64_t { static_cast<uint16_t>(multiplier) } << 16 | static_cast<uint16_t>(offset));
    return *this;
}

Scene& Scene::TextureOn() {
    // Level 0, tile 0, on; scale 0xFFFF in s and t.
    mList.Op(op::kY3dex2Texture, 2, 0xFFFFFFFFu);
    return *this;
}

Scene& Scene::ColourImage() {
    mList.Op(op::kSetCImg, 0, Pointer(mColourImage.data()));
    return *this;
}

const uint8_t* Scene::Texels(const std::vector<uint16_t>& texels) {
    std::vector<uint8_t>& bytes = mTexels.emplace_back();
    for (const uint16_t texel : texels) {
        // High byte first whatever the host's byte order: 0xF801 is stored as F8 01.
        bytes.push_back(static_cast<uint8_t>(texel >> 8));
        bytes.push_back(static_cast<uint8_t>(texel));
    }
    return bytes.data();
}

const uint8_t* Scene::Nibbles(const std::vector<uint8_t>& texels) {
    std::vector<uint8_t>& bytes = mTexels.emplace_back();
    // Texels are taken in pairs, so the last one of an odd count is dropped: 1, 2, 3 gives the
    // single byte 0x12.
    for (size_t i = 0; i + 1 < texels.size(); i += 2) {
        bytes.push_back(static_cast<uint8_t>((texels[i] & 15) << 4 | (texels[i + 1] & 15)));
    }
    return bytes.data();
}

Scene& Scene::LoadPalette(const uint8_t* entries, uint32_t count, uint8_t palette) {
    SetTimg(mList, kRgba, kSize16, 1, Pointer(entries));
    // Palettes sit in the upper half of texture memory, 16 words apart, so palette 2 starts at
    // 288. A count above 16 runs on into the following palettes.
    SetTile(mList, { .format = kRgba, .size = kSize4, .tmem = 256 + 16u * palette, .tile = kLoadTileIndex });
    LoadTlut(mList, kLoadTileIndex, count);
    return *this;
}

Scene& Scene::LoadPaletteImage(const uint8_t* indices, uint32_t width, uint32_t height, uint8_t palette) {
    // Loaded as 16-bit words, four indices each.
    SetTimg(mList, kColourIndex, kSize16, 1, Pointer(indices));
    SetTile(mList, { .format = kColourIndex, .size = kSize16, .tile = kLoadTileIndex });
    // The operand is the index of the last 16-bit word: 32 x 32 indices make 256 words, so 255.
    LoadBlock(mList, kLoadTileIndex, width * height / 4 - 1);
    // A row of 32 indices is 16 bytes, or 2 words. The division truncates, so a width that is not
    // a multiple of 16 would give rows the wrong stride.
    SetTile(mList, { .format = kColourIndex, .size = kSize4, .line = width / 2 / 8, .tile = 0, .palette = palette });
    SetTileSize(mList, 0, 0, 0, (width - 1) * 4, (height - 1) * 4);
    return *this;
}

Scene& Scene::RenderTile(uint32_t width, uint32_t height, uint8_t mode, uint8_t mask) {
    // Rows in 64-bit words.
    SetTile(mList, { .format = kRgba,
                     .size = kSize16,
                     .line = width * 2 / 8,
                     .tile = 0,
                     .cmt = mode,
                     .maskt = mask,
                     .cms = mode,
                     .masks = mask });
    // Tile corners are inclusive and in quarter texels: a width of 8 ends at 7 * 4 = 28.
    SetTileSize(mList, 0, 0, 0, (width - 1) * 4, (height - 1) * 4);
    return *this;
}

Scene& Scene::LoadImageByBlock(const uint8_t* texels, uint32_t width, uint32_t height, uint8_t mode, uint8_t mask) {
    SetTimg(mList, kRgba, kSize16, 1, Pointer(texels));
    SetTile(mList, { .format = kRgba, .size = kSize16, .tile = kLoadTileIndex });
    // The block is one run of texels without row steps, ending at index 63 for an 8 x 8 image.
    LoadBlock(mList, kLoadTileIndex, width * height - 1);
    return RenderTile(width, height, mode, mask);
}

Scene& Scene::LoadImageByTile(const uint8_t* texels, uint32_t width, uint32_t height) {
    // Unlike the block load, this one steps through rows, so the image needs its real width and
    // the load tile its line length.
    SetTimg(mList, kRgba, kSize16, width, Pointer(texels));
    SetTile(mList, { .format = kRgba, .size = kSize16, .line = width * 2 / 8, .tile = kLoadTileIndex });
    LoadTile(mList, kLoadTileIndex, 0, 0, (width - 1) * 4, (height - 1) * 4);
    return RenderTile(width, height);
}

// Call it once, after the last command; the reference returned is to the scene's own list.
DisplayList& Scene::Finish() {
    mList.End(kUcode);
    return mList;
}

std::vector<uint16_t> Checkerboard(uint16_t even, uint16_t odd) {
    std::vector<uint16_t> texels;
    for (int y = 0; y < 8; y++) {
        for (int x = 0; x < 8; x++) {
            texels.push_back((x + y) % 2 == 0 ? even : odd);
        }
    }
    return texels;
}

std::vector<uint16_t> Quadrants(uint32_t size, uint16_t upperLeft, uint16_t upperRight, uint16_t lowerLeft,
                                uint16_t lowerRight) {
    std::vector<uint16_t> texels;
    // For an odd size the right and lower parts get the extra texel: size 5 splits into 2 and 3.
    const uint32_t half = size / 2;
    for (uint32_t y = 0; y < size; y++) {
        for (uint32_t x = 0; x < size; x++) {
            texels.push_back(y < half ? (x < half ? upperLeft : upperRight) : (x < half ? lowerLeft : lowerRight));
        }
    }
    return texels;
}

} // namespace qztest
