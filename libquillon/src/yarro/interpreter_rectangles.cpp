// Screen rectangles: textured, filled and image rectangles, sprite objects and
// backgrounds, each drawn as two triangles through the four reserved vertices.
#include "yarro/interpreter.h"

#include "interpreter_resources.h"
#include "yarro/backends/gfx_rendering_api.h"
#include "yarro/interpreter_handlers.h"
#include "yarro/resource/type/Texture.h"
#include "yarro/sprite_records.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Yarro {

namespace {

// These slots must stay consecutive, from upper left to upper right, because GfxDpFillRectangle
// colours them in one loop over the range.
constexpr uint8_t kRectUpperLeft = 64;
constexpr uint8_t kRectLowerLeft = 65;
constexpr uint8_t kRectLowerRight = 66;
constexpr uint8_t kRectUpperRight = 67;

constexpr uint32_t kCycleCopy = 2;
constexpr uint32_t kCycleFill = 3;
// Covers the two texture filter bits of OtherMode, which GfxDrawRectangle clears and later
// restores.
constexpr uint64_t kTextureFilterBits = 3ull << kOtherModeTextureFilterShift;
// Colour and alpha from TEXEL0, and from SHADE, of cycle 0.
constexpr uint64_t kCombineTexel0 = 0x2002000;
constexpr uint64_t kCombineShade = 0x8008000;
// A full-screen fill covers the parts of a wider window outside the console screen.
constexpr int32_t kWideFillLow = -1024;
// Both limits are quarter pixels, so the fill runs from -256 to 512. On a 320-wide screen at 16:9
// that reaches from about -1.95 to 1.65 in clip space, beyond both edges.
constexpr int32_t kWideFillHigh = 2048;

// Takes count bits starting at bit first. The count must stay below 64 for the shift to be
// defined, and results above 32 bits are cut.
uint32_t Bits(uint64_t word, int first, int count) {
    return static_cast<uint32_t>((word >> first) & ((1ull << count) - 1));
}

// Moves bit 23 into the sign position and shifts back arithmetically, so 0xFFFFFC becomes -4. The
// upper bits, which may hold an opcode or a tile, are masked off first.
int32_t SignExtend24(uint64_t word) {
    const uint32_t value = static_cast<uint32_t>(word & 0xFFFFFF);
    return static_cast<int32_t>(value << 8) >> 8;
}

// Reads a signed half of a word: 0xFFE0 gives -32.
int16_t Signed16(uint64_t word, int first) {
    return static_cast<int16_t>(Bits(word, first, 16));
}

// Copying the bytes allows a record at any alignment. The value is taken in host byte order.
template <typename T> T Read(const uint8_t* memory, size_t offset) {
    T value;
    std::memcpy(&value, memory + offset, sizeof(value));
    return value;
}

} // namespace

// Fields are filled by position, so the order here must match the struct. Bytes 6 and 7 are passed
// over, and the record must have at least 14 readable bytes.
SpriteObjectRecord gfx_read_sprite_object(const uint8_t* m) {
    return { Read<int16_t>(m, 0),  Read<uint16_t>(m, 2),  Read<uint16_t>(m, 4),
             Read<int16_t>(m, 8),  Read<uint16_t>(m, 10), Read<uint16_t>(m, 12) };
}

// The image address takes the 8 bytes from offset 16, and bytes 24 and 25 are passed over. The
// last field ends at byte 32, so that much memory must be readable.
BackgroundRecord gfx_read_background(const uint8_t* m) {
    return { Read<uint16_t>(m, 0),  Read<uint16_t>(m, 2),  Read<int16_t>(m, 4),  Read<uint16_t>(m, 6),
             Read<uint16_t>(m, 8),  Read<uint16_t>(m, 10), Read<int16_t>(m, 12), Read<uint16_t>(m, 14),
             Read<uint64_t>(m, 16), Read<uint8_t>(m, 26),  Read<uint8_t>(m, 27), Read<uint16_t>(m, 28),
             Read<uint16_t>(m, 30) };
}

