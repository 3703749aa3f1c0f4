// The print buffer: 32 screen-text requests a frame, drawn glyph by glyph into the
// frame's display list by font_print_draw, with the style commands that change the
// drawing state between and inside texts.
#include "core1/gfxbuf.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core2/font/font_internal.h"
#include "core2/util/rand.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/Interpolation/FrameInterpolation.h"
#include "port/ResourceHelpers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kSource = "src/core2/font/print";
constexpr int32_t kSpriteHdLine = 767;
constexpr int32_t kBoldFontHdLine = 772;
constexpr const char* kScope = "printbuffer";

constexpr uint8_t kCommandByte = 253;
constexpr uint8_t kPageOneByte = 254;
constexpr uint8_t kPageTwoByte = 255;
constexpr uint8_t kSpaceByte = 32;
constexpr uint8_t kPackSpaceByte = 15;
constexpr uint8_t kSmallFirstByte = 33;
constexpr uint8_t kLastExtendedByte = 252;
constexpr uint8_t kPackGlyph253Byte = 54;
constexpr int32_t kPackGlyph253 = 253;
constexpr int32_t kPageGlyphs = 256;
// The small font needs the other style letter when it has more glyphs than this.
constexpr int32_t kSmallFontGlyphsWithOtherStyle = 65;
constexpr float kProportionalSpace = 0.8f;
constexpr float kJitter = 2.0f;
constexpr int32_t kKerningGap = 4;

enum : uint32_t { kFmtRgba = 0, kFmtCi = 2, kFmtIa = 3, kFmtI = 4 };
enum : uint32_t { kSiz4 = 0, kSiz8 = 1, kSiz16 = 2, kSiz32 = 3 };
constexpr uint32_t kTileClamp = 2;
constexpr uint32_t kRenderTile = 0;
constexpr uint32_t kRampTile = 1;
constexpr uint32_t kLoadTile = 7;
// Texture memory addresses count 64-bit words. The palette goes in the upper half, where palette
// lookups read it, and image texels start at word 0.
constexpr uint32_t kPaletteTmem = 256;
constexpr uint32_t kRampTmem = 384;
// With clipping on, glyph rows start this many texels down the tile so that the
// ramp's tile can begin above them.
constexpr int32_t kClipRowOrigin = 256;
// The last whole row a 12-bit tile coordinate with two fraction bits can name: 1023 * 4 is 4092,
// within 4095.
constexpr int32_t kMaxTileRow = 1023;
constexpr int32_t kRampWidth = 32;
constexpr int32_t kRampRows = 3;

constexpr uint32_t kOpCall = 0x06;
constexpr uint32_t kOpWideTextureRect = 0x37;
constexpr uint32_t kOpSetPrimColour = 0xFA;
constexpr uint32_t kOpTwoTriangles = 0xB1;
// Gradient quads lie between the orthographic projection's near and far planes.
constexpr float kQuadDepth = -10.0f;
constexpr uint32_t kWideCoordinateMask = 0xFFFFFF;
// The most commands one glyph or one box takes.
constexpr int32_t kGlyphCommands = 28;

constexpr Gfx kEnd = { uint64_t { G_ENDDL } << 24, 0 };
// Run through a call command in font_print_draw and not copied, so it has to end in kEnd; the
// other command arrays are copied inline and have no end command.
const Gfx kPrintSetup[] = {
    { 0xE7000000, 0 },          { 0xB6000000, 0x001F3205 }, { 0xB7000000, 0x00080204 },
    { 0xBB000001, 0x80008000 }, { 0xBA001402, 0 },          { 0xB900031D, 0x00504240 },
    { 0xBA001301, 0 },          { 0xBA000C02, 0x00002000 }, kEnd,
};
constexpr Gfx kPrintClosing[] = { { 0xE7000000, 0 }, { 0xBA001301, 0x00080000 }, { 0xBA000C02, 0x00002000 } };

constexpr Gfx kBoxCombine = { 0xFCFFFFFF, 0xFFFDF6FB };
// Black with an alpha of 100 out of 255, so about 39 percent of the box's colour covers the
// picture behind it.
constexpr uint32_t kBoxColour = 0x00000064;
constexpr Gfx kTextureCombine = { 0xFCFFFFFF, 0xFFFCF279 };
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr Gfx kSmallFontCombine = { 0xFC119623, 0xFF2FFFFF };
constexpr Gfx kClipOn[] = {
    { 0xBA001402, 0x00100000 }, { 0xB900031D, 0x0C184240 }, { 0xBA001001, 0 }, { 0xFCFF95FF, 0xFFFCFE38 }
};
// Undoes kClipOn. The words 0xBA001402 and 0xB900031D get the same values as in kPrintSetup, so a
// change to either there has to be made here too.
constexpr Gfx kClipOff[] = {
    kTextureCombine, { 0xBA001402, 0 }, { 0xBA001001, 0x00010000 }, { 0xB900031D, 0x00504240 }
};
constexpr Gfx kGradientOn[] = { { 0xBA001301, 0x00080000 }, { 0xFA000000, 0x000000FF }, { 0xFCFF99FF, 0xFF30FE7F } };
constexpr Gfx kGradientOff[] = { kTextureCombine, { 0xBA001301, 0 } };
constexpr Gfx kPaletteOn = { 0xBA000E02, 0x8000 };
constexpr Gfx kPaletteOff = { 0xBA000E02, 0 };
constexpr Gfx kFilterBilinear = { 0xBA000C02, 0x2000 };
constexpr Gfx kFilterPoint = { 0xBA000C02, 0 };

