// A HUD counter sliding in: its sprite icon and its number, printed in a synthetic
// sprite font, drawn by the HUD and the print buffer through the interpreter and
// OpenGL, and read back from the frame on the way in and once arrived.
#include "GoldenFixture.h"

#include "core1/screen.h"
#include "core1/viewport.h"
#include "core2/state/flags_bitfield.h"
#include "core2/font/print.h"
#include "core2/state/frametime.h"
#include "core2/state/gamestate.h"
#include "core2/hud/hudcounters.h"
#include "core2/hud/text_menus_hud.h"
#include "port/Engine.h"
#include "port/ResourceHelpersState.h"
#include "support/FontArchive.h"

#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "yarro/interpreter_handlers.h"

#include <filesystem>
#include <string>

namespace qztest {
namespace hud_picture_test {

namespace {

constexpr uint32_t kSmallFont = 1771;
constexpr uint32_t kDigitFont = 1773;
// The icon of the token counter (28), which rises from below the frame.
constexpr uint32_t kTokenIcon = 1050;
constexpr int32_t kTokenCounter = 28;
constexpr int16_t kIconSize = 16;

// Solid white glyphs: the counters print in the font whose glyphs start with the digits.
FontFixture DigitFont() {
    FontFixture font;
    for (int i = 0; i < 20; i++) {
        font.glyphs.push_back({ 8, 10, "\xFF" });
    }
    return font;
}

// Twelve frames of one colour index whose palette is opaque red throughout.
FontFixture RedIcon() {
    FontFixture icon;
    icon.format = kFontCI8;
    for (int i = 0; i < 12; i++) {
        icon.glyphs.push_back({ kIconSize, kIconSize, "\x01" });
    }
    for (int i = 0; i < 256; i++) {
        icon.palette += "\xF8\x01";
    }
    return icon;
}

class HudPictureTest : public GoldenTest {
  protected:
    void SetUp() override {
        GoldenTest::SetUp();
        ResourceHelpers_ResetState();
        WriteFontArchive("hud.v2k", { { kSmallFont, CountingFont(8, 4, 6) },
                                      { kDigitFont, DigitFont() },
                                      { kTokenIcon, RedIcon() } });
        const auto manager = mContext.Get()->GetResourceManager();
        ASSERT_NE(manager->GetArchiveManager()->AddArchive(std::filesystem::absolute("hud.v2k").string()), nullptr);
        GameEngine::RegisterResourceFactories(manager->GetResourceLoader());
        font_init();
        viewport_init();
        screen_reset_rect();
        flags_progress_clear_all();
        gamestate_reset_all();
        frametime_set_step(1.0f / 32.0f);
        hud_items_init();
    }
    void TearDown() override {
        hud_items_free();
        frametime_reset();
        font_free_all();
        ResourceHelpers_ResetState();
    }

    // One frame of the HUD's update, then its draw and the print buffer as the picture.
    void Frame() {
        hud_items_update();
        std::vector<Gfx> commands(8192);
        std::vector<Mtx> matrices(64);
        std::vector<Vtx> vertices(256);
        Gfx* cursor = commands.data();
        Mtx* matrix = matrices.data();
        Vtx* vertex = vertices.data();
        hud_items_draw(&cursor, &matrix, &vertex);
        font_print_draw(&cursor, &matrix, &vertex);
        DrawCommandRange(commands.data(), cursor);
    }
};

TEST_F(HudPictureTest, ACounterSlidesUpFromBelowTheFrameWithItsNumberBesideItsIcon) {
    gamestate_item_set(kTokenCounter, 7);
    hud_counters_reset();

    // First frame: 14 units up, the icon's centre at 224 - 14 = 210, the number's line
    // too, 32 units right of the icon.
    Frame();
    EXPECT_PIXEL_NEAR(Pixel(224, 207), 255, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(256, 210), 255, 255, 255);
    EXPECT_PIXEL_NEAR(Pixel(224, 184), 0, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(256, 184), 0, 0, 0);

    // Arrived 40 units up: centred at 184, 17.6 units square (scale 1.1).
    for (int i = 0; i < 11; i++) {
        Frame();
    }
    ASSERT_TRUE(hud_counter_is_shown(kTokenCounter));
    EXPECT_PIXEL_NEAR(Pixel(224, 184), 255, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(217, 177), 255, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(231, 191), 255, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(224, 196), 0, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(211, 184), 0, 0, 0);
    // The digit: an 8 x 10 glyph centred on (256, 184).
    EXPECT_PIXEL_NEAR(Pixel(254, 182), 255, 255, 255);
    EXPECT_PIXEL_NEAR(Pixel(258, 187), 255, 255, 255);
    EXPECT_PIXEL_NEAR(Pixel(256, 207), 0, 0, 0);
    EXPECT_PIXEL_NEAR(Pixel(264, 184), 0, 0, 0);
}

} // namespace

}  // namespace hud_picture_test
} // namespace qztest