uint32_t Interpreter::CycleType() const {
    return static_cast<uint32_t>((Qdp.OtherMode >> kOtherModeCycleTypeShift) & 3);
}

// Rectangles are placed relative to the size the custom framebuffer was requested with, not its
// applied size; the viewport mapping does the scaling afterwards. Without a record the native
// screen size serves.
uint32_t Interpreter::RectangleReferenceWidth() const {
    return CustomFramebufferActive && CurrentFramebuffer != nullptr ? CurrentFramebuffer->RequestedWidth
                                                                     : Native.Width;
}

uint32_t Interpreter::RectangleReferenceHeight() const {
    return CustomFramebufferActive && CurrentFramebuffer != nullptr ? CurrentFramebuffer->RequestedHeight
                                                                     : Native.Height;
}

// Narrows x so that a 4:3 picture keeps its shape: at 1280 by 720 the result is 0.75. Framebuffers
// of fixed size, or with correction turned off, get 1.
float Interpreter::RectangleWidescreenFactor() const {
    const bool skip = CustomFramebufferActive && CurrentFramebuffer != nullptr &&
                      (!CurrentFramebuffer->ResizeWithWindow || CurrentFramebuffer->NoAspectCorrection);
    // The substitute height avoids a division by zero, and a zero width is caught below by the
    // test for a zero aspect.
    const float height = CurDimensions.Height != 0 ? static_cast<float>(CurDimensions.Height) : 1.0f;
    const float aspect = static_cast<float>(CurDimensions.Width) / height;
    return skip || aspect == 0.0f ? 1.0f : (4.0f / 3.0f) / aspect;
}

// Takes corners in quarter pixels and turns them into clip coordinates drawn under a full-target
// viewport. For a width of 320, ulx 0 gives -1 and lrx 1280 gives 1, or -0.75 and 0.75 with a
// widescreen factor of 0.75. Viewport, geometry mode and filter bits are put back at the end,
// while texture coordinates and colours must be in the vertices beforehand.
void Interpreter::GfxDrawRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
    const uint64_t savedOtherMode = Qdp.OtherMode;
    if (CycleType() == kCycleCopy) {
        // The copy cycle moves texels unfiltered, and zero filter bits select point sampling.
        Qdp.OtherMode &= ~kTextureFilterBits;
    }
    const uint32_t width = RectangleReferenceWidth();
    const uint32_t height = RectangleReferenceHeight();
    // Half the width in quarter pixels, from the width rounded down to even: both 320 and 321 give
    // 640.
    const float halfWidth = static_cast<float>((width >> 1) * 4);
    const float halfHeight = static_cast<float>((height >> 1) * 4);
    const float widescreen = RectangleWidescreenFactor();
    const float left = (static_cast<float>(ulx) / halfWidth - 1.0f) * widescreen;
    const float right = (static_cast<float>(lrx) / halfWidth - 1.0f) * widescreen;
    const float top = 1.0f - static_cast<float>(uly) / halfHeight;
    const float bottom = 1.0f - static_cast<float>(lry) / halfHeight;
    // Only the position is written, so coordinates and colours the caller has stored in these
    // vertices survive.
    const auto place = [this](uint8_t index, float x, float y) {
        LoadedVertex& v = Qsp.Vertices[index];
        v.x = x;
        v.y = y;
        v.z = -1.0f;
        v.w = 1.0f;
    };
    place(kRectUpperLeft, left, top);
    place(kRectLowerLeft, left, bottom);
    place(kRectLowerRight, right, bottom);
    place(kRectUpperRight, right, top);

    // The y of height is the bottom edge that AdjustViewportOrScissor expects. Corners were
    // computed against the whole target, so the current game viewport must not apply.
    GfxRect viewport { 0, static_cast<int16_t>(height), width, height };
    AdjustViewportOrScissor(&viewport);
    const GfxRect savedViewport = Qdp.Viewport;
    Qdp.Viewport = viewport;
    Qdp.ViewportOrScissorChanged = true;
    const uint32_t savedGeometryMode = Qsp.GeometryMode;
    // Culling, lighting and fog chosen for 3D geometry must not affect a screen rectangle.
    Qsp.GeometryMode = 0;

    // The two triangles share the diagonal from lower left to upper right, so together they cover
    // the rectangle without overlap.
    GfxSpTri1(kRectUpperLeft, kRectLowerLeft, kRectUpperRight, true);
    GfxSpTri1(kRectLowerLeft, kRectLowerRight, kRectUpperRight, true);

    Qsp.GeometryMode = savedGeometryMode;
    Qdp.Viewport = savedViewport;
    // Marked again so that the next triangles use the restored viewport instead of the full-target
    // one.
    Qdp.ViewportOrScissorChanged = true;
    Qdp.OtherMode = (Qdp.OtherMode & ~kTextureFilterBits) | (savedOtherMode & kTextureFilterBits);
}