// Rows of 32 intensity texels: clear, half and full.
alignas(8) const std::array<uint8_t, kRampWidth* kRampRows> kClipRamp = [] {
    // The array starts zeroed, which already makes the first row the clear one; only the half and
    // full rows are filled in.
    std::array<uint8_t, kRampWidth * kRampRows> ramp {};
    for (int32_t x = 0; x < kRampWidth; x++) {
        ramp[kRampWidth + x] = 127;
        ramp[2 * kRampWidth + x] = 255;
    }
    return ramp;
}();

// A slot is in use exactly while its text is not null. The text is held by pointer, so the caller
// has to keep the string alive and unchanged until the frame's font_print_draw.
struct PrintBuffer {
    std::array<PrintRequest, FONT_PRINT_SLOTS> slots {};
    // The slot claimed last; -1 before any.
    int32_t last = -1;
    // The colour given to requests claimed from now on. It outlives font_print_buffer_clear, and
    // its alpha stays 255 because font_set_colour writes only the first three bytes.
    uint8_t colour[4] = { 255, 255, 255, 255 };
};

PrintBuffer sBuffer;

// How an image kind loads: its format, texel size and bits per texel.
struct ImageFormat {
    uint32_t fmt;
    uint32_t siz;
    int32_t bits;
};

ImageFormat FormatOf(int32_t kind) {
    switch (kind) {
        case FONT_IMAGE_CI8:
            return { kFmtCi, kSiz8, 8 };
        case FONT_IMAGE_I4:
            return { kFmtI, kSiz4, 4 };
        case FONT_IMAGE_IA8:
            return { kFmtIa, kSiz8, 8 };
        case FONT_IMAGE_RGBA32:
            return { kFmtRgba, kSiz32, 32 };
        default:
            // 8-bit intensity, and one byte a texel for any other kind.
            return { kFmtI, kSiz8, 8 };
    }
}

// Packs red into the top byte and alpha into the lowest: 255, 128, 0, 255 becomes 0xFF8000FF.
uint32_t Rgba(const uint8_t colour[4]) {
    return uint32_t { colour[0] } << 24 | uint32_t { colour[1] } << 16 | uint32_t { colour[2] } << 8 | colour[3];
}

// The drawing of one request: the display-list cursors and the pen.
struct Pen {
    // The three cursors point at the caller's own pointers, so each command, matrix or vertex
    // written moves the caller's position as well.
    Gfx** gfx;
    Mtx** mtx;
    Vtx** vtx;
    const PrintRequest& request;
    float x;
    float y;
    // May be negative: in the large font that selects mirrored drawing, and glyph sizes use the
    // absolute value.
    float scale;
};

// Writes without checking for room, as does EmitWords. The caller reserves first, for the whole
// group of commands it is about to write.
void Emit(Pen& pen, const Gfx& command) {
    *(*pen.gfx)++ = command;
}

// Copies all of the commands or none, so a nearly full list does not end up with half of a state
// change.
template <size_t N> void EmitAll(Pen& pen, const Gfx (&commands)[N]) {
    if (gfxbuf_gfx_reserve(*pen.gfx, static_cast<int32_t>(N))) {
        for (const Gfx& command : commands) {
            Emit(pen, command);
        }
    }
}

void EmitWords(Pen& pen, uint32_t w0, uint64_t w1) {
    GfxWrite((*pen.gfx)++, w0, w1);
}

// The triangle command stores each vertex index doubled: corners 0, 1, 3 give 0x000206.
uint32_t TriangleWord(uint32_t a, uint32_t b, uint32_t c) {
    return (a * 2) << 16 | (b * 2) << 8 | c * 2;
}

uint32_t SetTileWord(uint32_t fmt, uint32_t siz, uint32_t lineWords, uint32_t tmem) {
    return 0xF5000000 | fmt << 21 | siz << 19 | (lineWords & 0x1FF) << 9 | (tmem & 0x1FF);
}

// Clamps both axes, so sampling past an edge repeats the border texel. The clip ramp depends on
// this to stay clear above its first row and full below its last. Tile 1 gives 0x01080200.
uint64_t ClampedTile(uint32_t tile) {
    return static_cast<uint64_t>(tile & 7) << 24 | kTileClamp << 18 | kTileClamp << 8;
}

