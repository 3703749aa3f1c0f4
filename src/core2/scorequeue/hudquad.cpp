// The HUD's screen quads.
#include "core2/scorequeue/hudquad.h"

#include "core1/gfxbuf.h"
#include "core1/screen.h"
#include "core1/viewport.h"
#include "core2/sprite/spritedraw.h"
#include "port/ResourceHelpers.h"

#include <cstring>

namespace {

// Vertices are in quarter units of the screen, centred on it.
constexpr float kVertexUnits = 4.0f;
constexpr float kDepth = -10.0f;
// Texture coordinates in 10.5 fixed point at the texture scale of one half.
constexpr int32_t kTexelStep = 64;
// The number of commands hud_quad_begin writes after its reserve; adding a state command there
// means raising it.
constexpr int32_t kStateCommands = 9;
constexpr int32_t kQuadCommands = 4;
constexpr int32_t kLoadCommands = 24;
constexpr uint16_t kFlagCi8 = 0x0004;
constexpr uint32_t kFmtRgba = 0;
constexpr uint32_t kSiz16 = 2;
constexpr uint32_t kLoadTile = 7;

// Writes one command and moves the caller's pointer past it, so the order of calls is the order in
// the display list.
void Emit(Gfx** gfx, uint32_t w0, uint64_t w1) {
    GfxWrite((*gfx)++, w0, w1);
}

// Vertex numbers go in doubled, as this triangle command expects: 0, 1, 3 becomes 0x000206.
uint32_t TriangleWord(int32_t a, int32_t b, int32_t c) {
    return static_cast<uint32_t>(a * 2) << 16 | static_cast<uint32_t>(b * 2) << 8 | static_cast<uint32_t>(c * 2);
}

struct Rect {
    float left, top, width, height;
};

// Two triangles over the rectangle, its texture spanning texelsWide x texelsHigh.
void Quad(Gfx** gfx, Vtx** vtx, const Rect& r, int32_t texelsWide, int32_t texelsHigh, const HudQuadCorners& c) {
    const float halfWidth = static_cast<float>(screen_width()) / 2.0f;
    const float halfHeight = static_cast<float>(screen_height()) / 2.0f;
    // Screen positions count from the top left with y down, vertices from the centre with y up: on
    // a 320 by 240 screen the point 0, 0 becomes -640, 480.
    const float xs[2] = { (r.left - halfWidth) * kVertexUnits, (r.left + r.width - halfWidth) * kVertexUnits };
    const float ys[2] = { (halfHeight - r.top) * kVertexUnits, (halfHeight - r.top - r.height) * kVertexUnits };
    // At 64 a texel, 16 signed bits reach 511 texels (32704); 512 would overflow.
    const int16_t ss[2] = { 0, static_cast<int16_t>(texelsWide * kTexelStep) };
    const int16_t ts[2] = { 0, static_cast<int16_t>(texelsHigh * kTexelStep) };
    Vtx* v = *vtx;
    for (int32_t i = 0; i < 4; i++) {
        // The low bit picks the column and the high bit the row, which gives top left, top right,
        // bottom left, bottom right. The corner colours follow the same order.
        const int32_t column = i & 1;
        const int32_t row = i >> 1;
        v[i] = {};
        v[i].pos[0] = xs[column];
        v[i].pos[1] = ys[row];
        v[i].pos[2] = kDepth;
        v[i].texCoord[0] = ss[column];
        v[i].texCoord[1] = ts[row];
        const HudQuadColour& colour = c.corner[i];
        v[i].colour[0] = colour.r;
        v[i].colour[1] = colour.g;
        v[i].colour[2] = colour.b;
        v[i].colour[3] = colour.a;
    }
    *vtx += 4;
    port_gfxVertex((*gfx)++, v, 4, 0);
    // Both triangles share the diagonal from vertex 0 to vertex 3, so together they cover the
    // rectangle without a gap.
    Emit(gfx, 0xB1000000 | TriangleWord(0, 1, 3), TriangleWord(0, 3, 2));
    Emit(gfx, 0xE7000000, 0);
}

uint16_t FormatFlags(const void* sprite) {
    uint16_t flags;
    // Copied as bytes because the sprite pointer carries no type, and a direct 16-bit read could
    // break alignment or aliasing rules.
    std::memcpy(&flags, static_cast<const uint8_t*>(sprite) + 2, sizeof(flags));
    return flags;
}

// Set-tile of an RGBA tile at texture-memory address 0.
uint32_t SetTileWord(uint32_t siz, uint32_t line) {
    return 0xF5000000 | kFmtRgba << 21 | siz << 19 | (line & 0x1FF) << 9;
}

} // namespace

// Takes any integer: 300 becomes 255 and -5 becomes 0. White corners leave the texture's colour
// unchanged when it is multiplied by the shade, so only the alpha has an effect.
HudQuadCorners hud_quad_alpha(int32_t alpha) {
    const auto a = static_cast<uint8_t>(alpha < 0 ? 0 : alpha > 255 ? 255 : alpha);
    const HudQuadColour white = { 255, 255, 255, a };
    return { { white, white, white, white } };
}

