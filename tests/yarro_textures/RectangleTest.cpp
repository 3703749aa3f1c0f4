// Texture, fill and image rectangles, sprite objects and backgrounds: the vertices,
// texture coordinates, colours and state each leaves for the triangle code.
#include "TextureFixture.h"
#include "support/LogCapture.h"
#include "yarro/resource/type/Texture.h"
#include "yarro/sprite_records.h"

#include <gmock/gmock.h>

#include <cstring>
#include <vector>

namespace qztest {
namespace rectangle_test {

namespace {

using testing::ElementsAre;
using namespace Yarro;

namespace op {
using namespace qztest::op;
constexpr uint8_t kTexRectWide = 0x37;
constexpr uint8_t kFillWideRect = 0x38;
constexpr uint8_t kImageRect = 0x3C;
constexpr uint8_t kMarker = 0x33;
// The sprite dialect reads these low opcodes in its own way, so lists that hold them go through
// RunWith with UCODE_SPRITE rather than through Run.
constexpr uint8_t kObjRectangle = 0x01;
constexpr uint8_t kBgCopy = 0x0A;
constexpr uint8_t kBg1Cyc = 0x09;
} // namespace op

// The cycle types are values of the two-bit field that SetCycle writes into OtherMode.
constexpr uint32_t kOneCycle = 0;
constexpr uint32_t kCopy = 2;
constexpr uint32_t kFill = 3;

struct Corners {
    float left, top, right, bottom;
};

// A rectangle leaves its four corners in vertex slots 64 to 67, and the tests read them there
// after the run. The slots are overwritten by the next rectangle, so a list with several shows
// only the last one's corners.
class RectangleTest : public TextureTest {
  protected:
    // X and Y below have the 320 x 240 size built in as 640 and 480, so the native dimensions set
    // here must stay in step with them.
    RectangleTest() {
        Open();
        interpreter->SetNativeDimensions(320, 240);
    }

    // Clears both bits of the field before setting them, so a test can change the cycle type
    // without keeping bits of the former one. The other mode bits stay as they are.
    void SetCycle(uint32_t cycle) {
        interpreter->Qdp.OtherMode &= ~(3ull << kOtherModeCycleTypeShift);
        interpreter->Qdp.OtherMode |= static_cast<uint64_t>(cycle) << kOtherModeCycleTypeShift;
    }

    // Runs one rectangle command list under a dialect.
    void RunWith(DisplayList& list, int32_t ucode) {
        // The same ucode closes the list and picks the dialect that reads it, so the end command
        // matches the handlers that meet it.
        list.End(ucode);
        gfx_set_ucode(ucode);
        interpreter->StartFrame();
        interpreter->Run(list.Data(), nullptr);
    }

    // The order is upper left (64), lower left (65), lower right (66) and upper right (67).
    const LoadedVertex& Vertex(int index) { return interpreter->Qsp.Vertices[index]; }

    // Normalised x and y of a quarter-pixel position on the 320 x 240 screen.
    static float X(int32_t p) { return static_cast<float>(p) / 640.0f - 1.0f; }
    // Screen rows count down while normalised y counts up, hence the swapped signs: row 0 gives 1,
    // and the bottom edge, 240 x 4 = 960, gives -1.
    static float Y(int32_t p) { return 1.0f - static_cast<float>(p) / 480.0f; }

    // Takes the corners in quarter pixels as they should be drawn, after any widening. They may be
    // negative or lie past the screen, since X and Y do not clamp. Every corner also has to sit at
    // z -1 with w 1.
    void ExpectCorners(int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
        EXPECT_FLOAT_EQ(Vertex(64).x, X(ulx));
        EXPECT_FLOAT_EQ(Vertex(64).y, Y(uly));
        EXPECT_FLOAT_EQ(Vertex(65).x, X(ulx));
        EXPECT_FLOAT_EQ(Vertex(65).y, Y(lry));
        EXPECT_FLOAT_EQ(Vertex(66).x, X(lrx));
        EXPECT_FLOAT_EQ(Vertex(66).y, Y(lry));
        EXPECT_FLOAT_EQ(Vertex(67).x, X(lrx));
        EXPECT_FLOAT_EQ(Vertex(67).y, Y(uly));
        for (int i = 64; i < 68; i++) {
            EXPECT_FLOAT_EQ(Vertex(i).z, -1.0f);
            EXPECT_FLOAT_EQ(Vertex(i).w, 1.0f);
        }
    }

