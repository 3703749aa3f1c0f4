// Display lists turned into pictures, sampled at chosen points. Expected colours are
// computed from the list's own numbers; samples keep away from edges, where software
// rasterisation may round either way.
#include "GoldenFixture.h"
#include "GoldenScene.h"

#include "support/TextureCommands.h"
#include "yarro/interpreter_handlers.h"

#include <cmath>
#include <string>

namespace qztest {
namespace golden_pictures_test {

namespace {

using namespace cc;

// Only the empty list needs this, for its end command; the other tests close their lists through
// Scene's Finish.
constexpr int32_t kUcode = Yarro::UCODE_Y3DEX2;

// The combiner computes (A - B) * C + D. With zero for A, B and C only D is left, so colour and
// alpha both come straight from texel 0 and the shade has no effect.
constexpr CombineCycle kTexel0Only { kZeroAB, kZeroAB, kZeroC, kTexel0, kSeven, kSeven, kSeven, kTexel0 };

// Channels run from 0 to 255 but stay fractional, so that blends can be worked out exactly and
// rounded once, in ExpectPixel.
struct Rgb {
    double r, g, b;
};

constexpr Rgb kBlack { 0, 0, 0 };

// The pixel holding clip-space point (x, y).
struct Spot {
    int x, y;
};

// Clip space runs from -1 to 1 with y upwards, while pixels count from the top left, hence the
// reversed y. Half the screen is 160 by 120 pixels: (0.5, 0.5) gives pixel (240, 60). A point at x
// = 1 gives 320, one past the last column.
Spot SpotOf(double x, double y) {
    return { static_cast<int>(std::floor((x + 1.0) * 160.0)), static_cast<int>(std::floor((1.0 - y) * 120.0)) };
}

// A 5-bit channel widened to 8 bits.
double Widen5(int value) {
    // Full scale maps to full scale: 31 gives 255, 16 gives about 131.6 and 8 about 65.8.
    return value * 255.0 / 31.0;
}

class GoldenPictureTest : public GoldenTest {
  protected:
    // Alpha is not compared, as the macro looks at red, green and blue alone. The trace adds the
    // position to a failure, which matters where this is called in loops.
    void ExpectPixel(int x, int y, const Rgb& expected) {
        SCOPED_TRACE(testing::Message() << "pixel " << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), std::lround(expected.r), std::lround(expected.g), std::lround(expected.b));
    }
    // The centre of every texel of TexturedQuad (below) shows the even colour where
    // column + row is even and the odd one elsewhere.
    void ExpectBoard(const Rgb& even, const Rgb& odd);
};

TEST_F(GoldenPictureTest, AnEmptyListGivesAPictureClearedToOpaqueBlack) {
    DisplayList list;
    list.End(kUcode);
    Draw(list);
    for (const auto& [x, y] : { std::pair { 0, 0 }, { 319, 0 }, { 0, 239 }, { 319, 239 }, { 160, 120 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 0);
        // The colour macro leaves alpha out, so it is checked separately, and without tolerance.
        EXPECT_EQ(Pixel(x, y).a, 255);
    }
}

TEST_F(GoldenPictureTest, AShadedTriangleBlendsItsVertexColours) {
    // Red lower left, green lower right, blue at the top.
    const double corners[3][2] = { { -0.8, -0.6 }, { 0.8, -0.6 }, { 0.0, 0.8 } };
    Scene scene;
    scene.Combine(kShadeOnly)
        .Vertices({ { -0.8f, -0.6f, 0, 255, 0, 0, 255 },
                    { 0.8f, -0.6f, 0, 0, 255, 0, 255 },
                    { 0.0f, 0.8f, 0, 0, 0, 255, 255 } })
        .Triangle(0, 1, 2);
    Draw(scene.Finish());

    // Near each corner and at the centroid, the colour is the barycentric blend at the
    // pixel's centre.
    const double weights[][3] = {
        { 0.8, 0.1, 0.1 }, { 0.1, 0.8, 0.1 }, { 0.1, 0.1, 0.8 }, { 1 / 3.0, 1 / 3.0, 1 / 3.0 }
    };
    for (const auto& w : weights) {
        // The weights only choose which pixel to look at. Flooring moves the point by up to a
        // pixel, so the expected colour is worked out again below from the centre of the pixel
        // chosen.
        const Spot spot = SpotOf(w[0] * corners[0][0] + w[1] * corners[1][0] + w[2] * corners[2][0],
                                 w[0] * corners[0][1] + w[1] * corners[1][1] + w[2] * corners[2][1]);
        // The pixel centre back in clip space, then its barycentric weights.
        const double px = (spot.x + 0.5) / 160.0 - 1.0;
        const double py = 1.0 - (spot.y + 0.5) / 120.0;
        // Both lower corners have the same y, so height alone gives the weight of the top corner:
        // at py = 0.1 it is (0.1 + 0.6) / 1.4 = 0.5. Changing the corners so that the first two
        // differ in y would break this shortcut.
        const double blue = (py - corners[0][1]) / (corners[2][1] - corners[0][1]);
        // The top corner's share of the x offset is taken away first, and the rest is measured
        // along the base. With px = 0 and blue = 0.5 this is (0.8 - 0.5 * 0.8) / 1.6 = 0.25, which
        // leaves 0.25 for red.
        const double green =
            (px - corners[0][0] - blue * (corners[2][0] - corners[0][0])) / (corners[1][0] - corners[0][0]);
        const double red = 1.0 - green - blue;
        ExpectPixel(spot.x, spot.y, { 255 * red, 255 * green, 255 * blue });
    }
    // Outside the triangle: the cleared picture.
    for (const auto& [x, y] : { std::pair { 10, 10 }, { 310, 10 }, { 160, 230 }, { 20, 200 }, { 300, 200 } }) {
        ExpectPixel(x, y, kBlack);
    }
}

// Colours of the checkerboard texels.
constexpr uint16_t kYellowTexel = Texel5551(31, 31, 0, 1);
constexpr uint16_t kBlueTexel = Texel5551(0, 0, 31, 1);
constexpr Rgb kYellow { 255, 255, 0 };
constexpr Rgb kBlue { 0, 0, 255 };

// A quad over x and y from -0.5 to 0.5 (pixels 80-239 by 60-179) whose texture
// coordinates span 8 texels: each texel is 20 by 15 pixels.
std::vector<ShadeVertex> TexturedQuad(uint8_t alpha = 255, float z = 0.0f) {
    // Texture coordinates count in 1/32 of a texel, so 8 texels are 256.
    constexpr int16_t kEight = 8 * 32;
    return { { -0.5f, 0.5f, z, 255, 255, 255, alpha, 0, 0 },
             { -0.5f, -0.5f, z, 255, 255, 255, alpha, 0, kEight },
             { 0.5f, -0.5f, z, 255, 255, 255, alpha, kEight, kEight },
             { 0.5f, 0.5f, z, 255, 255, 255, alpha, kEight, 0 } };
}

// The centre of texel (column, row) of TexturedQuad.
Spot TexelCentre(int column, int row) {
    // A texel is 20 pixels wide and 15 high, so adding 10 and 7 lands in its middle, well away
    // from its neighbours. Texel (3, 2) gives (150, 97).
    return { 80 + 20 * column + 10, 60 + 15 * row + 7 };
}

void GoldenPictureTest::ExpectBoard(const Rgb& even, const Rgb& odd) {
    for (int row = 0; row < 8; row++) {
        for (int column = 0; column < 8; column++) {
            const Spot spot = TexelCentre(column, row);
            // Texel (0, 0) is even, so a picture drawn upside down or mirrored swaps the two
            // colours and fails, the board having an even number of rows and columns.
            ExpectPixel(spot.x, spot.y, (column + row) % 2 == 0 ? even : odd);
        }
    }
}

enum class Load { Block, Tile };

class TexturedQuadTest : public GoldenPictureTest, public testing::WithParamInterface<Load> {};

// Both ways of loading must give the same picture, so the expectations below do not depend on the
// parameter.
TEST_P(TexturedQuadTest, ShowsTheCheckerboardLoadedIntoTextureMemory) {
    Scene scene;
    const uint8_t* texels = scene.Texels(Checkerboard(kYellowTexel, kBlueTexel));
    if (GetParam() == Load::Block) {
        scene.LoadImageByBlock(texels, 8, 8);
    } else {
        scene.LoadImageByTile(texels, 8, 8);
    }
    scene.TextureOn().Combine(kTexel0Only).Vertices(TexturedQuad()).Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    ExpectBoard(kYellow, kBlue);
    // These points lie about ten pixels outside the quad, one on each side, and show that nothing
    // spills over its edges.
    for (const auto& [x, y] : { std::pair { 70, 120 }, { 250, 120 }, { 160, 50 }, { 160, 190 } }) {
        ExpectPixel(x, y, kBlack);
    }
}

INSTANTIATE_TEST_SUITE_P(Loads, TexturedQuadTest, testing::Values(Load::Block, Load::Tile),
                         [](const testing::TestParamInfo<Load>& info) {
                             return std::string(info.param == Load::Block ? "LoadBlock" : "LoadTile");
                         });

// The mask is the power of two after which the coordinate repeats: 3 stands for 8 texels, and 0
// for no repeat, as used with clamping. The texel function is a plain function pointer, so the
// lambdas given for it cannot capture anything.
struct RepeatCase {
    const char* name;
    uint8_t mode;
    uint8_t mask;
    // The texel column (or row) shown at column (or row) 0-15 of the quad.
    int (*texel)(int);
};

class TextureRepeatTest : public GoldenPictureTest, public testing::WithParamInterface<RepeatCase> {};

TEST_P(TextureRepeatTest, SixteenTexelsOfAnEightTexelImageFollowTheTileMode) {
    const RepeatCase& c = GetParam();
    Scene scene;
    const uint8_t* texels = scene.Texels(
        Quadrants(8, Texel5551(31, 0, 0, 1), Texel5551(0, 31, 0, 1), Texel5551(0, 0, 31, 1), Texel5551(31, 31, 31, 1)));
    std::vector<ShadeVertex> quad = TexturedQuad();
    for (ShadeVertex& v : quad) {
        // Doubling the coordinates from 256 to 512 makes the same quad span 16 texels, twice the
        // image, so that its right and lower halves depend on the tile mode.
        v.s = static_cast<int16_t>(v.s * 2);
        v.t = static_cast<int16_t>(v.t * 2);
    }
    scene.LoadImageByBlock(texels, 8, 8, c.mode, c.mask)
        .TextureOn()
        .Combine(kTexel0Only)
        .Vertices(quad)
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    const Rgb quadrants[2][2] = { { { 255, 0, 0 }, { 0, 255, 0 } }, { { 0, 0, 255 }, { 255, 255, 255 } } };
    for (int row = 0; row < 16; row++) {
        for (int column = 0; column < 16; column++) {
            // Cells of 10 by 7.5 pixels.
            const int x = 80 + 10 * column + 5;
            // The doubled height 15 keeps the sum in whole numbers until the final halving. Row 1
            // covers y 67.5 to 75 and is sampled at 60 + 22 / 2 = 71.
            const int y = 60 + (15 * row + 7) / 2;
            // Dividing by 4 turns a texel number 0-7 into a quadrant number. Column 12 tells the
            // modes apart: wrapping gives texel 4 and clamping texel 7, both in the right half,
            // while mirroring gives texel 3 in the left half; column 9 separates wrapping (texel
            // 1) from clamping (texel 7).
            ExpectPixel(x, y, quadrants[c.texel(row) / 4][c.texel(column) / 4]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, TextureRepeatTest,
                         testing::Values(RepeatCase { "Wrap", kWrap, 3, [](int i) { return i % 8; } },
                                         RepeatCase { "Mirror", kMirror, 3, [](int i) { return i < 8 ? i : 15 - i; } },
                                         RepeatCase { "Clamp", kClamp, 0, [](int i) { return i < 8 ? i : 7; } }),
                         [](const testing::TestParamInfo<RepeatCase>& info) { return std::string(info.param.name); });

class PaletteTextureTest : public GoldenPictureTest, public testing::WithParamInterface<uint8_t> {};

TEST_P(PaletteTextureTest, IndicesTakeTheirColoursFromTheTilesPalette) {
    // Palette p maps index 1 to red and 2 to green when p is the tile's, to blue and
    // white otherwise; the image is a 16 x 16 board of 2 x 2 squares of indices 1 and 2.
    const uint8_t chosen = GetParam();
    Scene scene;
    // Two palettes of 16 entries lie one after the other. The entries not set below stay opaque
    // black, so an index read wrongly shows as black instead of as one of the expected colours.
    std::vector<uint16_t> palettes(32, Texel5551(0, 0, 0, 1));
    for (int p = 0; p < 2; p++) {
        // Index 1 of palette 1 is entry 17 of the array. The palettes share no colour at the same
        // index, so using the wrong one cannot pass.
        palettes[16 * p + 1] = p == chosen ? Texel5551(31, 0, 0, 1) : Texel5551(0, 0, 31, 1);
        palettes[16 * p + 2] = p == chosen ? Texel5551(0, 31, 0, 1) : Texel5551(31, 31, 31, 1);
    }
    std::vector<uint8_t> indices;
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 16; x++) {
            indices.push_back((x / 2 + y / 2) % 2 == 0 ? 1 : 2);
        }
    }
    const uint8_t* entries = scene.Texels(palettes);
    // The pointer counts bytes and an entry takes two, so the second palette starts 32 bytes in,
    // after 16 entries.
    scene.LoadPalette(entries, 16, 0)
        .LoadPalette(entries + 32, 16, 1)
        .LoadPaletteImage(scene.Nibbles(indices), 16, 16, chosen)
        .TextureOn()
        .Combine(kTexel0Only)
        .Vertices(TexturedQuad())
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    // The quad shows the board's first 8 x 8 texels: squares of 2 x 2 texels.
    for (int row = 0; row < 4; row++) {
        for (int column = 0; column < 4; column++) {
            const Spot spot = TexelCentre(2 * column, 2 * row);
            // TexelCentre gives the centre of the square's upper-left texel, and half a texel more
            // reaches the middle of the whole square, 40 by 30 pixels. The first square is sampled
            // at (100, 74); that point is on a texel boundary, but the texels on both sides have
            // the same index.
            ExpectPixel(spot.x + 10, spot.y + 7, (column + row) % 2 == 0 ? Rgb { 255, 0, 0 } : Rgb { 0, 255, 0 });
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Palettes, PaletteTextureTest, testing::Values(0, 1),
                         [](const testing::TestParamInfo<uint8_t>& info) {
                             // The parameter is a uint8_t, which to_string takes as a number,
                             // giving Palette0 and Palette1, not a character.
                             return "Palette" + std::to_string(info.param);
                         });

struct RectangleCase {
    const char* name;
    uint32_t cycle;
    // Screen pixels per texel and the step per pixel in 5.10 as the command carries it.
    int pixelsPerTexel;
    // One texel is 1 << 10. In copy mode the hardware advances s once for every four pixels, so
    // one texel a pixel is written as 4 << 10 here, while dtdy stays at 1 << 10 a row. At four
    // pixels a texel in one-cycle mode both steps are a quarter texel, 1 << 8.
    int16_t dsdx;
    int16_t dtdy;
};

class TextureRectangleTest : public GoldenPictureTest, public testing::WithParamInterface<RectangleCase> {};

TEST_P(TextureRectangleTest, DrawsTheImageAtItsCorner) {
    const RectangleCase& c = GetParam();
    constexpr int kLeft = 100;
    constexpr int kTop = 80;
    const int size = 16 * c.pixelsPerTexel;
    // Copy mode includes the lower-right pixel; one cycle ends before it.
    const int inclusive = c.cycle == kCopyCycle ? 1 : 0;
    Scene scene;
    const uint8_t* texels = scene.Texels(Quadrants(16, Texel5551(31, 0, 0, 1), Texel5551(0, 31, 0, 1),
                                                   Texel5551(0, 0, 31, 1), Texel5551(31, 31, 31, 1)));
    scene.LoadImageByBlock(texels, 16, 16).CycleType(c.cycle).Combine(kTexel0Only);
    // Rectangle corners are in quarter pixels, hence the factors of 4. The copied image is 16
    // pixels wide and its right edge is given as pixel 115; the enlarged one is 64 wide and ends
    // at 164. Leaving out the correction would make the copied rectangle a pixel too large each
    // way.
    TexRect(scene.List(), op::kTexRect, kLeft * 4, kTop * 4, (kLeft + size - inclusive) * 4,
            (kTop + size - inclusive) * 4, 0, 0, 0, c.dsdx, c.dtdy);
    Draw(scene.Finish());

    // One and three quarters of the size are the centres of the four quadrants: for the 64-pixel
    // rectangle 16 and 48, thus x = 116 and x = 148.
    const int quarter = size / 4;
    ExpectPixel(kLeft + quarter, kTop + quarter, { 255, 0, 0 });
    ExpectPixel(kLeft + 3 * quarter, kTop + quarter, { 0, 255, 0 });
    ExpectPixel(kLeft + quarter, kTop + 3 * quarter, { 0, 0, 255 });
    ExpectPixel(kLeft + 3 * quarter, kTop + 3 * quarter, { 255, 255, 255 });
    // The points outside lie close to each edge, so a rectangle that is several pixels too large
    // or misplaced is noticed, but a difference of one pixel is left alone.
    ExpectPixel(kLeft - 3, kTop + quarter, kBlack);
    ExpectPixel(kLeft + size + 2, kTop + quarter, kBlack);
    ExpectPixel(kLeft + quarter, kTop - 3, kBlack);
    ExpectPixel(kLeft + quarter, kTop + size + 2, kBlack);
}

INSTANTIATE_TEST_SUITE_P(Modes, TextureRectangleTest,
                         testing::Values(RectangleCase { "CopyOneTexelAPixel", kCopyCycle, 1, 4 << 10, 1 << 10 },
                                         RectangleCase { "OneCycleFourPixelsATexel", kOneCycle, 4, 1 << 8, 1 << 8 }),
                         [](const testing::TestParamInfo<RectangleCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(GoldenPictureTest, AFullScreenFillPaintsEveryPixelAndASmallFillOnlyItsRectangle) {
    Scene scene;
    scene.ColourImage().CycleType(kFillCycle).FillColor(Texel5551(31, 16, 8, 1));
    // The lower-right corner is the last pixel, 319 and 239, not the size of the screen, because
    // fill mode draws the corner itself.
    FillRect(scene.List(), 0, 0, 319 * 4, 239 * 4);
    // Pixels 40-79 by 30-59: fill mode includes the lower-right corner.
    scene.FillColor(Texel5551(0, 31, 0, 1));
    FillRect(scene.List(), 40 * 4, 30 * 4, 79 * 4, 59 * 4);
    Draw(scene.Finish());

    // A fill colour has 5 bits a channel, so 16 and 8 come back as about 132 and 66.
    const Rgb orange { 255, Widen5(16), Widen5(8) };
    for (const auto& [x, y] : { std::pair { 0, 0 },
                                { 319, 0 },
                                { 0, 239 },
                                { 319, 239 },
                                { 160, 120 },
                                { 82, 45 },
                                { 60, 62 },
                                { 37, 45 },
                                { 60, 27 } }) {
        ExpectPixel(x, y, orange);
    }
    // These points are two or three pixels inside the small rectangle, while the last four points
    // of the list above are three outside it, one beyond each edge.
    for (const auto& [x, y] : { std::pair { 42, 32 }, { 77, 57 }, { 60, 45 } }) {
        ExpectPixel(x, y, { 0, 255, 0 });
    }
}

// A quad of one colour and depth, corners in clip space.
std::vector<ShadeVertex> Rectangle(float left, float top, float right, float bottom, float z, Rgb colour,
                                   uint8_t alpha) {
    // The components must lie between 0 and 255; the cast drops a fraction.
    const auto r = static_cast<uint8_t>(colour.r);
    const auto g = static_cast<uint8_t>(colour.g);
    const auto b = static_cast<uint8_t>(colour.b);
    // The corners run from the upper left down and round to the upper right, the same order as in
    // TexturedQuad, so that Quad(0, 1, 2, 3) covers the whole area.
    return { { left, top, z, r, g, b, alpha },
             { left, bottom, z, r, g, b, alpha },
             { right, bottom, z, r, g, b, alpha },
             { right, top, z, r, g, b, alpha } };
}

TEST_F(GoldenPictureTest, FogTurnsFarVerticesToTheFogColour) {
    // Fog factor = 255 z / w + 128: none at z -0.5, full at z 0.5.
    auto column = [](float left, float right, float zLeft, float zRight) {
        // Depth may differ between the left and right edges but not between top and bottom, so fog
        // varies along x only and one row of samples is enough.
        return std::vector<ShadeVertex> { { left, 0.5f, zLeft, 255, 0, 0, 255 },
                                          { left, -0.5f, zLeft, 255, 0, 0, 255 },
                                          { right, -0.5f, zRight, 255, 0, 0, 255 },
                                          { right, 0.5f, zRight, 255, 0, 0, 255 } };
    };
    Scene scene;
    // With the factor above, z -0.5 gives 0.5, practically no fog, and z 0.5 gives 255.5, the full
    // amount. The three columns are flat near, sloping and flat far, each drawn from its own set
    // of four vertices.
    scene.GeometryMode(0, kGeometryFogOn)
        .Fog(255, 128)
        .FogColor(0, 0, 255)
        .OtherModeL(kBlendFogShade)
        .Combine(kShadeOnly)
        .Vertices(column(-0.9f, -0.4f, -0.5f, -0.5f))
        .Quad(0, 1, 2, 3)
        .Vertices(column(-0.3f, 0.3f, -0.5f, 0.5f))
        .Quad(0, 1, 2, 3)
        .Vertices(column(0.4f, 0.9f, 0.5f, 0.5f))
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    ExpectPixel(40, 120, { 255, 0, 0 });
    ExpectPixel(280, 120, { 0, 0, 255 });
    // The middle column's fog grows from left to right.
    for (const int x : { 120, 160, 190 }) {
        const double left = (-0.3 + 1.0) * 160.0;
        const double right = (0.3 + 1.0) * 160.0;
        // The column covers x 112 to 208, and the fog is taken at the pixel's centre. At x = 160
        // it is 48.5 / 96, about 0.505, so red is about 126 and blue about 129.
        const double fog = (x + 0.5 - left) / (right - left);
        ExpectPixel(x, 120, { 255 * (1 - fog), 0, 255 * fog });
    }
}

// The two quads have the depths that give no fog and full fog in the previous test. Expecting the
// same colour from both shows that the amount comes from the fog colour's alpha and not from the
// distance.
TEST_F(GoldenPictureTest, TheBlendColourMixesInByTheFogAlphaAtEveryDepth) {
    Scene scene;
    scene.GeometryMode(0, kGeometryFogOn)
        .Fog(255, 128)
        .FogColor(0, 0, 255, 64)
        .BlendColor(0, 255, 0)
        .OtherModeL(kBlendBlendColour)
        .Combine(kShadeOnly)
        .Vertices(Rectangle(-0.9f, 0.5f, -0.4f, -0.5f, -0.5f, { 255, 0, 0 }, 255))
        .Quad(0, 1, 2, 3)
        .Vertices(Rectangle(0.4f, 0.5f, 0.9f, -0.5f, 0.5f, { 255, 0, 0 }, 255))
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    // An alpha of 64 mixes in about a quarter: red becomes 191 and green 64. The fog colour's own
    // blue must not appear, so blue is expected to be 0.
    const double amount = 64 / 255.0;
    const Rgb mixed { 255 * (1 - amount), 255 * amount, 0 };
    ExpectPixel(40, 120, mixed);
    ExpectPixel(280, 120, mixed);
}

// A red quad in front (z -0.5) with the render mode under test and a green one behind
// it (z 0.5), both updating depth: where the front one is discarded, green shows.
struct AlphaCase {
    const char* name;
    uint32_t renderMode;
    uint8_t alpha;
    Rgb expected;
};

class AlphaTestTest : public GoldenPictureTest, public testing::WithParamInterface<AlphaCase> {};

// Draws the green quad behind whatever the scene drew in front.
void DrawBehind(Scene& scene) {
    // This must come after the front quad. The nearer depth then rejects green wherever the front
    // was kept, and a blended front pixel mixes with the black of the cleared picture, not with
    // green. It sets its own render mode and combiner, so the mode under test does not carry over
    // to the green quad.
    scene.OtherModeL(kDepthCompare | kDepthUpdate)
        .Combine(kShadeOnly)
        .Vertices(Rectangle(-0.9f, 0.9f, 0.9f, -0.9f, 0.5f, { 0, 255, 0 }, 255))
        .Quad(0, 1, 2, 3);
}

TEST_P(AlphaTestTest, DiscardsOnlyWhatTheRenderModeRejects) {
    const AlphaCase& c = GetParam();
    Scene scene;
    scene.GeometryMode(0, kGeometryZBuffer)
        .OtherModeL(c.renderMode | kDepthCompare | kDepthUpdate)
        .Combine(kShadeOnly)
        .Vertices(Rectangle(-0.5f, 0.5f, 0.5f, -0.5f, -0.5f, { 255, 0, 0 }, c.alpha))
        .Quad(0, 1, 2, 3);
    DrawBehind(scene);
    Draw(scene.Finish());

    // The front quad covers pixels 80-239 by 60-179 and the green one about 16-303 by 12-227. The
    // first two points lie on both, the third on green only and the last on neither.
    ExpectPixel(160, 120, c.expected);
    ExpectPixel(100, 80, c.expected);
    ExpectPixel(30, 120, { 0, 255, 0 });
    ExpectPixel(5, 5, kBlack);
}

// The blended values follow from red over black: alpha 128 leaves 128 and alpha 5 leaves 5. An
// expected green means that the front pixel was dropped without writing its depth.
INSTANTIATE_TEST_SUITE_P(
    RenderModes, AlphaTestTest,
    testing::Values(
        // Coverage times alpha without blending: a cut-out edge at half alpha, opaque
        // where kept.
        AlphaCase { "EdgeDiscardsBelowHalf", kCoverageTimesAlpha, 100, { 0, 255, 0 } },
        AlphaCase { "EdgeKeepsAboveHalfOpaque", kCoverageTimesAlpha, 200, { 255, 0, 0 } },
        // Blending with the threshold compare: only near-transparent pixels go.
        AlphaCase { "ThresholdDiscardsNearlyTransparent", kBlendWithMemory | kAlphaCompareThreshold, 5, { 0, 255, 0 } },
        AlphaCase { "ThresholdKeepsHalfTransparent", kBlendWithMemory | kAlphaCompareThreshold, 128, { 128, 0, 0 } },
        // Blending alone keeps the faint pixel, and its depth hides the quad behind.
        AlphaCase { "BlendingAloneDiscardsNothing", kBlendWithMemory, 5, { 5, 0, 0 } }),
    [](const testing::TestParamInfo<AlphaCase>& info) { return std::string(info.param.name); });

TEST_F(GoldenPictureTest, TransparentTexelsOfACutOutTextureShowWhatLiesBehind) {
    Scene scene;
    // The transparent texels are white, a colour expected nowhere in the result, so any that are
    // drawn in spite of their zero alpha bit stand out against the green.
    const uint8_t* texels = scene.Texels(Checkerboard(Texel5551(31, 0, 0, 1), Texel5551(31, 31, 31, 0)));
    scene.LoadImageByBlock(texels, 8, 8)
        .TextureOn()
        .GeometryMode(0, kGeometryZBuffer)
        .OtherModeL(kCoverageTimesAlpha | kDepthCompare | kDepthUpdate)
        .Combine(kTexel0Only)
        .Vertices(TexturedQuad(255, -0.5f))
        .Quad(0, 1, 2, 3);
    DrawBehind(scene);
    Draw(scene.Finish());

    ExpectBoard({ 255, 0, 0 }, { 0, 255, 0 });
}

// The same combiner settings are used for both cases; only the cycle type and the resulting
// colours differ.
struct CycleCase {
    const char* name;
    uint32_t cycle;
    // The colours of the two kinds of texel.
    Rgb even;
    Rgb odd;
};

class CombinerCycleTest : public GoldenPictureTest, public testing::WithParamInterface<CycleCase> {};

// Both cycles are set up in either case, so the one-cycle run also shows that the second cycle's
// settings are ignored there.
TEST_P(CombinerCycleTest, TheSecondCycleWorksOnTheFirstOnlyInTwoCycleMode) {
    // Cycle 0: texel x shade. Cycle 1: primitive x combined + environment.
    constexpr CombineCycle kTexelTimesShade { kTexel0, kZeroAB, kShade, kSeven, kSeven, kSeven, kSeven, kShade };
    constexpr CombineCycle kPrimTimesCombinedPlusEnv { kPrimitive, kZeroAB, kCombined, kEnvironment,
                                                       kSeven,     kSeven,  kSeven,    kCombined };
    Scene scene;
    const uint8_t* texels = scene.Texels(Checkerboard(Texel5551(31, 31, 0, 1), Texel5551(0, 31, 31, 1)));
    std::vector<ShadeVertex> quad = TexturedQuad();
    for (ShadeVertex& v : quad) {
        // The shade differs in each channel, so that a missing multiplication or swapped channels
        // change the result.
        v.r = 128;
        v.g = 255;
        v.b = 64;
    }
    scene.LoadImageByBlock(texels, 8, 8)
        .TextureOn()
        .CycleType(GetParam().cycle)
        .Combine(kTexelTimesShade, kPrimTimesCombinedPlusEnv)
        .PrimColor(255, 128, 255)
        .EnvColor(0, 0, 64)
        .Vertices(quad)
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    // In the first cycle a yellow texel times the shade gives (128, 255, 0). The second scales
    // that by the primitive, halving green to 128, and adds 64 to blue: (128, 128, 64). A cyan
    // texel goes from (0, 255, 64) to (0, 128, 128). One-cycle mode stops at the first of each
    // pair.
    ExpectBoard(GetParam().even, GetParam().odd);
}

// Yellow texels (255, 255, 0) and cyan ones (0, 255, 255), shade (128, 255, 64),
// primitive (255, 128, 255), environment (0, 0, 64).
INSTANTIATE_TEST_SUITE_P(CycleTypes, CombinerCycleTest,
                         testing::Values(CycleCase { "TwoCycles", kTwoCycles, { 128, 128, 64 }, { 0, 128, 128 } },
                                         CycleCase { "OneCycle", kOneCycle, { 128, 255, 0 }, { 0, 255, 64 } }),
                         [](const testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

// The drawn rectangle is written out by hand, not computed in the test, so a case must be kept
// consistent when its viewport or scissor changes.
struct ClipCase {
    const char* name;
    // Viewport and scissor: x, y, width, height in pixels.
    int viewport[4];
    int scissor[4];
    // Where the picture is drawn: the two rectangles' intersection.
    int drawn[4];
};

class ViewportTest : public GoldenPictureTest, public testing::WithParamInterface<ClipCase> {};

TEST_P(ViewportTest, AQuadOverAllOfClipSpaceFillsTheViewportWithinTheScissor) {
    const ClipCase& c = GetParam();
    Scene scene;
    scene.Viewport(c.viewport[0], c.viewport[1], c.viewport[2], c.viewport[3])
        .Scissor(c.scissor[0], c.scissor[1], c.scissor[2], c.scissor[3])
        .Combine(kShadeOnly)
        .Vertices(Rectangle(-1, 1, 1, -1, 0, { 255, 0, 0 }, 255))
        .Quad(0, 1, 2, 3);
    Draw(scene.Finish());

    const int left = c.drawn[0];
    const int top = c.drawn[1];
    const int right = left + c.drawn[2];
    const int bottom = top + c.drawn[3];
    // The right and bottom edges are exclusive: with right = 160 the last pixel is 159, so right -
    // 4 is three pixels in from it, just as left + 3 is from the left.
    for (const auto& [x, y] : { std::pair { left + 3, top + 3 },
                                { right - 4, top + 3 },
                                { left + 3, bottom - 4 },
                                { right - 4, bottom - 4 },
                                { (left + right) / 2, (top + bottom) / 2 } }) {
        ExpectPixel(x, y, { 255, 0, 0 });
    }
    const int middleX = (left + right) / 2;
    const int middleY = (top + bottom) / 2;
    for (const auto& [x, y] :
         { std::pair { left - 3, middleY }, { right + 2, middleY }, { middleX, top - 3 }, { middleX, bottom + 2 } }) {
        // Where the drawn area touches the screen's edge, the neighbouring point is off the
        // picture, for example x = -3 in the first case. Pixel would record a failure for it, so
        // it is skipped.
        if (x >= 0 && y >= 0 && x < 320 && y < 240) {
            ExpectPixel(x, y, kBlack);
        }
    }
}

// In the last case the viewport covers x 100-299 and y 20-119, the scissor x 0-159 and y 60-219.
// They overlap in x 100-159 and y 60-119, which is the 60 by 60 square at (100, 60).
INSTANTIATE_TEST_SUITE_P(
    Rectangles, ViewportTest,
    testing::Values(
        ClipCase { "UpperLeftQuarter", { 0, 0, 160, 120 }, { 0, 0, 320, 240 }, { 0, 0, 160, 120 } },
        ClipCase { "LowerRightPart", { 200, 150, 100, 60 }, { 0, 0, 320, 240 }, { 200, 150, 100, 60 } },
        ClipCase { "ScissorInsideTheScreen", { 0, 0, 320, 240 }, { 40, 100, 120, 50 }, { 40, 100, 120, 50 } },
        ClipCase { "ScissorAcrossTheViewport", { 100, 20, 200, 100 }, { 0, 60, 160, 160 }, { 100, 60, 60, 60 } }),
    [](const testing::TestParamInfo<ClipCase>& info) { return std::string(info.param.name); });

} // namespace

}  // namespace golden_pictures_test
} // namespace qztest
