// The print buffer drawn over synthetic fonts read from an archive: where glyphs land,
// which font and glyph each byte takes, the styles, the buffer's 32 slots and texts
// that end in a page prefix.
#include "PrintFixture.h"

#include "core2/model/assetfetch.h"
#include "core2/font/print.h"
#include "core2/util/rand.h"
#include "libquillon/bridge/eventbridge.h"
#include "port/Enhancements/Events/PortEvents.h"
#include "port/RetiredTextures.h"
#include "support/NullPortHooks.h"

#include <cstring>
#include <limits>
#include <string>

namespace qztest {
namespace print_test {

namespace {

// The tests work out their positions from these sizes: a text's point is the middle of its first
// glyph, so a small glyph at (100, 50) starts at (98, 47) and a large one at (96, 45).
constexpr int16_t kSmallWidth = 4;
constexpr int16_t kSmallHeight = 6;
constexpr int16_t kLargeWidth = 8;
constexpr int16_t kLargeHeight = 10;

class FontPrintTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        // The glyph counts matter: 20 small glyphs cover bytes 33 to 52, the large font's 10 are
        // the digits, and the 41 letters take the character map from index 10 on. Glyph n is
        // filled with n + 1, so the first texel names it.
        StartFonts({ { kSmallFont, CountingFont(20, kSmallWidth, kSmallHeight) },
                     { kLargeFont, CountingFont(10, kLargeWidth, kLargeHeight) },
                     { kLetters, CountingFont(41, kLargeWidth, kLargeHeight) },
                     { 1770, CountingFont(8, kSmallWidth, kSmallHeight) } });
    }
};

TEST_F(FontPrintTest, TheThirtyThirdRequestOfAFrameIsNotDrawn) {
    for (int i = 0; i < 33; i++) {
        font_print_add(10 * i, 20, "!");
    }
    EXPECT_EQ(FlushGlyphs().size(), 32u);
    // The requests are gone after one flush, so the next frame starts with all 32 slots.
    EXPECT_TRUE(FlushGlyphs().empty()) << "the flush frees every slot";
}

TEST_F(FontPrintTest, SmallGlyphsAreCentredOnTheLineFromTheFirstGlyphsMiddle) {
    font_print_add(100, 50, "!\"#");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    for (size_t i = 0; i < glyphs.size(); i++) {
        SCOPED_TRACE(i);
        // Byte 33 + i is glyph i, whose texels hold i + 1.
        EXPECT_EQ(glyphs[i].firstTexel, i + 1);
        EXPECT_FLOAT_EQ(glyphs[i].left, 98.0f + 4.0f * static_cast<float>(i));
        EXPECT_FLOAT_EQ(glyphs[i].right, glyphs[i].left + kSmallWidth);
        EXPECT_FLOAT_EQ(glyphs[i].top, 47.0f);
        EXPECT_FLOAT_EQ(glyphs[i].bottom, 53.0f);
        EXPECT_EQ(glyphs[i].step, 1024);
    }
}

TEST_F(FontPrintTest, ASpaceInTheSmallFontAdvancesEightTimesPointEight) {
    // The space draws no rectangle, so the second glyph found is the second "!", 4 + 6.4 pixels
    // after the first.
    font_print_add(100, 50, "! !");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    // 6.4 pixels, rounded to the quarter pixel.
    EXPECT_NEAR(glyphs[1].left - glyphs[0].left, kSmallWidth + 6.4f, 0.125f);
}

TEST_F(FontPrintTest, BytesThatAreNoGlyphOfTheSmallFontDrawNothing) {
    // Byte 53 is past the 20 glyphs; 7 and 200 are no glyph and no command.
    font_print_add(100, 50, "5\x07\xC8!");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].firstTexel, 1);
}

TEST_F(FontPrintTest, TheCharacterMapIndexesTheLargeFontsCharacterSet) {
    // Indices 0 to 9 are glyphs of the large font and those from 10 on belong to the letters, so
    // 'A' at 11 is letters glyph 1 and the apostrophe at 50 is glyph 40, the last of the 41. 255
    // stands for no glyph.
    EXPECT_EQ(font_char_index('0'), 0);
    EXPECT_EQ(font_char_index('9'), 9);
    EXPECT_EQ(font_char_index(':'), 10);
    EXPECT_EQ(font_char_index('A'), 11);
    EXPECT_EQ(font_char_index('\''), 50);
    EXPECT_EQ(font_char_index('a'), 255);
    EXPECT_EQ(font_char_index(' '), 255);
    EXPECT_EQ(font_char_index(200), 255);
}