// Selects the tile for this one draw. The change flags are raised both before and after, since the
// textures of the temporary tile must be picked up for the rectangle and those of the previous
// tile again for later triangles. With the same tile neither is needed.
void Interpreter::DrawRectangleWithTile(uint8_t tile, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
    const uint8_t savedTile = Qdp.TextureTile;
    const bool changed = tile != savedTile;
    if (changed) {
        Qdp.TexturesChanged[0] = Qdp.TexturesChanged[1] = true;
    }
    Qdp.TextureTile = tile;
    GfxDrawRectangle(ulx, uly, lrx, lry);
    Qdp.TextureTile = savedTile;
    if (changed) {
        Qdp.TexturesChanged[0] = Qdp.TexturesChanged[1] = true;
    }
}

// Corners are quarter pixels, uls and ult are 1/32 texels, and the steps are 1/1024 texels per
// pixel. The far coordinates are worked out here, stored in the reserved vertices and interpolated
// across the rectangle.
void Interpreter::GfxDpTextureRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, uint8_t tile, int16_t uls,
                                        int16_t ult, int16_t dsdx, int16_t dtdy, bool flip) {
    const uint64_t savedCombineMode = Qdp.CombineMode;
    // In the copy cycle a step counts four texels, so 4096 becomes 1024, one texel per pixel. The
    // lower-right corner names the last pixel included, so one pixel is added: 1276 becomes 1280.
    if (CycleType() == kCycleCopy) {
        dsdx = static_cast<int16_t>(dsdx >> 2);
        lrx += 4;
        lry += 4;
        Qdp.CombineMode = kCombineTexel0;
    }
    int32_t stepS = dsdx;
    int32_t stepT = dtdy;
    // Extents are kept in 16 bits, so a side above 32767 quarter pixels wraps.
    int16_t width = static_cast<int16_t>(lrx - ulx);
    int16_t height = static_cast<int16_t>(lry - uly);
    // In a flipped rectangle S runs down the screen and T across it, so S is measured over the
    // screen height and T over the width.
    if (flip) {
        stepS = -dsdx;
        stepT = -dtdy;
        width = static_cast<int16_t>(lry - uly);
        height = static_cast<int16_t>(lrx - ulx);
    }
    // Multiplying by 128 before the shift keeps the fraction of the step until the end. With uls
    // 0, a step of 1024 and 16 pixels, or 64 quarters, the sum 65536 shifted by 7 gives 512, which
    // is texel 16.
    const int32_t lrs = (uls * 128 + stepS * width) >> 7;
    const int32_t lrt = (ult * 128 + stepT * height) >> 7;
    const auto coordinates = [this](uint8_t index, int32_t u, int32_t v) {
        Qsp.Vertices[index].u = static_cast<float>(u);
        Qsp.Vertices[index].v = static_cast<float>(v);
    };
    coordinates(kRectUpperLeft, uls, ult);
    coordinates(kRectLowerRight, lrs, lrt);
    // The upper-left and lower-right corners are the same either way; flipping swaps the
    // coordinates of the other two, which exchanges the axes.
    if (flip) {
        coordinates(kRectLowerLeft, lrs, ult);
        coordinates(kRectUpperRight, uls, lrt);
    } else {
        coordinates(kRectLowerLeft, uls, lrt);
        coordinates(kRectUpperRight, lrs, ult);
    }
    DrawRectangleWithTile(tile, ulx, uly, lrx, lry);
    Qdp.CombineMode = savedCombineMode;
}