// Tile size in 10.2 texels from (s, t) over width x height texels.
void EmitTileSize(Pen& pen, uint32_t tile, int32_t s, int32_t t, int32_t width, int32_t height) {
    const auto fixed = [](int32_t texels) { return static_cast<uint32_t>(texels << 2) & 0xFFF; };
    // The far corner is the last texel and not one past it: a width of 32 from s = 0 stores 31 * 4
    // = 124.
    EmitWords(pen, 0xF2000000 | fixed(s) << 12 | fixed(t),
              static_cast<uint64_t>(tile & 7) << 24 | fixed(s + width - 1) << 12 | fixed(t + height - 1));
}

// The block load of width x height texels into texture memory at tmem, drawn through
// tile from row origin on.
void EmitTexture(Pen& pen, const ImageFormat& format, const void* texels, int32_t width, int32_t height, uint32_t tmem,
                 uint32_t tile, int32_t rowOrigin) {
    const bool wide = format.siz == kSiz32;
    // Texels of 4 and 8 bits are moved as 16-bit units, because a block load only copies memory;
    // the render tile set afterwards gives them their real size.
    const uint32_t loadSiz = wide ? kSiz32 : kSiz16;
    const int32_t loadBits = wide ? 32 : 16;
    // The number of load units, at least one because the command stores the count minus one. A 32
    // x 32 image of 8 bits is 8192 bits, so 512 units and a stored 511.
    const int32_t loadCount = std::max(width * height * format.bits / loadBits, 1);
    const int32_t rowWords = (width * format.bits + 63) / 64;
    // 32-bit texels are split between the two halves of texture memory, so a line counts only 16
    // bits a texel: 16 texels take 4 words here, though rowWords is 8.
    const int32_t lineWords = wide ? (width * 16 + 63) / 64 : rowWords;
    // The part of a row that one 64-bit word covers, in 1/2048 steps and rounded up so that the
    // row counter does not lag behind. Four words a row give 512; three give 683.
    const uint32_t dxt = rowWords > 0 ? static_cast<uint32_t>((2048 + rowWords - 1) / rowWords) : 0;
    port_gfxSetTextureImage((*pen.gfx)++, static_cast<int32_t>(format.fmt), static_cast<int32_t>(loadSiz), 1, texels);
    EmitWords(pen, SetTileWord(format.fmt, loadSiz, 0, tmem), ClampedTile(kLoadTile));
    EmitWords(pen, 0xE6000000, 0);
    EmitWords(pen, 0xF3000000,
              static_cast<uint64_t>(kLoadTile) << 24 | static_cast<uint32_t>((loadCount - 1) & 0xFFF) << 12 |
                  (dxt & 0xFFF));
    // Lets the load finish before the tile set-up changes. The same texture memory is then
    // described again through the tile that draws it.
    EmitWords(pen, 0xE7000000, 0);
    EmitWords(pen, SetTileWord(format.fmt, format.siz, static_cast<uint32_t>(lineWords), tmem), ClampedTile(tile));
    EmitTileSize(pen, tile, 0, rowOrigin, width, height);
}

// Loads 256 colours of 16 bits, so the palette has to hold that many. It also switches palette
// lookup on, which DrawGlyph switches off after the glyph so that later images are not looked up
// in it.
void EmitPalette(Pen& pen, const void* palette) {
    Emit(pen, kPaletteOn);
    port_gfxSetTextureImage((*pen.gfx)++, kFmtRgba, kSiz16, 1, palette);
    EmitWords(pen, 0xE8000000, 0);
    EmitWords(pen, SetTileWord(kFmtRgba, kSiz4, 0, kPaletteTmem), static_cast<uint64_t>(kLoadTile) << 24);
    EmitWords(pen, 0xE6000000, 0);
    EmitWords(pen, 0xF0000000,
              static_cast<uint64_t>(kLoadTile) << 24 | static_cast<uint32_t>((kPageGlyphs - 1) << 2) << 12);
    EmitWords(pen, 0xE7000000, 0);
}

// A rectangle of the render tile in quarter pixels, as 24-bit two's complement; the
// texture steps by 1/scale texels a pixel (negative: mirrored from the right edge).
void EmitTextureRect(Pen& pen, float left, float top, float right, float bottom, int32_t s, int32_t t, float scale) {
    // Rounds to the nearest quarter pixel and keeps 24 bits, so positions left of or above the
    // screen survive: -1.5 becomes -6, stored as 0xFFFFFA.
    const auto quarter = [](float pixels) {
        return static_cast<uint32_t>(static_cast<int32_t>(std::lround(pixels * 4.0f))) & kWideCoordinateMask;
    };
    // Texels a pixel with 1024 standing for one: scale 2 gives 512, and scale -1 gives -1024,
    // which walks the row backwards. The vertical step uses the absolute value, so glyphs are
    // never flipped upside down.
    const auto step = static_cast<int16_t>(std::lround(1024.0f / scale));
    const auto dtdy = static_cast<int16_t>(std::lround(1024.0f / std::fabs(scale)));
    // The rectangle is one command spread over three list entries, so nothing may be written
    // between these three calls.
    EmitWords(pen, kOpWideTextureRect << 24 | quarter(right),
              static_cast<uint64_t>(kRenderTile) << 24 | quarter(bottom));
    EmitWords(pen, quarter(left), quarter(top));
    // The start coordinates carry five fraction bits: a mirrored glyph 16 texels wide starts at s
    // = 15, stored as 480.
    EmitWords(pen, static_cast<uint32_t>(static_cast<uint16_t>(s << 5)) << 16 | static_cast<uint16_t>(t << 5),
              static_cast<uint32_t>(static_cast<uint16_t>(step)) << 16 | static_cast<uint16_t>(dtdy));
}