// Goes before the quads of a draw, since the draw functions set neither the projection nor the
// blending they rely on.
void hud_quad_begin(Gfx** gfx, Mtx** mtx) {
    viewport_setup_ortho(gfx, mtx);
    // All the state is reserved at once, so a failed reserve writes none of it instead of a part.
    if (!gfxbuf_gfx_reserve(*gfx, kStateCommands)) {
        return;
    }
    Emit(gfx, 0xE7000000, 0);
    // No depth, lighting or culling; shaded, smooth.
    Emit(gfx, 0xB6000000, 0x001F3205);
    Emit(gfx, 0xB7000000, 0x00000204);
    Emit(gfx, 0xBB000001, 0x80008000);
    // One cycle, bilinear filtering, no palette.
    Emit(gfx, 0xBA001402, 0);
    Emit(gfx, 0xBA000C02, 0x2000);
    Emit(gfx, 0xBA000E02, 0);
    // Blended over the picture, no depth test.
    Emit(gfx, 0xB900031D, 0x00504240);
    // Texture times shade, colour and alpha.
    Emit(gfx, 0xFC121824, 0xFF33FFFF);
}

void hud_quad_draw(Gfx** gfx, Vtx** vtx, const void* sprite, int32_t frame, float x, float y, float scale,
                   const HudQuadCorners& corners) {
    if (sprite == nullptr) {
        return;
    }
    const bool strips = (FormatFlags(sprite) & kFlagCi8) != 0;
    // Kept outside the loop because its counter carries the progress from one strip to the next.
    SpriteChunkLoad load = {};
    load.counter = -1;
    do {
        // Reserved again for each strip, with room for both its load and its quad, so a strip is
        // not loaded without space to draw it.
        if (!gfxbuf_gfx_reserve(*gfx, kLoadCommands + kQuadCommands)) {
            return;
        }
        if (sprite_draw_frame_ex(gfx, sprite, frame, 0, 0, 0, 0, 0, 0, &load) == nullptr) {
            return;
        }
        // x and y are the centre of the whole frame: one 32 wide at scale 0.68 starts 10.88 to the
        // left of x. Each strip then adds its own scaled offset from that corner, which keeps the
        // strips joined.
        const float frameLeft = x - static_cast<float>(load.frameWidth) * scale / 2.0f;
        const float frameTop = y - static_cast<float>(load.frameHeight) * scale / 2.0f;
        const Rect r = { frameLeft + static_cast<float>(load.chunkX) * scale,
                         frameTop + static_cast<float>(load.chunkY) * scale,
                         static_cast<float>(load.chunkWidth) * scale, static_cast<float>(load.chunkHeight) * scale };
        Quad(gfx, vtx, r, load.chunkWidth, load.chunkHeight, corners);
    } while (strips && load.counter > 0);
    sprite_draw_end(gfx);
}

void hud_quad_draw_image(Gfx** gfx, Vtx** vtx, const void* image, int32_t imageWidth, int32_t left,
                         int32_t top, int32_t width, int32_t height, float x, float y, float quadWidth,
                         float quadHeight, const HudQuadCorners& corners) {
    // An empty rectangle has to stop here, as the inclusive far corners below would become -1. The
    // reserve covers load and quad together.
    if (image == nullptr || width <= 0 || height <= 0 || !gfxbuf_gfx_reserve(*gfx, 8 + kQuadCommands)) {
        return;
    }
    // A tile load of the rectangle from the image, rows imageWidth texels apart.
    const uint32_t line = static_cast<uint32_t>((width * 16 + 63) / 64);
    port_gfxSetTextureImage((*gfx)++, kFmtRgba, kSiz16, imageWidth, image);
    // Tile 7 serves only for the load; tile 0, set up below with the same layout and address, is
    // the one drawn from.
    Emit(gfx, SetTileWord(kSiz16, line), static_cast<uint64_t>(kLoadTile) << 24);
    Emit(gfx, 0xE6000000, 0);
    // Corners are in quarter texels and the far one is inclusive: a left of 8 and a width of 16
    // give 32 and 92.
    Emit(gfx, 0xF4000000 | static_cast<uint32_t>(left << 2 & 0xFFF) << 12 | static_cast<uint32_t>(top << 2 & 0xFFF),
         static_cast<uint64_t>(kLoadTile) << 24 | static_cast<uint32_t>((left + width - 1) << 2 & 0xFFF) << 12 |
             static_cast<uint32_t>((top + height - 1) << 2 & 0xFFF));
    Emit(gfx, 0xE7000000, 0);
    Emit(gfx, SetTileWord(kSiz16, line), 0);
    // Starts at 0 wherever the rectangle lay in the image, to match the texture coordinates that
    // Quad counts from 0.
    Emit(gfx, 0xF2000000, static_cast<uint32_t>((width - 1) << 2 & 0xFFF) << 12 |
                              static_cast<uint32_t>((height - 1) << 2 & 0xFFF));
    // The size on screen is independent of the texel size, so the rectangle is stretched or shrunk
    // to fit.
    const Rect r = { x - quadWidth / 2.0f, y - quadHeight / 2.0f, quadWidth, quadHeight };
    Quad(gfx, vtx, r, width, height, corners);
}