    // Coordinates count 1/32 texels. ElementsAre compares them exactly, which works because the
    // expected values are whole numbers that a float holds without rounding.
    std::vector<float> Uv(int index) { return { Vertex(index).u, Vertex(index).v }; }

    // A colour image apart from the depth image, for colour fills.
    std::vector<uint16_t> colour = std::vector<uint16_t>(320 * 240);
};

// A step of 1024 is one texel per pixel. The rectangle spans 124 / 4 = 31 pixels by 60 / 4 = 15,
// so the far corner reads 31 x 32 = 992 and 15 x 32 = 480. The probe behind the rectangle shows
// that the run goes on with the next command.
TEST_F(RectangleTest, OneCycleTextureRectangleStepsTheTextureCoordinates) {
    SetCycle(kOneCycle);
    DisplayList list;
    TexRect(list, op::kTexRect, 0, 0, 124, 60, 0, 0, 0, 1024, 1024);
    list.Probe(10);
    Run(list);
    ExpectCorners(0, 0, 124, 60);
    EXPECT_THAT(Uv(64), ElementsAre(0, 0));
    EXPECT_THAT(Uv(65), ElementsAre(0, 480));
    EXPECT_THAT(Uv(66), ElementsAre(992, 480));
    EXPECT_THAT(Uv(67), ElementsAre(992, 0));
    EXPECT_THAT(Probes(), ElementsAre(10));
}

// Copy mode divides the horizontal step by four, so 4096 acts as 1024, and moves the lower right
// corner out by one pixel, four quarter pixels. The rectangle becomes 32 x 16 pixels, and its far
// corner reads 32 x 32 = 1024 and 16 x 32 = 512.
TEST_F(RectangleTest, CopyModeDividesTheStepWidensByAPixelAndRestoresItsState) {
    SetCycle(kCopy);
    // The filter bits and the combine mode get values other than zero before the run, so that the
    // last two checks can tell a restored state from a cleared one.
    interpreter->Qdp.OtherMode |= 2ull << kOtherModeTextureFilterShift;
    interpreter->Qdp.CombineMode = 0x1234;
    DisplayList list;
    TexRect(list, op::kTexRect, 0, 0, 124, 60, 0, 0, 0, 4096, 1024);
    Run(list);
    ExpectCorners(0, 0, 128, 64);
    EXPECT_THAT(Uv(66), ElementsAre(1024, 512));
    EXPECT_EQ(interpreter->Qdp.CombineMode, 0x1234u);
    EXPECT_EQ((interpreter->Qdp.OtherMode >> kOtherModeTextureFilterShift) & 3, 2u);
}

// In a flipped rectangle u follows the height and v the width, both running backwards. Going down
// 15 pixels takes u to -480, and going right 31 pixels takes v to -992.
TEST_F(RectangleTest, FlippedRectangleNegatesTheStepsAndSwapsTheSides) {
    SetCycle(kOneCycle);
    DisplayList list;
    TexRect(list, op::kTexRectFlip, 0, 0, 124, 60, 0, 0, 0, 1024, 1024);
    Run(list);
    EXPECT_THAT(Uv(64), ElementsAre(0, 0));
    EXPECT_THAT(Uv(65), ElementsAre(-480, 0));
    EXPECT_THAT(Uv(66), ElementsAre(-480, -992));
    EXPECT_THAT(Uv(67), ElementsAre(0, -992));
}

TEST_F(RectangleTest, WideTextureRectangleSignExtendsItsCorners) {
    SetCycle(kOneCycle);
    DisplayList list;
    // The command itself carries the lower right corner, and the first raw pair the upper left
    // one. Corners are 24 bits wide, so 0xFFFFF0 means -16 and 0xFFFFF8 means -8; without sign
    // extension they would land far to the right of and below the screen.
    list.Op(op::kTexRectWide, 400, 2u << 24 | 200).Raw(0xFFFFF0, 0xFFFFF8).Raw(0, 1024u << 16 | 1024);
    Run(list);
    ExpectCorners(-16, -8, 400, 200);
    EXPECT_EQ(interpreter->Qdp.TextureTile, 0);
}

TEST_F(RectangleTest, RectangleSamplesItsTileOnlyForItsDraw) {
    SetCycle(kOneCycle);
    DisplayList list;
    TexRect(list, op::kTexRect, 0, 0, 16, 16, 3, 0, 0, 1024, 1024);
    // Both flags are cleared first, so finding them set afterwards proves that the rectangle set
    // them. Its draw samples tile 3 and then goes back to tile 0, so textures looked up for one
    // tile must not be reused for the other.
    interpreter->Qdp.TexturesChanged[0] = interpreter->Qdp.TexturesChanged[1] = false;
    Run(list);
    EXPECT_EQ(interpreter->Qdp.TextureTile, 0);
    EXPECT_TRUE(interpreter->Qdp.TexturesChanged[0]);
    EXPECT_TRUE(interpreter->Qdp.TexturesChanged[1]);
}

// The rectangle reaches the last pixel, 319 x 4 = 1276 by 239 x 4 = 956, and is therefore
// stretched to -1024 and 2048. In normalised x that is -2.6 to 2.2, well past both edges, so a
// window wider than the native picture is covered too. A smaller fill keeps its own corners.
TEST_F(RectangleTest, FullScreenFillCoversTheWholeWindow) {
    SetCycle(kOneCycle);
    interpreter->Qdp.FillColor = { 10, 20, 30, 255 };
    DisplayList list;
    list.Op(0xFF, 0x100000 | 319, Pointer(colour.data()));
    FillRect(list, 0, 0, 1276, 956);
    Run(list);
    ExpectCorners(-1024, -1024, 2048, 2048);
    for (int i = 64; i < 68; i++) {
        EXPECT_THAT((std::vector<uint8_t> { Vertex(i).r, Vertex(i).g, Vertex(i).b, Vertex(i).a }),
                    ElementsAre(10, 20, 30, 255));
    }
}

TEST_F(RectangleTest, FillModeWidensByAPixelAndKeepsTheCombineMode) {
    SetCycle(kFill);
    interpreter->Qdp.CombineMode = 0x55;
    DisplayList list;
    list.Op(0xFF, 0x100000 | 319, Pointer(colour.data()));
    FillRect(list, 4, 8, 40, 48);
    // This second rectangle replaces the first one's vertices, so the corners checked are its own.
    // 0xFFFFFC is -4, and the raw pair holds the upper left corner (-8, -16). Fill mode then adds
    // a pixel to the lower right corner only: -4 + 4 = 0 and 100 + 4 = 104.
    list.Op(op::kFillWideRect, 0xFFFFFC, 100).Raw(0xFFFFF8, 0xFFFFF0);
    Run(list);
    ExpectCorners(-8, -16, -4 + 4, 100 + 4);
    EXPECT_EQ(interpreter->Qdp.CombineMode, 0x55u);
}

TEST_F(RectangleTest, WholeScreenDepthClearIsLeftToTheFrameStart) {
    std::vector<uint16_t> depth(320 * 240);
    DisplayList list;
    // Colour and depth image share one address here, which is what turns a fill into a depth
    // clear. The whole screen then causes neither a region clear nor a draw.
    list.Op(0xFF, 0x100000 | 319, Pointer(depth.data()));
    list.Op(0xFE, 0, Pointer(depth.data()));
    FillRect(list, 0, 0, 1276, 956);
    Run(list);
    EXPECT_EQ(gfx.log.Count("ClearDepthRegion"), 0u);
    EXPECT_TRUE(gfx.api.draws.empty());
}

TEST_F(RectangleTest, SmallerDepthClearClearsItsArea) {
    std::vector<uint16_t> depth(320 * 240);
    DisplayList list;
    list.Op(0xFF, 0x100000 | 319, Pointer(depth.data()));
    list.Op(0xFE, 0, Pointer(depth.data()));
    // The lower right pixel belongs to the area: (396 - 40) / 4 + 1 = 90 wide and (236 - 80) / 4 +
    // 1 = 40 high. The expected y is the distance of row 60 from the bottom at double size, (240 -
    // 60) x 2 = 360.
    FillRect(list, 40, 80, 396, 236);
    Run(list);
    // 90 x 40 pixels from (10, 20) up to row 60; the game picture is twice the native
    // size and y counts up from the bottom.
    EXPECT_THAT(gfx.log.Calls({ "ClearDepthRegion" }), ElementsAre("ClearDepthRegion(20, 360, 180, 80)"));
}

TEST_F(RectangleTest, WidescreenCorrectionNarrowsTheRectangleUnlessTheFramebufferOptsOut) {
    // 800 x 480 has an aspect of 5:3 against the native 4:3, so x shrinks by (4 / 3) / (5 / 3) =
    // 0.8 while y keeps its full range.
    interpreter->CurDimensions.Width = 800;
    interpreter->CurDimensions.Height = 480;
    SetCycle(kOneCycle);
    interpreter->GfxDpTextureRectangle(0, 0, 1280, 960, 0, 0, 0, 1024, 1024, false);
    EXPECT_FLOAT_EQ(Vertex(64).x, -0.8f);
    EXPECT_FLOAT_EQ(Vertex(66).x, 0.8f);
    EXPECT_FLOAT_EQ(Vertex(66).y, -1.0f);

    const int fb = interpreter->CreateFrameBuffer(320, 240, 320, 240, true, true);
    interpreter->SetFramebuffer(fb);
    // The same rectangle drawn into this framebuffer reaches -1 and 1 again, although the 800 x
    // 480 dimensions still stand.
    interpreter->GfxDpTextureRectangle(0, 0, 1280, 960, 0, 0, 0, 1024, 1024, false);
    EXPECT_FLOAT_EQ(Vertex(64).x, -1.0f);
    EXPECT_FLOAT_EQ(Vertex(66).x, 1.0f);
}

TEST_F(RectangleTest, ImageRectangleDescribesItsTileAndSlot) {
    SetCycle(kOneCycle);
    DisplayList list;
    // The command gives tile 2 and an image of 64 x 32. The raw pairs then each hold a screen
    // corner in quarter pixels and the texel that belongs to it: (8, 16) with (0, 0), and (72, 48)
    // with (64, 32).
    list.Op(op::kImageRect, 2, 64u << 16 | 32).Raw(8u << 16 | 16, 0u << 16 | 0).Raw(72u << 16 | 48, 64u << 16 | 32);
    // Tmem 0 leads to load slot 0, the one the checks below read.
    interpreter->Qdp.Tiles[2].Tmem = 0;
    Run(list);
    const TileDescriptor& t = Tile(2);
    EXPECT_EQ(t.Format, G_IM_FMT_RGBA);
    EXPECT_EQ(t.Size, G_IM_SIZ_8b);
    // Tile bounds count quarter texels, 64 x 4 and 32 x 4, while the texture coordinates further
    // down count 1/32 texels.
    EXPECT_FLOAT_EQ(t.Lrs, 256.0f);
    EXPECT_FLOAT_EQ(t.Lrt, 128.0f);
    EXPECT_EQ(t.LineSize, 64u);
    EXPECT_EQ(Slot(0).Size, 64u * 32u);
    EXPECT_EQ(Slot(0).LineSize, 64u);
    EXPECT_THAT(Uv(66), ElementsAre(64 * 32, 32 * 32));
    EXPECT_THAT(Uv(65), ElementsAre(0, 32 * 32));
    ExpectCorners(8, 16, 72, 48);
}

TEST_F(RectangleTest, ImageRectangleUploadsTheWholeLoadedImage) {
    // An 8 by 4 image resource whose texel (x, y) is (x, y, 7, 255), loaded whole.
    std::vector<uint8_t> pixels;
    for (uint8_t y = 0; y < 4; y++) {
        for (uint8_t x = 0; x < 8; x++) {
            pixels.insert(pixels.end(), { x, y, 7, 255 });
        }
    }
    auto texture = MakeTexture("textures/panel", pixels, 8, 4, TEX_FLAG_LOAD_AS_IMG);
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_32b, 8, nullptr, TEX_FLAG_LOAD_AS_IMG,
                                      { 8, 4, 2.0f, 2.0f, texture, texture->Type }, texture->ImageData);
    interpreter->GfxDpSetTile(G_IM_FMT_RGBA, G_IM_SIZ_32b, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The last texel is given by its index, 8 x 4 - 1 = 31.
    interpreter->GfxDpLoadBlock(0, 0, 0, 31, 0);
    // Empties the record of uploads, so that the single upload expected below is the image
    // rectangle's.
    TakeUploads();
    // TEXEL0 alone.
    interpreter->Qdp.CombineMode = uint64_t { 15 } | uint64_t { 15 } << 4 | uint64_t { 31 } << 8 |
                                   uint64_t { 1 } << 13 | uint64_t { 7 } << 16 | uint64_t { 7 } << 19 |
                                   uint64_t { 7 } << 22 | uint64_t { 1 } << 25;
    SetCycle(kOneCycle);
    DisplayList list;
    // The 8 x 4 image covers 64 x 32 quarter pixels of the screen. The upload must still have the
    // image's own size and bytes, whatever area it is drawn over.
    list.Op(op::kImageRect, 0, 8u << 16 | 4).Raw(8u << 16 | 16, 0).Raw(72u << 16 | 48, 8u << 16 | 4);
    Run(list);
    const auto uploads = TakeUploads();
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads[0].Width, 8);
    EXPECT_EQ(uploads[0].Height, 4);
    EXPECT_EQ(uploads[0].Pixels, pixels);
}

// A background record laid out as the game's memory holds it.
std::vector<uint8_t> BackgroundBytes(const BackgroundRecord& bg) {
    std::vector<uint8_t> bytes(32);
    // Writes each member at a spelled-out offset, so the bytes do not depend on how
    // BackgroundRecord itself is laid out. The member's type sets how many bytes are copied: Image
    // fills 16 to 23, and bytes 24 and 25 stay zero.
    const auto put = [&bytes](size_t offset, const auto& value) {
        std::memcpy(bytes.data() + offset, &value, sizeof(value));
    };
    put(0, bg.ImageX);
    put(2, bg.ImageW);
    put(4, bg.FrameX);
    put(6, bg.FrameW);
    put(8, bg.ImageY);
    put(10, bg.ImageH);
    put(12, bg.FrameY);
    put(14, bg.FrameH);
    put(16, bg.Image);
    put(26, bg.ImageFmt);
    put(27, bg.ImageSiz);
    put(28, bg.ImagePal);
    put(30, bg.ImageFlip);
    return bytes;
}

TEST_F(RectangleTest, BackgroundRecordIsReadAtItsOffsets) {
    // The values all differ, so two members read from each other's offsets would show. The
    // negative frame positions need a signed read, and the image address needs more than 32 bits.
    const BackgroundRecord bg { 1, 2, -3, 4, 5, 6, -7, 8, 0x123456789A, 9, 10, 11, 12 };
    const auto bytes = BackgroundBytes(bg);
    const BackgroundRecord read = gfx_read_background(bytes.data());
    EXPECT_EQ(read.FrameX, -3);
    EXPECT_EQ(read.FrameY, -7);
    EXPECT_EQ(read.Image, 0x123456789Au);
    EXPECT_EQ(read.ImagePal, 11);
    EXPECT_EQ(read.ImageFlip, 12);
}

TEST_F(RectangleTest, FlippedCopyBackgroundStartsAtTheRightEdgeAndStepsBack) {
    SetCycle(kCopy);
    std::vector<uint8_t> image(64 * 32 * 2);
    // FrameW, FrameH and ImageSiz stay zero. The frame drawn still has the size of the image, and
    // the image is still loaded as 16-bit texels: 64 x 2 = 128 bytes a line.
    BackgroundRecord bg {};
    bg.ImageX = 8;
    bg.ImageW = 64 * 4;
    bg.ImageH = 32 * 4;
    bg.FrameX = 16;
    bg.FrameY = 20;
    bg.Image = Pointer(image.data());
    bg.ImageFlip = 1;
    // The list holds only the addresses of the record and the image, so both must live until the
    // run is over.
    const auto bytes = BackgroundBytes(bg);
    DisplayList list;
    list.Op(op::kBgCopy, 0, Pointer(bytes.data()));
    RunWith(list, UCODE_SPRITE);
    // uls = (256 - 8) x 8; the step -4096 becomes -1024 in copy mode, over the 256
    // quarter pixels of the widened frame.
    EXPECT_THAT(Uv(64), ElementsAre(1984, 0));
    // The 256 quarter pixels are 64 pixels, or 2048 in 1/32 texels: 1984 - 2048 = -64. Only u runs
    // backwards; v rises by 32 x 32 = 1024.
    EXPECT_THAT(Uv(66), ElementsAre(-64, 1024));
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, image.data());
    EXPECT_EQ(Slot(0).UnscaledSize, 64u * 32u * 2u);
    EXPECT_EQ(Tile(0).LineSize, 128u);
    EXPECT_EQ(Tile(7).Size, G_IM_SIZ_16b);
}

TEST_F(RectangleTest, OneCycleBackgroundLoadsItsImageAndDrawsTheFrame) {
    SetCycle(kOneCycle);
    std::vector<uint8_t> image(40 * 20);
    BackgroundRecord bg {};
    // Image and frame sizes are both in quarter units: 160 is 40 texels here, and with one byte a
    // texel the image takes 40 x 20 = 800 bytes. One-cycle mode adds no extra pixel to the frame.
    bg.ImageW = 40 * 4;
    bg.ImageH = 20 * 4;
    bg.FrameW = 160;
    bg.FrameH = 80;
    bg.Image = Pointer(image.data());
    bg.ImageFmt = G_IM_FMT_I;
    bg.ImageSiz = G_IM_SIZ_8b;
    const auto bytes = BackgroundBytes(bg);
    DisplayList list;
    list.Op(op::kBg1Cyc, 0, Pointer(bytes.data()));
    RunWith(list, UCODE_SPRITE);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Width, 40u);
    EXPECT_EQ(Slot(0).UnscaledSize, 800u);
    EXPECT_EQ(Tile(0).Format, G_IM_FMT_I);
    EXPECT_EQ(Tile(0).LineSize, 40u);
    ExpectCorners(0, 0, 160, 80);
}