// A glyph as a textured quad of four coloured vertices under the orthographic
// projection of the screen (four units a pixel, y up, origin in the middle): the top
// row's alpha is the request's clip-top field, the bottom row's its gradient bottom.
void EmitGradientQuad(Pen& pen, float left, float top, float right, float bottom, int32_t width, int32_t height,
                      bool mirrored) {
    const auto halfWidth = static_cast<float>(screen_width()) / 2.0f;
    const auto halfHeight = static_cast<float>(screen_height()) / 2.0f;
    // Texture coordinates at the texel centres, at the set-up's texture scale of one half.
    const auto sLeft = static_cast<int16_t>(mirrored ? width * 64 - 32 : -32);
    // For a width of 16 this is 992, which the half scale turns into 496, or 15.5 texels with five
    // fraction bits; the left edge's -32 likewise becomes -0.5.
    const auto sRight = static_cast<int16_t>(mirrored ? -32 : width * 64 - 32);
    const auto tBottom = static_cast<int16_t>(height * 64 - 32);
    const auto alpha = [](int16_t field) { return static_cast<uint8_t>(std::clamp<int32_t>(field, 0, 255)); };
    const auto corner = [&](Vtx& v, float x, float y, int16_t s, int16_t t, uint8_t a) {
        v = {};
        // On a 320 x 240 screen the pixel (160, 120) maps to (0, 0) and the top left corner to
        // (-640, 480).
        v.pos[0] = (x - halfWidth) * 4.0f;
        v.pos[1] = (halfHeight - y) * 4.0f;
        v.pos[2] = kQuadDepth;
        v.texCoord[0] = s;
        v.texCoord[1] = t;
        v.colour[0] = v.colour[1] = v.colour[2] = 255;
        v.colour[3] = a;
    };
    Vtx* v = *pen.vtx;
    corner(v[0], left, top, sLeft, -32, alpha(pen.request.clipTop));
    corner(v[1], right, top, sRight, -32, alpha(pen.request.clipTop));
    corner(v[2], left, bottom, sLeft, tBottom, alpha(pen.request.gradientBottom));
    corner(v[3], right, bottom, sRight, tBottom, alpha(pen.request.gradientBottom));
    *pen.vtx += 4;
    port_gfxVertex((*pen.gfx)++, v, 4, 0);
    // Both triangles share the diagonal from the top left corner to the bottom right one, and
    // together cover the quad.
    EmitWords(pen, kOpTwoTriangles << 24 | TriangleWord(0, 1, 3), TriangleWord(0, 3, 2));
}

// The image drawn for a glyph: a replacement a listener gives ("ResolveBoldFontHd"
// wins over "ResolveSpriteHdPath"), else its own texels.
const void* GlyphImage(const FontGlyph& glyph) {
    // Both events are raised for each glyph drawn, and a listener answers by filling the pointer
    // it is handed. DrawGlyph still describes the result with the original glyph's format, width
    // and height.
    const char* sprite = nullptr;
    ResolveSpriteHdArgs spriteArgs = {};
    spriteArgs.sprite = glyph.image;
    spriteArgs.hdTexture = &sprite;
    EventSystemCallEvent(PortEventIds::ResolveSpriteHdPath, &spriteArgs, kSource, kSpriteHdLine, "src/core2/font/print:767");
    const char* letter = nullptr;
    ResolveBoldFontHdArgs letterArgs = {};
    letterArgs.letter = glyph.image;
    letterArgs.hdTexture = &letter;
    EventSystemCallEvent(PortEventIds::ResolveBoldFontHd, &letterArgs, kSource, kBoldFontHdLine, "src/core2/font/print:772");
    if (letter != nullptr) {
        return letter;
    }
    return sprite != nullptr ? static_cast<const void*>(sprite) : font_glyph_texels(glyph);
}