TEST_F(FontPrintTest, ScaledTextTakesTheLargeFontAndItsLettersAtTheScale) {
    font_print_add_scaled(100, 50, 2.0f, "1A");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    // '1' from the large font's glyph 1; 'A' from the large letters' glyph 1.
    EXPECT_EQ(glyphs[0].firstTexel, 2);
    EXPECT_EQ(glyphs[1].firstTexel, 2);
    // The text is centred by the unscaled size and grows to the right and down: 100 - 4 = 96, then
    // 8 x 2 = 16 pixels to 112. Twice the size halves the texture step, from 1024 to 512.
    EXPECT_FLOAT_EQ(glyphs[0].left, 96.0f);
    EXPECT_FLOAT_EQ(glyphs[0].right, 112.0f);
    EXPECT_FLOAT_EQ(glyphs[0].top, 45.0f);
    EXPECT_FLOAT_EQ(glyphs[0].bottom, 65.0f);
    EXPECT_FLOAT_EQ(glyphs[1].left, 112.0f);
    EXPECT_EQ(glyphs[0].step, 512);
}

TEST_F(FontPrintTest, TheStyleIsUndoneAfterTheText) {
    // The first request takes the large font for its digit; the second names no style, so it shows
    // whether the first one leaked.
    font_print_add_small(100, 50, "1");
    font_print_add(100, 80, "\"");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_FLOAT_EQ(glyphs[0].right - glyphs[0].left, kLargeWidth);
    EXPECT_FLOAT_EQ(glyphs[1].right - glyphs[1].left, kSmallWidth) << "back in the small font";
}

TEST_F(FontPrintTest, TheLastRequestsScaleCanBeChanged) {
    font_print_add(100, 50, "!");
    font_print_set_last_scale(3.0f);
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_FLOAT_EQ(glyphs[0].right - glyphs[0].left, 3.0f * kSmallWidth);
    // The flush has emptied the buffer, so this call must neither revive the old request nor touch
    // a slot.
    font_print_set_last_scale(2.0f);
    EXPECT_TRUE(FlushGlyphs().empty()) << "no request left to scale";
}

TEST_F(FontPrintTest, MirroredLargeTextIsKernedAndDrawnFromTheLastGlyph) {
    font_print_add_scaled(100, 50, -1.0f, "AV");
    const auto kerned = FlushGlyphs();
    font_print_add_scaled(100, 50, -1.0f, "AA");
    const auto plain = FlushGlyphs();
    ASSERT_EQ(kerned.size(), 2u);
    ASSERT_EQ(plain.size(), 2u);
    // Drawn last to first: 'V' (letters glyph 22) first.
    EXPECT_EQ(kerned[0].firstTexel, 23);
    EXPECT_EQ(kerned[1].firstTexel, 2);
    // Kerned large text moves on by 8 - 4 = 4 pixels, and 'V' after 'A' comes 3 closer, which
    // leaves 1.
    EXPECT_FLOAT_EQ(plain[0].left - plain[1].left, kLargeWidth - 4.0f);
    EXPECT_FLOAT_EQ((plain[0].left - plain[1].left) - (kerned[0].left - kerned[1].left), 3.0f);
    // Mirrored: from the glyph's last column backwards.
    EXPECT_EQ(kerned[0].s, kLargeWidth - 1);
    EXPECT_EQ(kerned[0].step, -1024);
}