// Either clears depth or draws a coloured rectangle, depending on whether the colour image is the
// depth image. Corners are quarter pixels.
void Interpreter::GfxDpFillRectangle(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
    // The corner of the last pixel, not the edge after it: a width of 320 gives 1276.
    const int32_t screenRight = 4 * static_cast<int32_t>(Native.Width) - 4;
    const int32_t screenBottom = 4 * static_cast<int32_t>(Native.Height) - 4;
    if (Qdp.ColorImage == Qdp.ZImage) {
        // A depth clear covering the whole native screen ends here without a draw or a clear;
        // smaller areas go on to ClearDepthRegion.
        if (ulx <= 0 && uly <= 0 && lrx >= screenRight && lry >= screenBottom) {
            return;
        }
        // Triangles queued before the clear must be tested and written against the old depth
        // values first.
        Flush();
        const float centre = static_cast<float>(RectangleReferenceWidth() >> 1);
        const float widescreen = RectangleWidescreenFactor();
        // The extra 4 includes the last pixel. The area is narrowed about the centre like drawn
        // rectangles: ulx 0 and lrx 636 on a 320-wide screen with factor 0.75 give width 120 and x
        // 40.
        const float width = static_cast<float>(lrx - ulx + 4) * 0.25f * widescreen;
        const float x = (static_cast<float>(ulx) * 0.25f - centre) * widescreen;
        // The y passed is the bottom edge in whole pixels, as AdjustViewportOrScissor requires.
        // Sizes are held at zero or above because reversed corners would give a negative float,
        // which has no defined conversion to unsigned.
        GfxRect area { static_cast<int16_t>(std::trunc(x + centre)),
                       static_cast<int16_t>(std::trunc(static_cast<float>(lry + 4) * 0.25f)),
                       static_cast<uint32_t>(std::max(0.0f, std::trunc(width))),
                       static_cast<uint32_t>(std::max(0.0f, std::trunc(static_cast<float>(lry - uly + 4) * 0.25f))) };
        AdjustViewportOrScissor(&area);
        RenderingApi->ClearDepthRegion(area.x, area.y, static_cast<int>(area.width), static_cast<int>(area.height));
        return;
    }
    // Only an exact match with the native screen is widened; a rectangle one pixel smaller keeps
    // its corners.
    if (ulx == 0 && uly == 0 && lrx == screenRight && lry == screenBottom) {
        ulx = uly = kWideFillLow;
        lrx = lry = kWideFillHigh;
    }
    const uint32_t cycle = CycleType();
    // Copy and fill cycles include the lower-right pixel, whereas the other cycles stop before it.
    if (cycle == kCycleCopy || cycle == kCycleFill) {
        lrx += 4;
        lry += 4;
    }
    for (uint8_t i = kRectUpperLeft; i <= kRectUpperRight; i++) {
        // All four corners get the same colour, so interpolation leaves it constant over the
        // rectangle.
        LoadedVertex& v = Qsp.Vertices[i];
        v.r = Qdp.FillColor.r;
        v.g = Qdp.FillColor.g;
        v.b = Qdp.FillColor.b;
        v.a = Qdp.FillColor.a;
    }
    const uint64_t savedCombineMode = Qdp.CombineMode;
    // In the fill cycle the combiner must pass the vertex colour straight through. In other cycles
    // the current combine mode stays in force.
    if (cycle == kCycleFill) {
        Qdp.CombineMode = kCombineShade;
    }
    GfxDrawRectangle(ulx, uly, lrx, lry);
    Qdp.CombineMode = savedCombineMode;
}

