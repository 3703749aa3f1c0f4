// A line of text printed by the game's print buffer with a synthetic font read from an
// archive, its display list run through the interpreter and OpenGL: each glyph shows
// in the picture where the print buffer placed it, in the request's colour.
#include "GoldenFixture.h"

#include "core1/gfxbuf.h"
#include "core1/viewport.h"
#include "core2/font/print.h"
#include "port/Engine.h"
#include "port/ResourceHelpers.h"
#include "port/ResourceHelpersState.h"
#include "support/FontArchive.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/interpreter_handlers.h"

#include <filesystem>
#include <string>

namespace qztest {
namespace print_picture_test {

namespace {

// The game's display lists are written for this microcode.
constexpr uint32_t kSmallFont = 1771;
constexpr int16_t kGlyphSize = 8;

// Glyph 0 (byte 33) is solid; glyph 1 (byte 34) is solid in its left half only.
FontFixture Font() {
    FontFixture font;
    font.format = kFontI8;
    std::string halves;
    for (int row = 0; row < kGlyphSize; row++) {
        halves += std::string(kGlyphSize / 2, '\xFF') + std::string(kGlyphSize / 2, '\0');
    }
    font.glyphs = { { kGlyphSize, kGlyphSize, "\xFF" }, { kGlyphSize, kGlyphSize, "", halves } };
    return font;
}

class PrintPictureTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        ResourceHelpers_ResetState();
        WriteFontArchive("fonts.v2k", { { kSmallFont, Font() } });
        const auto manager = mContext.Get()->GetResourceManager();
        ASSERT_NE(manager->GetArchiveManager()->AddArchive(std::filesystem::absolute("fonts.v2k").string()), nullptr);
        GameEngine::RegisterResourceFactories(manager->GetResourceLoader());
        font_init();
    }
    void TearDown() override {
        font_free_all();
        ResourceHelpers_ResetState();
    }

    // The print buffer's commands as one frame's list.
    void DrawPrintBuffer() {
        std::vector<Gfx> commands(4096);
        std::vector<Mtx> matrices(16);
        std::vector<Vtx> vertices(64);
        Gfx* cursor = commands.data();
        Mtx* matrix = matrices.data();
        Vtx* vertex = vertices.data();
        font_print_draw(&cursor, &matrix, &vertex);
        DrawCommandRange(commands.data(), cursor);
    }
};

TEST_F(PrintPictureTest, EachGlyphShowsWhereTheLineWasPrintedInItsColour) {
    // "!!\"" centred on y = 60 from x = 100: glyphs at 96, 104 and 112, rows 56 to 63.
    font_set_colour(255, 0, 0);
    font_print_add(100, 60, "!!\"");
    // A second line lower down in green.
    font_set_colour(0, 255, 0);
    font_print_add(200, 150, "!");
    DrawPrintBuffer();

    for (const int x : { 97, 102, 105, 110, 113, 115 }) {
        SCOPED_TRACE(x);
        EXPECT_PIXEL_NEAR(Pixel(x, 59), 255, 0, 0);
    }
    // The third glyph's right half is clear; left of the line, above and below it too.
    for (const auto& [x, y] : { std::pair { 117, 59 }, { 118, 60 }, { 94, 59 }, { 100, 54 }, { 100, 65 } }) {
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        EXPECT_PIXEL_NEAR(Pixel(x, y), 0, 0, 0);
    }
    EXPECT_PIXEL_NEAR(Pixel(197, 147), 0, 255, 0);
    EXPECT_PIXEL_NEAR(Pixel(202, 152), 0, 255, 0);
    EXPECT_PIXEL_NEAR(Pixel(205, 150), 0, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(194, 150), 0, 0, 0);
}

TEST_F(PrintPictureTest, GradientGlyphsFadeFromTheTopAlphaToTheBottomAlpha) {
    viewport_init();
    // Opaque at the top, clear at the bottom: the glyph's upper rows are white, its
    // lower rows dark. The clipped adder gives the two alphas; the text turns its
    // clipping off and the gradient on.
    font_print_add_clipped(160, 120, "\xFDn\xFDv!", 255, 0);
    DrawPrintBuffer();
    const Color top = Pixel(160, 117);
    const Color bottom = Pixel(160, 123);
    EXPECT_GT(top.r, 150);
    EXPECT_LT(bottom.r, top.r - 60);
    EXPECT_PIXEL_NEAR(Pixel(150, 120), 0, 0, 0);
}

TEST_F(PrintPictureTest, ClippedTextFadesOutAboveItsClipTop) {
    // The glyph covers rows 116 to 123; the clip top is row 120.
    font_print_add_clipped(160, 120, "!", 120, -1);
    DrawPrintBuffer();
    EXPECT_PIXEL_NEAR(Pixel(158, 122), 255, 255, 255);
    EXPECT_PIXEL_NEAR(Pixel(158, 116), 0, 0, 0);
}

} // namespace

}  // namespace print_picture_test
} // namespace qztest