TEST_F(FontPrintTest, LargeFontWidthsFollowTheKerningTable) {
    // The command switches the buffer to the kerned large font and takes effect when the text is
    // drawn, hence the flush. The literal is split because 'f' is a hexadecimal digit and would be
    // read as part of the escape.
    font_print_add(0, 0,
                   "\xFD"
                   "f");
    Flush();
    float x = 0.0f;
    // The call answers where the glyph starts and moves x to where the next one would: 'A' starts
    // at 0 and leaves 4, then 'V' starts at 4 - 3 = 1 and leaves 5.
    EXPECT_FLOAT_EQ(font_text_width('A', &x, 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(x, kLargeWidth - 4.0f);
    // 'V' after 'A' moves 3 to the left.
    EXPECT_FLOAT_EQ(font_text_width('V', &x, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(x, 4.0f + kLargeWidth - 3.0f - 4.0f);
    const float beforeSpace = x;
    EXPECT_FLOAT_EQ(font_text_width(' ', &x, 2.0f), beforeSpace);
    // The scale applies to the space's advance but not to the x it starts from: 5 + 8.8 x 2 =
    // 22.6.
    EXPECT_FLOAT_EQ(x, beforeSpace + (16.0f * 0.8f - 4.0f) * 2.0f);
    EXPECT_FLOAT_EQ(font_text_width('a', &x, 1.0f), x) << "no glyph";
}

TEST_F(FontPrintTest, OnlyTheLargeFontIsMeasured) {
    // Without the command of the test above the small font is in use, so x comes back unchanged
    // and nothing is added to it.
    float x = 5.0f;
    EXPECT_FLOAT_EQ(font_text_width('A', &x, 1.0f), 5.0f);
    EXPECT_FLOAT_EQ(x, 5.0f);
}

TEST_F(FontPrintTest, TheLargeLettersAreFreedFiveFramesAfterTheirLastUse) {
    // Drawing the 'A' loads the letters and restarts their count; the fifth tick without another
    // use frees them.
    font_print_add_small(100, 50, "A");
    Flush();
    ASSERT_TRUE(font_slot_has_sprite(FONT_LETTERS));
    for (int frame = 0; frame < 4; frame++) {
        font_map_texture_tick();
    }
    EXPECT_TRUE(font_slot_has_sprite(FONT_LETTERS));
    font_map_texture_tick();
    EXPECT_FALSE(font_slot_has_sprite(FONT_LETTERS));
}

TEST_F(FontPrintTest, TheSmallFontTakesTheRequestsColour) {
    font_set_colour(10, 20, 30);
    font_print_add(100, 50, "!");
    // The colour is changed back before the flush, so finding 10, 20, 30 in the list shows that
    // the request kept the colour it was added with.
    font_set_colour(255, 255, 255);
    const auto list = Flush();
    bool found = false;
    for (size_t i = 0; i + 1 < list.size(); i++) {
        if (list[i].w0 == 0xFC119623 && list[i].w1 == 0xFF2FFFFF) {
            EXPECT_EQ(list[i + 1].w0, 0xFA000000u);
            // The colour's bytes in order, with full alpha: 0x0A, 0x14, 0x1E, 0xFF.
            EXPECT_EQ(list[i + 1].w1, 0x0A141EFFu);
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// Texts end at their terminating zero even when a page prefix is pending; the vectors
// end there, so reading past it would be caught.
TEST_F(FontPrintTest, ATextEndingInAPagePrefixEndsAtItsZero) {
    // The length of 3 takes in the literal's own zero, so the vector's last byte is the one that
    // ends the text.
    const std::string small("!\xFE", 3);
    std::vector<char> smallText(small.begin(), small.end());
    font_print_add(100, 50, smallText.data());
    EXPECT_EQ(FlushGlyphs().size(), 1u);

    // The extended slot is filled by hand here; its glyphs must be built before a text can use
    // them.
    font_slot_set_sprite(FONT_EXTENDED, asset_fetch(1770));
    font_build_glyphs(FONT_EXTENDED, kDefaultColour);
    // Five bytes: the two of the font command, glyph byte 5, the page prefix and the zero. The
    // prefix makes the zero a glyph, yet the text still ends there.
    const std::string extended("\xFDj\x05\xFE", 5);
    std::vector<char> extendedText(extended.begin(), extended.end());
    font_print_add(100, 50, extendedText.data());
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].firstTexel, 6);
    EXPECT_EQ(glyphs[1].firstTexel, 1) << "the prefixed zero is glyph 0";
}

TEST_F(FontPrintTest, APagePrefixPicksTheExtendedFontsGlyphByTheNextByte) {
    font_slot_set_sprite(FONT_EXTENDED, asset_fetch(1770));
    font_build_glyphs(FONT_EXTENDED, kDefaultColour);
    font_print_add(100, 50,
                   "\xFDj\xFE\x03\x04\xFD"
                   "e!");
    const auto glyphs = FlushGlyphs();
    // Byte 3 follows the prefix and byte 4 stands alone, and both pick the glyph of their own
    // number: texels 4 and 5. The prefix itself draws nothing.
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].firstTexel, 4);
    EXPECT_EQ(glyphs[1].firstTexel, 5);
    EXPECT_EQ(glyphs[2].firstTexel, 1) << "back in the small font";
}

TEST(FontMapTexture, MapsTakeTheirColourTexture) {
    // The last five maps, 0 among them, belong to no group and fall back to the default colour
    // texture 1800.
    const std::pair<int32_t, int32_t> cases[] = { { 1, 1776 },  { 51, 1776 }, { 2, 1775 },   { 40, 1775 },
                                                  { 46, 1775 }, { 3, 1774 },  { 104, 1774 }, { 64, 1800 },
                                                  { 93, 1800 }, { 39, 1800 }, { 0, 1800 },   { 153, 1800 } };
    for (const auto& [map, texture] : cases) {
        EXPECT_EQ(font_map_texture_for(map), texture) << "map " << map;
    }
}

class ColourFontTest : public PrintTest {};

TEST_F(ColourFontTest, ThirtyTwoBitGlyphsAreColouredByTheMapTexture) {
    FontFixture small;
    // The blue of such a glyph is a strength and not a colour: each five bit channel of the colour
    // texture is multiplied by blue / 31, rounded down, and the alpha stays the glyph's.
    small.format = kFontRGBA32;
    // Blue 248: eight steps of 31; blue 40: one.
    small.glyphs = { { 4, 2, std::string("\x00\x00\xF8\xC8", 4) }, { 4, 2, std::string("\x00\x00\x28\x10", 4) } };
    FontFixture colour;
    colour.format = kFontRGBA16;
    // Red 31, green 2, blue 1, alpha 1, big-endian.
    colour.glyphs = { { 8, 8, std::string("\xF8\x83", 2) } };
    StartFonts({ { kSmallFont, small }, { kDefaultColour, colour } });
    font_print_add(100, 50, "!\"");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_EQ(glyphs[0].firstTexel, 248);
    // 40 / 31 is 1, so the red of 31 is taken once.
    EXPECT_EQ(glyphs[1].firstTexel, 31);
    int32_t kind = 0;
    const FontGlyph* glyph = font_glyph_get(0, &kind);
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(kind, FONT_IMAGE_RGBA32);
    // Eight bytes in is the third texel. It is 31 x 8, 2 x 8 and 1 x 8 with the glyph's own alpha
    // of 0xC8.
    const auto* texel = static_cast<const uint8_t*>(glyph->image) + 8;
    EXPECT_EQ(std::vector<uint8_t>(texel, texel + 4), (std::vector<uint8_t> { 248, 16, 8, 0xC8 }));
}

TEST_F(ColourFontTest, FreedGlyphCopiesStayWholeUntilTheFramesThatDrewThemAreShown) {
    FontFixture small;
    small.format = kFontRGBA32;
    small.glyphs = { { 4, 2, std::string("\x00\x00\xF8\xC8", 4) } };
    FontFixture colour;
    colour.format = kFontRGBA16;
    colour.glyphs = { { 8, 8, std::string("\xF8\x83", 2) } };
    StartFonts({ { kSmallFont, small }, { kDefaultColour, colour } });
    font_print_add(100, 50, "!");
    ASSERT_EQ(FlushGlyphs().size(), 1u);
    int32_t kind = 0;
    const FontGlyph* glyph = font_glyph_get(0, &kind);
    ASSERT_NE(glyph, nullptr);
    const auto* texel = static_cast<const uint8_t*>(glyph->image) + 8;
    // Releases what was retired up to here, so that the count below comes from the fonts freed
    // next.
    RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max());

    font_free_all();
    EXPECT_GE(RetiredTextures_Count(), 1u);
    // The texel is read after the fonts are gone and must be read before the next call, which
    // releases the copy.
    EXPECT_EQ(texel[0], 248) << "a sent frame still draws the coloured copy";
    EXPECT_GE(RetiredTextures_TaskPresented(std::numeric_limits<uint64_t>::max()), 1u);
    EXPECT_EQ(RetiredTextures_Count(), 0u);
}

TEST_F(ColourFontTest, WithoutFontsNothingIsDrawn) {
    // An archive without fonts leaves each slot empty; both the small and the large style must
    // pass over their glyphs.
    StartFonts({});
    font_print_add(100, 50, "!1A");
    font_print_add_small(100, 50, "!1A");
    EXPECT_TRUE(FlushGlyphs().empty());
}

TEST_F(FontPrintTest, FixedSpacingAdvancesByTheModesFixedAdvance) {
    // The first command switches fixed spacing on and the second switches it off, as a toggle.
    font_print_add(100, 50, "\xFDp!!\xFDp!");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 3u);
    // The first glyph centred in its 8 wide cell, then 8 on; proportional again after.
    EXPECT_FLOAT_EQ(glyphs[0].left, 100.0f - 4.0f + 2.0f);
    EXPECT_FLOAT_EQ(glyphs[1].left - glyphs[0].left, 8.0f);
    // The second cell ends at 112, where the third glyph starts without centring: 6 pixels after
    // the second one's 106.
    EXPECT_FLOAT_EQ(glyphs[2].left - glyphs[1].left, 8.0f - 2.0f);
}

TEST_F(FontPrintTest, JitterMovesEachGlyphByLessThanTwoPixels) {
    // The draws the other tests made must not decide the offsets.
    rand_seed_reset();
    font_print_add(100, 50, "\xFDh!!!!!!!!\xFDl!");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 9u);
    for (size_t i = 0; i < 8; i++) {
        SCOPED_TRACE(i);
        EXPECT_GE(glyphs[i].left, 98.0f + 4.0f * static_cast<float>(i) - 2.0f);
        EXPECT_LT(glyphs[i].left, 98.0f + 4.0f * static_cast<float>(i) + 2.0f);
        EXPECT_GE(glyphs[i].top, 47.0f - 2.0f);
        EXPECT_LT(glyphs[i].top, 47.0f + 2.0f);
    }
    // The last glyph lies where it would without any jitter, so the offsets move the drawing and
    // not the pen.
    EXPECT_FLOAT_EQ(glyphs[8].left, 98.0f + 32.0f) << "jitter off";
    EXPECT_FLOAT_EQ(glyphs[8].top, 47.0f);
}