// Draws part of a loaded image whose texture coordinates are whole texels, scaled by 32 to the
// units of the vertices. The tile selection is restored afterwards, but the tile descriptor and
// the texture slot keep the values written here.
void Interpreter::GfxDpImageRectangle(uint8_t tile, int16_t imageWidth, int16_t imageHeight, int16_t ulx, int16_t uly,
                                      int16_t s0, int16_t t0, int16_t lrx, int16_t lry, int16_t s1, int16_t t1) {
    const auto coordinates = [this](uint8_t index, int32_t s, int32_t t) {
        Qsp.Vertices[index].u = static_cast<float>(s * 32);
        Qsp.Vertices[index].v = static_cast<float>(t * 32);
    };
    coordinates(kRectUpperLeft, s0, t0);
    coordinates(kRectLowerLeft, s0, t1);
    coordinates(kRectLowerRight, s1, t1);
    coordinates(kRectUpperRight, s1, t0);

    // A negative size shows nothing.
    const auto width = static_cast<uint16_t>(std::max<int16_t>(imageWidth, 0));
    const auto height = static_cast<uint16_t>(std::max<int16_t>(imageHeight, 0));
    // The mask keeps the index within the eight tiles.
    TileDescriptor& t = Qdp.Tiles[tile & 7];
    t.Format = G_IM_FMT_RGBA;
    t.Size = G_IM_SIZ_8b;
    t.ClampS = t.ClampT = 0;
    t.ShiftS = t.ShiftT = 0;
    t.Uls = t.Ult = 0.0f;
    // Tile bounds are in quarter texels, so an image 64 wide ends at 256.
    t.Lrs = static_cast<float>(width * 4);
    t.Lrt = static_cast<float>(height * 4);
    t.LineSize = width;
    StateGeneration++;

    // The slot describes the whole loaded image at the command's size, unscaled; the
    // resource it came from stays referenced, so the import uploads width x height.
    TmemSlot& slot = Qdp.TmemSlots[t.Slot & 1];
    // These values must be set before the draw below, which is what uses the texture.
    slot.Info.Width = width;
    slot.Info.Height = height;
    slot.Info.LineScale = slot.Info.RowScale = 1.0f;
    slot.ImageLineSize = slot.LineSize = width;
    // With 8-bit texels the width serves as the line size in bytes and the area as the total: 64
    // by 32 gives 64 and 2048. Widening to 32 bits first keeps the product from overflowing.
    slot.UnscaledSize = slot.Size = uint32_t { width } * height;
    DrawRectangleWithTile(tile & 7, ulx, uly, lrx, lry);
}

// Scales are in 1/1024 and image sizes in 1/32 texels. ScaleW 512 means half a texel per pixel, so
// an ImageW of 1024, or 32 texels, covers 64 pixels; starting at pixel 10, lrx becomes 74 * 4 =
// 296.
void Interpreter::GfxSpObjectRectangle(const SpriteObjectRecord& o) {
    const float sx = static_cast<float>(o.ScaleW) / 1024.0f;
    const float sy = static_cast<float>(o.ScaleH) / 1024.0f;
    // The shift drops the fraction of a pixel, so sprites start on whole pixels: an ObjX of 43
    // quarters gives 10.
    const int32_t x0 = o.ObjX >> 2;
    const int32_t y0 = o.ObjY >> 2;
    const int32_t lrx = static_cast<int32_t>(static_cast<float>(o.ImageW >> 5) / sx + static_cast<float>(x0)) * 4;
    const int32_t lry = static_cast<int32_t>(static_cast<float>(o.ImageH >> 5) / sy + static_cast<float>(y0)) * 4;
    const TileDescriptor& tile0 = Qdp.Tiles[0];
    // Tile origins are quarter texels and are multiplied by 8 to reach 1/32 texels. The scale
    // doubles as the texture step, which makes the image fill the computed size exactly once.
    GfxDpTextureRectangle(x0 * 4, y0 * 4, lrx, lry, 0, static_cast<int16_t>(static_cast<int32_t>(tile0.Uls) * 8),
                          static_cast<int16_t>(static_cast<int32_t>(tile0.Ult) * 8),
                          static_cast<int16_t>(static_cast<int32_t>(sx * 1024.0f)),
                          static_cast<int16_t>(static_cast<int32_t>(sy * 1024.0f)), false);
}