// Draws the glyph of index at the pen's x (or at x when mirrored) and advances the pen.
void DrawGlyph(Pen& pen, int32_t index, bool mirrored = false) {
    FontDrawState& state = font_draw_state();
    int32_t kind = 0;
    const FontGlyph* glyph = font_glyph_get(index, &kind);
    // One reservation covers everything written below. The longest path is 7 commands for the
    // palette, 7 for the image, 8 for the ramp, 3 for the rectangle and 1 to end palette lookup,
    // 26 in all; raise kGlyphCommands if a step is added that passes 28.
    if (glyph == nullptr || !gfxbuf_gfx_reserve(*pen.gfx, kGlyphCommands)) {
        return;
    }
    const int32_t width = font_glyph_width(*glyph);
    const int32_t height = font_glyph_height(*glyph);
    if (width <= 0 || height <= 0) {
        return;
    }
    float jitterX = 0.0f;
    float jitterY = 0.0f;
    if (state.jitter) {
        jitterX = rand_range(-kJitter, kJitter);
        jitterY = rand_range(-kJitter, kJitter);
    }
    const auto advance = static_cast<float>(state.fixedSpacing ? kFontFixedAdvance[state.mode] : width);
    // Zero means that no glyph of this text has been drawn yet. The first one sets half its
    // advance, so the request's x is the middle of the first character, and later glyphs keep that
    // same shift until DrawByte resets it at the closing zero.
    if (state.firstOffset == 0.0f) {
        state.firstOffset = -advance / 2.0f;
    }
    const float size = std::fabs(pen.scale);
    // Centres the glyph within its advance: with a fixed advance of 12, a glyph 8 wide moves 2 to
    // the right. With proportional spacing the two are equal and the term is zero.
    const float left = pen.x + jitterX + (advance - static_cast<float>(width)) / 2.0f + state.firstOffset;
    const float top = pen.y + jitterY - static_cast<float>(height) / 2.0f;

    const ImageFormat format = FormatOf(kind);
    if (kind == FONT_IMAGE_CI8 && glyph->palette != nullptr) {
        EmitPalette(pen, glyph->palette);
    }
    const int32_t rowOrigin = state.clip ? kClipRowOrigin : 0;
    EmitTexture(pen, format, GlyphImage(*glyph), width, height, 0, kRenderTile, rowOrigin);
    if (state.clip) {
        // The ramp's row 2 (full) meets the glyph's row at the clip top; rows above
        // fade over three pixels.
        const float clipRow = (static_cast<float>(pen.request.clipTop) - top) / size;
        // With clipTop 100, top 92 and size 1 the clip row is 8, so the ramp starts at 256 + 8 - 2
        // = 262 and its full row lands on 264, the glyph's row 8. Starting glyph rows at 256
        // leaves room for a clip top above the glyph, where the number would otherwise go
        // negative.
        const int32_t rampRow = std::clamp(rowOrigin + static_cast<int32_t>(clipRow) - 2, 0, kMaxTileRow);
        EmitTexture(pen, { kFmtI, kSiz8, 8 }, kClipRamp.data(), kRampWidth, kRampRows, kRampTmem, kRampTile, 0);
        // Replaces the size EmitTexture has just set for the ramp, so it has to come after that
        // call.
        EmitTileSize(pen, kRampTile, 0, rampRow, kRampWidth, kRampRows);
    }
    const float right = left + static_cast<float>(width) * size;
    const float bottom = top + static_cast<float>(height) * size;
    // The quad needs vertices, so a caller that passes no vertex cursor gets the plain rectangle
    // instead.
    if (state.gradient && pen.vtx != nullptr && *pen.vtx != nullptr) {
        EmitGradientQuad(pen, left, top, right, bottom, width, height, mirrored);
    } else {
        // A mirrored glyph starts at its last column and steps left. The row has to start at the
        // same origin the tile was given, or sampling would fall outside the glyph.
        EmitTextureRect(pen, left, top, right, bottom, mirrored ? width - 1 : 0, rowOrigin, mirrored ? -size : size);
    }
    if (kind == FONT_IMAGE_CI8) {
        Emit(pen, kPaletteOff);
    }
    // Jitter is left out, so a shaking glyph does not push the ones after it.
    pen.x += advance * size;
}

// Letters listed together do the same thing. Several of them are toggles, and DrawRequest relies
// on that by applying a style a second time to undo it; the jitter letters set a fixed value and
// are not undone that way.
void ApplyCommand(Pen& pen, uint8_t letter) {
    FontDrawState& state = font_draw_state();
    switch (letter) {
        case 'f':
        case 'r':
            if (state.mode != FONT_MODE_EXTENDED) {
                state.mode = state.mode == FONT_MODE_SMALL ? FONT_MODE_LARGE : FONT_MODE_SMALL;
            }
            break;
        case 'j':
        case 't':
            if (state.mode != FONT_MODE_EXTENDED) {
                // Saved only on entry, so repeating the letter inside the extended font cannot
                // replace the font to return to.
                state.savedMode = state.mode;
                state.mode = FONT_MODE_EXTENDED;
            }
            break;
        case 'e':
        case 'o':
            if (state.mode == FONT_MODE_EXTENDED) {
                state.mode = state.savedMode;
            }
            break;
        case 'h':
        case 's':
            state.jitter = true;
            break;
        case 'l':
            state.jitter = false;
            break;
        case 'p':
            state.fixedSpacing = !state.fixedSpacing;
            break;
        case 'q':
            state.pointFilter = !state.pointFilter;
            if (gfxbuf_gfx_reserve(*pen.gfx, 1)) {
                Emit(pen, state.pointFilter ? kFilterPoint : kFilterBilinear);
            }
            break;
        case 'b':
        case 'm':
            // DrawRequest tests this once, before the text. Toggled inside a text, it therefore
            // does not affect that text's own box.
            state.box = !state.box;
            break;
        case 'd':
        case 'n':
            state.clip = !state.clip;
            if (state.clip) {
                EmitAll(pen, kClipOn);
            } else {
                EmitAll(pen, kClipOff);
            }
            break;
        case 'v':
            state.gradient = !state.gradient;
            if (state.gradient) {
                // The gradient quads are placed in this projection's coordinates, so it has to be
                // in the list before the first of them.
                if (pen.mtx != nullptr) {
                    viewport_setup_ortho(pen.gfx, pen.mtx);
                }
                EmitAll(pen, kGradientOn);
            } else {
                EmitAll(pen, kGradientOff);
            }
            break;
        default:
            break;
    }
}