TEST_F(FontPrintTest, TheBoxIsAFixedAdvanceAroundEachCharacter) {
    // A text's own commands stay in force for the next requests.
    font_print_add(0, 0,
                   "\xFD"
                   "b");
    // The box was switched on by the request before and holds over to this one. The empty looking
    // texts at (0, 0) carry just the command, split because 'b' is a hexadecimal digit.
    font_print_add(100, 80, "!!!");
    font_print_add(0, 0,
                   "\xFD"
                   "b");
    font_print_add(100, 50, "!!!");
    std::vector<Gfx> fills;
    for (const Gfx& command : Flush()) {
        if (command.w0 >> 24 == 0xF6) {
            fills.push_back(command);
        }
    }
    // The text that turns the box off is still boxed; the last request is not.
    ASSERT_EQ(fills.size(), 2u);
    // From (100 - 4 - 1, 80 - 4 - 1) to (100 + 2 * 8 + 4, 80 + 4 + 1).
    EXPECT_EQ(fills[0].w1, uint64_t { 95u << 14 | 75u << 2 });
    EXPECT_EQ(fills[0].w0 & 0xFFFFFF, uint64_t { 120u << 14 | 85u << 2 });
}

TEST_F(FontPrintTest, ANewMapEmptiesTheBuffer) {
    font_print_add(100, 50, "!");
    font_load_for_map();
    EXPECT_TRUE(FlushGlyphs().empty());
    font_print_add(100, 50, "!");
    // The colour texture is changed in the middle of a frame when the menu opens, so texts already
    // waiting must still be drawn.
    font_load_pause_texture(kDefaultColour);
    EXPECT_EQ(FlushGlyphs().size(), 1u) << "the pause menu's texture keeps it";
}