// The image word is either a resource path or the address of raw pixels. False is returned only
// when a path does not load, and the callers then stop before setting up tiles for an image that
// was never set.
bool Interpreter::SetBackgroundImage(const BackgroundRecord& bg, uint8_t format, uint8_t size, uint32_t width) {
    const uintptr_t image = static_cast<uintptr_t>(bg.Image);
    if (!gfx_is_resource_path(bg.Image)) {
        GfxDpSetTextureImage(format, size, width, nullptr, 0, {}, reinterpret_cast<const uint8_t*>(image));
        return true;
    }
    const auto texture = gfx_load_texture(reinterpret_cast<const char*>(image));
    if (texture == nullptr) {
        SPDLOG_WARN("Background image {} did not load, background skipped", reinterpret_cast<const char*>(image));
        return false;
    }
    // The texture handle goes along with its sizes, so the state refers to the resource and not
    // only to its pixel data.
    GfxDpSetTextureImage(format, size, width, nullptr, texture->Flags,
                         { texture->Width, texture->Height, texture->LineScale, texture->RowScale, texture,
                           texture->Type },
                         texture->ImageData);
    return true;
}

// Tile 7 loads the image and tile 0 describes it for drawing. The load has to follow the setup of
// tile 7, and both tiles use texture memory offset 0, so tile 0 sees what was loaded.
void Interpreter::SetBackgroundTiles(const BackgroundRecord& bg, uint8_t loadFormat, uint8_t size, uint32_t lineWords) {
    GfxDpSetTile(loadFormat, size, 0, 0, 7, 0, G_TX_CLAMP, 0, 0, G_TX_CLAMP, 0, 0);
    // Sizes are quarter texels, hence the shift by 4 on their product; the argument is the last
    // texel's index. For 1280 by 960 that is 76800 - 1 = 76799.
    GfxDpLoadBlock(7, 0, 0, ((static_cast<uint32_t>(bg.ImageW) * bg.ImageH) >> 4) - 1, 0);
    GfxDpSetTile(bg.ImageFmt, size, lineWords, 0, 0, bg.ImagePal, G_TX_CLAMP, 0, 0, G_TX_CLAMP, 0, 0);
    GfxDpSetTileSize(0, 0, 0, bg.ImageW, bg.ImageH);
}

void Interpreter::GfxSpBgCopy(const BackgroundRecord& bg) {
    if (!SetBackgroundImage(bg, G_IM_FMT_RGBA, G_IM_SIZ_16b, 0)) {
        return;
    }
    // Width in quarter texels divided by 16 gives 64-bit words for 16-bit texels: 1280 is 320
    // texels, 640 bytes or 80 words.
    SetBackgroundTiles(bg, G_IM_FMT_RGBA, G_IM_SIZ_16b, bg.ImageW / 16);
    const bool flip = bg.ImageFlip == 1;
    // A flipped image starts at its right side and steps backwards. With ImageW 1280 and ImageX 0
    // the start is 10240, which is texel 320.
    const int16_t uls = static_cast<int16_t>((flip ? bg.ImageW - bg.ImageX : bg.ImageX) * 8);
    // Size comes from the image, not from the frame fields. In the copy cycle
    // GfxDpTextureRectangle adds back the 4 subtracted here and divides the step of 4096 by four,
    // giving one texel per pixel.
    GfxDpTextureRectangle(bg.FrameX, bg.FrameY, bg.FrameX + bg.ImageW - 4, bg.FrameY + bg.ImageH - 4, 0, uls,
                          static_cast<int16_t>(bg.ImageY * 8), flip ? -4096 : 4096, 1024, false);
}