void ApplyStyle(Pen& pen) {
    const char* style = pen.request.style;
    for (size_t i = 0; i < FONT_STYLE_LENGTH && style[i] != '\0'; i++) {
        ApplyCommand(pen, static_cast<uint8_t>(style[i]));
    }
}

void Space(Pen& pen) {
    const FontDrawState& state = font_draw_state();
    const float advance = static_cast<float>(kFontFixedAdvance[state.mode]) * pen.scale;
    // A proportional space is four fifths of the fixed advance: 9.6 pixels for an advance of 12 at
    // scale 1. It leaves firstOffset alone, so after leading spaces the first drawn glyph still
    // sets it.
    pen.x += state.fixedSpacing ? advance : advance * kProportionalSpace;
}

// The glyph index of byte in the current mode, or -1 when it is not a glyph.
int32_t GlyphIndex(Pen& pen, uint8_t byte) {
    // Not a pure lookup: it uses up a pending page prefix, remembers the byte for kerning and may
    // move the pen, so call it once for each byte.
    FontDrawState& state = font_draw_state();
    switch (state.mode) {
        case FONT_MODE_SMALL:
            // With 65 glyphs the bytes 33 to 97 are valid, and byte 65 gives glyph 32.
            return byte >= kSmallFirstByte && byte < kSmallFirstByte + font_small_glyph_count() ? byte - kSmallFirstByte
                                                                                                : -1;
        case FONT_MODE_LARGE: {
            const uint8_t index = font_char_index(byte);
            if (index == 255) {
                return -1;
            }
            // Only the vertical part of the pair is used here, and it shifts the rest of the text
            // as well; DrawMirrored uses the horizontal part.
            if (const KerningPair* pair = font_kerning_find(state.previous, byte)) {
                pen.y += static_cast<float>(pair->dy) * pen.scale;
            }
            state.previous = byte;
            return index;
        }
        default:
            // Tested first, because after a prefix each byte value is a glyph, even those that
            // otherwise mean a space or a command. Byte 5 is glyph 5 on page one and 261 on page
            // two.
            if (state.pagePrefix != 0) {
                const int32_t index = byte + (state.pagePrefix - 1) * kPageGlyphs;
                state.pagePrefix = 0;
                return index;
            }
            if (font_language_pack_active()) {
                if (byte == kPackSpaceByte) {
                    return -1;
                }
                // Byte 253 is taken by the command marker, so with a language pack active byte 54
                // stands in to reach glyph 253.
                if (byte == kPackGlyph253Byte) {
                    return kPackGlyph253;
                }
            }
            // Bytes 253 to 255 are left for DrawByte to read as markers. Byte 32 is an ordinary
            // glyph in this mode, not a space.
            return byte >= 1 && byte <= kLastExtendedByte ? byte : -1;
    }
}

// One byte of a text: a glyph, a command letter, spacing or a page prefix.
void DrawByte(Pen& pen, uint8_t byte) {
    FontDrawState& state = font_draw_state();
    if (byte == 0 && state.pagePrefix == 0) {
        state.firstOffset = 0.0f;
    }
    const bool prefixed = state.mode == FONT_MODE_EXTENDED && state.pagePrefix != 0;
    // A byte that completes a page prefix is a glyph even when a command is pending; the command
    // then waits for the byte after it.
    if (state.commandPending && !prefixed) {
        state.commandPending = false;
        ApplyCommand(pen, byte);
        return;
    }
    // The glyph lookup goes first, so a byte that has a glyph in the current font is not read as a
    // space or marker.
    if (const int32_t index = GlyphIndex(pen, byte); index >= 0) {
        DrawGlyph(pen, index);
        return;
    }
    if (byte == kSpaceByte || (byte == kPackSpaceByte && font_language_pack_active())) {
        Space(pen);
    } else if (byte == kCommandByte) {
        state.commandPending = true;
    } else if (byte == kPageOneByte || byte == kPageTwoByte) {
        state.pagePrefix = byte == kPageOneByte ? 1 : 2;
    }
}