TEST_F(ColourFontTest, ColourIndexedGlyphsLoadTheirPaletteFirst) {
    FontFixture small;
    small.format = kFontCI8;
    small.glyphs = { { 4, 2, "\x07" } };
    // 256 colours of two bytes each, all one value, so the first and the last byte show that the
    // whole palette arrived.
    small.palette = std::string(512, '\x5A');
    StartFonts({ { kSmallFont, small } });
    font_print_add(100, 50, "!");
    const auto list = Flush();
    size_t paletteOn = list.size();
    size_t rect = list.size();
    const uint8_t* palette = nullptr;
    for (size_t i = 0; i < list.size(); i++) {
        // The first switch to palette mode counts, and the command right after it must carry the
        // palette's address.
        if (list[i].w0 == 0xBA000E02 && list[i].w1 == 0x8000 && paletteOn == list.size()) {
            paletteOn = i;
            palette = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(list[i + 1].w1));
        }
        if (list[i].w0 >> 24 == 0x37 && rect == list.size()) {
            rect = i;
        }
    }
    ASSERT_LT(paletteOn, rect);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette[0], 0x5A);
    EXPECT_EQ(palette[511], 0x5A);
    // The rectangle takes three commands, so the fourth is the first after it. Palette mode has to
    // end there, or glyphs without a palette drawn later would be read through it.
    ASSERT_LT(rect + 3, list.size());
    EXPECT_EQ(list[rect + 3].w0, 0xBA000E02u) << "palette mode off after the glyph";
    EXPECT_EQ(list[rect + 3].w1, 0u);
    const auto glyphs = GlyphsOf(list);
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].firstTexel, 7);
}