// Format and texel size come from the record here, whereas GfxSpBgCopy sets the image up as 16-bit
// RGBA.
void Interpreter::GfxSpBg1Cyc(const BackgroundRecord& bg) {
    if (!SetBackgroundImage(bg, bg.ImageFmt, bg.ImageSiz, bg.ImageW >> 2)) {
        return;
    }
    // One image row in bytes, rounded up to whole words.
    const uint32_t texels = static_cast<uint32_t>((bg.ImageW >> 2) - (bg.ImageX >> 2));
    // Counting in half bytes lets 4-bit texels work: 33 of them round up to 17 bytes, and the next
    // line makes that 3 words.
    const uint32_t rowBytes = (texels * TexelHalfBytes(bg.ImageSiz & 3) + 1) / 2;
    SetBackgroundTiles(bg, bg.ImageFmt, bg.ImageSiz, (rowBytes + 7) / 8);
    const bool flip = bg.ImageFlip == 1;
    const int16_t uls = static_cast<int16_t>((flip ? bg.ImageW - bg.ImageX : bg.ImageX) * 8);
    GfxDpTextureRectangle(bg.FrameX, bg.FrameY, bg.FrameW, bg.FrameH, 0, uls, static_cast<int16_t>(bg.ImageY * 8),
                          flip ? -1024 : 1024, 1024, false);
}

// The first slot holds the lower-right corner in w0 and the upper-left corner with the tile in w1.
// The second carries the start coordinates and the third the steps, both in w1. The opcode decides
// the flip: 0xE5 swaps the axes.
bool gfx_tex_rect_handler_qdp(Gfx** cmd0, Gfx* cmd) {
    const Gfx* first = cmd;
    const Gfx* second = *cmd0 + 1;
    const Gfx* third = *cmd0 + 2;
    *cmd0 += 2;
    // The slots have already been consumed at this point, so without an interpreter the two data
    // slots are still not run as commands.
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->GfxDpTextureRectangle(
            static_cast<int32_t>(Bits(first->w1, 12, 12)), static_cast<int32_t>(Bits(first->w1, 0, 12)),
            static_cast<int32_t>(Bits(first->w0, 12, 12)), static_cast<int32_t>(Bits(first->w0, 0, 12)),
            static_cast<uint8_t>(Bits(first->w1, 24, 3)), Signed16(second->w1, 16), Signed16(second->w1, 0),
            Signed16(third->w1, 16), Signed16(third->w1, 0), Bits(first->w0, 24, 8) == 0xE5);
    }
    return false;
}

// Corners are signed 24-bit quarter pixels, so a rectangle may start left of or above the screen.
// The upper-left corner moves to the second slot, and the tile sits in w1 above the 24 coordinate
// bits.
bool gfx_tex_rect_wide_handler_custom(Gfx** cmd0, Gfx* cmd) {
    const Gfx* first = cmd;
    const Gfx* second = *cmd0 + 1;
    const Gfx* third = *cmd0 + 2;
    *cmd0 += 2;
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->GfxDpTextureRectangle(SignExtend24(second->w0), SignExtend24(second->w1), SignExtend24(first->w0),
                                           SignExtend24(first->w1), static_cast<uint8_t>(Bits(first->w1, 24, 3)),
                                           Signed16(third->w0, 16), Signed16(third->w0, 0), Signed16(third->w1, 16),
                                           Signed16(third->w1, 0), false);
    }
    return false;
}