// The text up to its terminating zero. A page prefix pending at the zero makes the
// zero its glyph (the extended font's glyph 0 or 256), and the text ends there: no
// byte past the terminator is read.
void DrawText(Pen& pen, const uint8_t* text) {
    FontDrawState& state = font_draw_state();
    for (const uint8_t* at = text;; at++) {
        if (*at == 0) {
            if (state.mode == FONT_MODE_EXTENDED && state.pagePrefix != 0) {
                DrawByte(pen, 0);
            }
            // A prefix left over outside the extended font is dropped here. Otherwise the closing
            // DrawByte would skip its reset of firstOffset, and the prefix would leak into the
            // next extended text.
            state.pagePrefix = 0;
            return;
        }
        DrawByte(pen, *at);
    }
}

// Mirrored large-font text: the glyphs are laid out left to right with the kerning
// table's adjustments (each pair moves the glyph and the advance after it, as in
// font_text_width), then drawn from the last to the first.
void DrawMirrored(Pen& pen, const uint8_t* text) {
    // Markers have no effect on this path: a byte without a glyph is skipped unless it is a space,
    // so styles cannot change inside mirrored text.
    const float size = std::fabs(pen.scale);
    uint8_t previous = 0;
    struct Placed {
        int32_t index;
        float x;
    };
    std::vector<Placed> placed;
    float x = pen.x;
    for (const uint8_t* at = text; *at != 0; at++) {
        const uint8_t index = font_char_index(*at);
        const FontGlyph* glyph = index != 255 ? font_glyph_get(index, nullptr) : nullptr;
        if (glyph == nullptr) {
            if (*at == kSpaceByte) {
                x += (static_cast<float>(kFontFixedAdvance[FONT_MODE_LARGE]) * kProportionalSpace - kKerningGap) * size;
            }
            continue;
        }
        const KerningPair* pair = font_kerning_find(previous, *at);
        const int32_t dx = pair != nullptr ? pair->dx : 0;
        // With dx 2, width 12 and size 1 the glyph is placed at x + 2 and the next one starts from
        // x + 10, after the kerning gap of 4.
        placed.push_back({ index, x + static_cast<float>(dx) * size });
        x += static_cast<float>(font_glyph_width(*glyph) + dx - kKerningGap) * size;
        previous = *at;
    }
    // Neighbours can overlap, so this order leaves each glyph on top of the one to its right. The
    // last letter is now the first drawn, and its advance sets firstOffset for the whole text.
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        pen.x = it->x;
        DrawGlyph(pen, it->index, true);
    }
}

// The translucent black box behind the text, a fixed advance around each character.
void DrawBox(Pen& pen, size_t length) {
    if (!gfxbuf_gfx_reserve(*pen.gfx, 3)) {
        return;
    }
    const float advance = static_cast<float>(kFontFixedAdvance[font_draw_state().mode]);
    const auto pixel = [](float at) { return static_cast<int32_t>(at); };
    Emit(pen, kBoxCombine);
    EmitWords(pen, kOpSetPrimColour << 24, kBoxColour);
    // Assumes the first character is centred on the pen. For three characters of advance 12 at
    // (100, 50) the box runs from 93 to 130 across and 43 to 57 down. The length counts bytes,
    // markers included, and the scale is not applied.
    GfxFillRect((*pen.gfx)++, pixel(pen.x - advance / 2.0f - 1.0f), pixel(pen.y - advance / 2.0f - 1.0f),
                pixel(pen.x + (static_cast<float>(length) - 1.0f) * advance + advance / 2.0f),
                pixel(pen.y + advance / 2.0f + 1.0f));
}

void DrawRequest(Gfx** gfx, Mtx** mtx, Vtx** vtx, PrintRequest& request) {
    Pen pen { gfx, mtx, vtx, request, static_cast<float>(request.x), static_cast<float>(request.y), request.scale };
    // Has to come first: the style decides the font, box and clipping that the steps below test.
    ApplyStyle(pen);
    FontDrawState& state = font_draw_state();
    const auto* text = reinterpret_cast<const uint8_t*>(request.text);
    if (state.box) {
        DrawBox(pen, std::strlen(request.text));
    }
    // Clipping and gradient have set their own combine mode, which this would overwrite. It has to
    // follow DrawBox, which leaves the box's combine mode and colour behind.
    if (!state.clip && !state.gradient && gfxbuf_gfx_reserve(*gfx, 2)) {
        const bool small = state.mode == FONT_MODE_SMALL;
        Emit(pen, small ? kSmallFontCombine : kTextureCombine);
        EmitWords(pen, kOpSetPrimColour << 24, small ? Rgba(request.colour) : kWhite);
    }
    if (state.mode == FONT_MODE_LARGE && request.scale < 0.0f) {
        DrawMirrored(pen, text);
    } else {
        DrawText(pen, text);
    }
    // The second pass flips the style's toggles back, so the next request starts from the state
    // this one found, apart from changes made inside the text itself.
    ApplyStyle(pen);
    // Resets firstOffset for the next text and, if the text ended in a command marker, uses up the
    // pending command, since zero is no command letter.
    DrawByte(pen, 0);
    // Frees the slot; otherwise the text would be drawn again next frame and its slot would stay
    // taken.
    request.text = nullptr;
}