TEST_F(RectangleTest, BackgroundOfAMissingResourceIsSkipped) {
    LogCapture logs;
    static const char kPath[] = "__VRK__textures/sky";
    std::vector<uint8_t> image(16);
    // Sets a known texture image first, so the address check can show that neither background
    // replaced it.
    interpreter->GfxDpSetTextureImage(0, G_IM_SIZ_16b, 2, nullptr, 0, {}, image.data());
    BackgroundRecord bg {};
    bg.ImageW = 16;
    bg.ImageH = 16;
    // Image points at the text of a resource path here, not at pixels. Each of the two background
    // commands has to give up by itself, hence two warnings.
    bg.Image = Pointer(kPath);
    const auto bytes = BackgroundBytes(bg);
    DisplayList list;
    list.Op(op::kBg1Cyc, 0, Pointer(bytes.data())).Op(op::kBgCopy, 0, Pointer(bytes.data()));
    RunWith(list, UCODE_SPRITE);
    EXPECT_EQ(interpreter->Qdp.TextureImage.Address, image.data());
    EXPECT_EQ(logs.CountContaining(spdlog::level::warn, "background skipped"), 2u);
}

TEST_F(RectangleTest, MarkerHidesSpriteObjectsAndCopyBackgroundsButNotOneCycleBackgrounds) {
    SetCycle(kOneCycle);
    std::vector<uint8_t> image(64);
    BackgroundRecord bg {};
    bg.ImageW = 16;
    bg.ImageH = 16;
    bg.FrameW = 44;
    bg.FrameH = 44;
    bg.Image = Pointer(image.data());
    const auto bytes = BackgroundBytes(bg);
    uint8_t object[16] = {};
    interpreter->MarkerOn = true;
    const float before = Vertex(66).x;
    gfx_set_ucode(UCODE_SPRITE);
    Gfx commands[3] = { { static_cast<uint64_t>(op::kObjRectangle) << 24, Pointer(object) },
                        { static_cast<uint64_t>(op::kBgCopy) << 24, Pointer(bytes.data()) },
                        { static_cast<uint64_t>(op::kBg1Cyc) << 24, Pointer(bytes.data()) } };
    Gfx* pc = &commands[0];
    // The handlers are called directly rather than through a list, so vertex 66 can be read
    // between them. It must not move for the first two and must take the frame's right edge, 44,
    // from the third.
    gfx_obj_rectangle_handler_sprite(&pc, &commands[0]);
    gfx_bg_copy_handler_sprite(&pc, &commands[1]);
    EXPECT_FLOAT_EQ(Vertex(66).x, before);
    gfx_bg_1cyc_handler_sprite(&pc, &commands[2]);
    EXPECT_FLOAT_EQ(Vertex(66).x, X(44));
}

TEST_F(RectangleTest, SpriteObjectScalesItsImageIntoTheScreen) {
    SetCycle(kOneCycle);
    uint8_t object[16] = {};
    const int16_t x = 40, y = 80;
    // Sizes carry five fraction bits, and a scale of 1024 stands for one texel per pixel. At 2048,
    // 32 texels shrink to 16 pixels and 16 texels to 8. The position is in quarter pixels, so (40,
    // 80) is pixel (10, 20).
    const uint16_t scale = 2048, imageW = 32 << 5, imageH = 16 << 5;
    std::memcpy(object + 0, &x, 2);
    std::memcpy(object + 2, &scale, 2);
    std::memcpy(object + 4, &imageW, 2);
    std::memcpy(object + 8, &y, 2);
    std::memcpy(object + 10, &scale, 2);
    std::memcpy(object + 12, &imageH, 2);
    DisplayList list;
    list.Op(op::kObjRectangle, 0, Pointer(object));
    RunWith(list, UCODE_SPRITE);
    // Half-size: 16 x 8 pixels from (10, 20).
    ExpectCorners(40, 80, (16 + 10) * 4, (8 + 20) * 4);
}

} // namespace

}  // namespace rectangle_test
} // namespace qztest