// Corners are unsigned 12-bit quarter pixels, so they cannot be negative and end at 4095, or
// 1023.75 pixels.
bool gfx_fill_rect_handler_qdp(Gfx**, Gfx* cmd) {
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->GfxDpFillRectangle(static_cast<int32_t>(Bits(cmd->w1, 12, 12)),
                                        static_cast<int32_t>(Bits(cmd->w1, 0, 12)),
                                        static_cast<int32_t>(Bits(cmd->w0, 12, 12)),
                                        static_cast<int32_t>(Bits(cmd->w0, 0, 12)));
    }
    return false;
}

// The first slot gives the lower-right corner and the second the upper-left one, both signed, so
// fills can extend beyond the left and top edges.
bool gfx_fill_wide_rect_handler_custom(Gfx** cmd0, Gfx* cmd) {
    const Gfx* second = *cmd0 + 1;
    *cmd0 += 1;
    if (const auto interpreter = Interpreter::GetInstance()) {
        interpreter->GfxDpFillRectangle(SignExtend24(second->w0), SignExtend24(second->w1), SignExtend24(cmd->w0),
                                        SignExtend24(cmd->w1));
    }
    return false;
}

bool gfx_image_rect_handler_custom(Gfx** cmd0, Gfx* cmd) {
    const Gfx* second = *cmd0 + 1;
    const Gfx* third = *cmd0 + 2;
    *cmd0 += 2;
    if (const auto interpreter = Interpreter::GetInstance()) {
        // The first slot carries the tile and image size, the second the upper-left corner with
        // its texel, and the third the lower-right corner with its texel. Every pair has its first
        // value in the upper 16 bits.
        interpreter->GfxDpImageRectangle(static_cast<uint8_t>(Bits(cmd->w0, 0, 3)), Signed16(cmd->w1, 16),
                                         Signed16(cmd->w1, 0), Signed16(second->w0, 16), Signed16(second->w0, 0),
                                         Signed16(second->w1, 16), Signed16(second->w1, 0), Signed16(third->w0, 16),
                                         Signed16(third->w0, 0), Signed16(third->w1, 16), Signed16(third->w1, 0));
    }
    return false;
}

// The record a sprite command points at, or null (logged) for a null pointer.
static const uint8_t* SpriteRecord(const Gfx* cmd, const char* command) {
    // The word is used as a host address as it stands, without going through SegAddr.
    const auto* record = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(cmd->w1));
    if (record == nullptr) {
        SPDLOG_WARN("{}: no record, command skipped", command);
    }
    return record;
}

bool gfx_obj_rectangle_handler_sprite(Gfx**, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    // Sprite rectangles are skipped while MarkerOn is set, before the record is looked at.
    if (interpreter == nullptr || interpreter->MarkerOn) {
        return false;
    }
    if (const uint8_t* record = SpriteRecord(cmd, "G_OBJ_RECTANGLE")) {
        interpreter->GfxSpObjectRectangle(gfx_read_sprite_object(record));
    }
    return false;
}

bool gfx_bg_1cyc_handler_sprite(Gfx**, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr) {
        return false;
    }
    if (const uint8_t* record = SpriteRecord(cmd, "G_BG_1CYC")) {
        // The record is copied into a value first, so drawing no longer depends on the command's
        // memory, apart from the image it points at.
        interpreter->GfxSpBg1Cyc(gfx_read_background(record));
    }
    return false;
}

bool gfx_bg_copy_handler_sprite(Gfx**, Gfx* cmd) {
    const auto interpreter = Interpreter::GetInstance();
    if (interpreter == nullptr || interpreter->MarkerOn) {
        return false;
    }
    if (const uint8_t* record = SpriteRecord(cmd, "G_BG_COPY")) {
        // If the image is a path that does not load, GfxSpBgCopy logs it and returns with the
        // tiles unchanged.
        interpreter->GfxSpBgCopy(gfx_read_background(record));
    }
    return false;
}

} // namespace Yarro