// Claims the first free slot; null when all are in use.
PrintRequest* Claim(int32_t x, int32_t y, const char* text) {
    for (size_t i = 0; i < sBuffer.slots.size(); i++) {
        PrintRequest& slot = sBuffer.slots[i];
        if (slot.text == nullptr) {
            // Clears what the slot's previous request left, above all its style and clip fields,
            // which not all adders set.
            slot = PrintRequest {};
            slot.x = static_cast<int16_t>(x);
            slot.y = static_cast<int16_t>(y);
            slot.scale = 1.0f;
            slot.text = text;
            // Copied at this point, so a later font_set_colour does not recolour texts already
            // queued.
            std::memcpy(slot.colour, sBuffer.colour, sizeof(slot.colour));
            sBuffer.last = static_cast<int32_t>(i);
            return &slot;
        }
    }
    return nullptr;
}

// The style of the adders: the first letter picks the font, the other by the small
// font's glyph count.
void SetStyle(PrintRequest* request, const char* style, const char* otherStyle) {
    if (request != nullptr) {
        const char* chosen = font_small_glyph_count() > kSmallFontGlyphsWithOtherStyle ? otherStyle : style;
        // Leaves the last byte alone, which Claim has zeroed, so the style stays terminated. A
        // null request, from a null text or a full buffer, is ignored.
        std::strncpy(request->style, chosen, FONT_STYLE_LENGTH - 1);
    }
}

} // namespace

void font_print_buffer_clear() {
    sBuffer.slots = {};
    sBuffer.last = -1;
}

// Keeps the low byte of each value, so 256 becomes 0. It affects only requests added afterwards.
void font_set_colour(int32_t red, int32_t green, int32_t blue) {
    sBuffer.colour[0] = static_cast<uint8_t>(red);
    sBuffer.colour[1] = static_cast<uint8_t>(green);
    sBuffer.colour[2] = static_cast<uint8_t>(blue);
}

// Sets no style, so the text is drawn in whatever font and state are current when its turn comes.
// Null text is refused because null marks a free slot; when all slots are taken the text is
// dropped silently.
void font_print_add(int32_t x, int32_t y, const char* text) {
    if (text != nullptr) {
        Claim(x, y, text);
    }
}

void font_print_add_small(int32_t x, int32_t y, const char* text) {
    SetStyle(text != nullptr ? Claim(x, y, text) : nullptr, "f", "r");
}

void font_print_add_scaled(int32_t x, int32_t y, float scale, const char* text) {
    PrintRequest* request = text != nullptr ? Claim(x, y, text) : nullptr;
    SetStyle(request, "fl", "rl");
    if (request != nullptr) {
        request->scale = scale;
    }
}

// The style leaves the extended font, stops jitter and flips the texture filter; the flip is
// undone after the text.
void font_print_add_plain(int32_t x, int32_t y, const char* text) {
    SetStyle(text != nullptr ? Claim(x, y, text) : nullptr, "elq", "olq");
}

void font_print_add_clipped(int32_t x, int32_t y, const char* text, int32_t clipTop, int32_t gradientBottom) {
    PrintRequest* request = text != nullptr ? Claim(x, y, text) : nullptr;
    SetStyle(request, "delq", "nolq");
    if (request != nullptr) {
        // These fields serve two effects: clipTop is the clip line in pixels, or the top alpha
        // when the gradient is on.
        request->clipTop = static_cast<int16_t>(clipTop);
        request->gradientBottom = static_cast<int16_t>(gradientBottom);
    }
}

void font_print_set_last_scale(float scale) {
    // The last slot may have been drawn since it was claimed, so its text is checked as well as
    // its index.
    if (sBuffer.last >= 0 && sBuffer.slots[static_cast<size_t>(sBuffer.last)].text != nullptr) {
        sBuffer.slots[static_cast<size_t>(sBuffer.last)].scale = scale;
    }
}

void font_print_draw(Gfx** gfx, Mtx** mtx, Vtx** vtx) {
    FrameInterpolation_RecordOpenChild(kScope, 0);
    if (gfxbuf_gfx_reserve(*gfx, 1)) {
        GfxWrite((*gfx)++, kOpCall << 24, GfxPointerWord(kPrintSetup));
    }
    // Slots are drawn in index order, so a later slot covers an earlier one where they overlap.
    for (PrintRequest& request : sBuffer.slots) {
        if (request.text != nullptr) {
            DrawRequest(gfx, mtx, vtx, request);
        }
    }
    if (gfxbuf_gfx_reserve(*gfx, static_cast<int32_t>(std::size(kPrintClosing)))) {
        for (const Gfx& command : kPrintClosing) {
            *(*gfx)++ = command;
        }
    }
    FrameInterpolation_RecordCloseChild();
}