class FontEventTest : public FontPrintTest {
  protected:
    void SetUp() override {
        // The events must exist before the fonts are started, and they are forgotten after the
        // fonts are freed, since drawing a glyph raises them.
        ASSERT_TRUE(mContext.Get()->InitEventSystem());
        RegisterPortEvents();
        FontPrintTest::SetUp();
    }
    void TearDown() override {
        FontPrintTest::TearDown();
        ForgetPortEvents();
    }
};

// The replacement images are plain texts whose first letter turns up as the drawn glyph's first
// texel. They are static because the display list points at them after the listener has returned.
const char kSpriteHd[] = "sprite hd";
const char kLetterHd[] = "letter hd";

void GiveSpriteHd(void* event) {
    *static_cast<ResolveSpriteHdArgs*>(event)->hdTexture = kSpriteHd;
}

void GiveLetterHd(void* event) {
    *static_cast<ResolveBoldFontHdArgs*>(event)->hdTexture = kLetterHd;
}

// Takes every glyph from the small font's glyph 2.
void RedirectToSmallGlyph2(void* event) {
    auto* args = static_cast<ResolveBoldFontSlotArgs*>(event);
    *args->fontSlot = FONT_SMALL;
    *args->character = 2;
}

TEST_F(FontEventTest, AReplacementImageIsDrawnTheLetterHdWinning) {
    EventSystemRegisterListener(PortEventIds::ResolveSpriteHdPath, GiveSpriteHd, 0, __FILE__, __LINE__);
    font_print_add(100, 50, "!");
    auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].firstTexel, static_cast<uint8_t>('s'));
    // The sprite listener stays registered, so both offer an image for the second text and the
    // letter's is taken.
    EventSystemRegisterListener(PortEventIds::ResolveBoldFontHd, GiveLetterHd, 0, __FILE__, __LINE__);
    font_print_add(100, 50, "!");
    glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].firstTexel, static_cast<uint8_t>('l'));
}

TEST_F(FontEventTest, ListenersMayResolveAGlyphFromAnotherSlot) {
    EventSystemRegisterListener(PortEventIds::ResolveBoldFontSlot, RedirectToSmallGlyph2, 0, __FILE__, __LINE__);
    // '1' would be the large font's glyph 1 with texel 2; the 3 comes from the small font's glyph
    // 2.
    font_print_add_small(100, 50, "1");
    const auto glyphs = FlushGlyphs();
    ASSERT_EQ(glyphs.size(), 1u);
    EXPECT_EQ(glyphs[0].firstTexel, 3);
}

} // namespace

}  // namespace print_test
} // namespace qztest
