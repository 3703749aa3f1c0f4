#include "core1/debugprint.h"
#include "core1/framebuffer.h"

#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

namespace debug_print_test {

namespace {

constexpr int kWidth = 292;
constexpr uint16_t kGreen = 0x07C1;
constexpr uint16_t kWhite = 0xFFFF;
constexpr uint16_t kBlack = 0x0001;
constexpr uint16_t kUntouched = 0x0000;

uint16_t At(int x, int y) {
    uint16_t a = framebuffer_pixels(0)[y * kWidth + x];
    uint16_t b = framebuffer_pixels(1)[y * kWidth + x];
    EXPECT_EQ(a, b) << "buffers differ at " << x << ", " << y;
    return a;
}

class DebugPrintTest : public testing::Test {
  protected:
    void SetUp() override { Clear(); }
    static void Clear() {
        memset(framebuffer_pixels(0), 0, FRAMEBUFFER_PIXELS * sizeof(uint16_t));
        memset(framebuffer_pixels(1), 0, FRAMEBUFFER_PIXELS * sizeof(uint16_t));
    }
};

TEST_F(DebugPrintTest, FirstNumberIsLargeAtTheTopLeft) {
    debugprint_number_first(0, -5);
    // Minus sign: 3 cells of 7 pixels from (14, 10), only the middle row set.
    EXPECT_EQ(At(20, 26), kGreen);
    EXPECT_EQ(At(20, 12), kBlack);
    EXPECT_EQ(At(34, 30), kGreen);
    // The 5 follows 2 pixels after the minus sign's 21.
    EXPECT_EQ(At(37, 10), kGreen);
    EXPECT_EQ(At(57, 16), kGreen);
    EXPECT_EQ(At(40, 19), kGreen);
    EXPECT_EQ(At(47, 19), kBlack);
    // One-pixel black outline around the cells; nothing beyond it.
    EXPECT_EQ(At(13, 9), kBlack);
    EXPECT_EQ(At(12, 9), kUntouched);
    EXPECT_EQ(At(13, 8), kUntouched);

    // The first line took 5 x 7 + 2 pixels: the next number starts at y 47.
    debugprint_number_next(8);
    EXPECT_EQ(At(15, 47), kGreen);
    EXPECT_EQ(At(15, 46), kBlack);
    EXPECT_EQ(At(16, 49), kBlack);
    EXPECT_EQ(At(14, 49), kGreen);
}

TEST_F(DebugPrintTest, ZeroPrintsOneDigit) {
    debugprint_number_first(6, 0);
    EXPECT_EQ(At(16, 12), kWhite);
    // Row 1 of the 0 is set, clear, set.
    EXPECT_EQ(At(24, 19), kBlack);
    EXPECT_EQ(At(30, 19), kWhite);
    // No second digit: the empty glyph follows at once.
    EXPECT_EQ(At(40, 12), kBlack);
    EXPECT_EQ(At(51, 12), kUntouched);
}

TEST_F(DebugPrintTest, ColumnsWrapAtTheBottom) {
    debugprint_number_first(0, -5);
    // Lines of size 2 are 12 pixels apart: 14 fit between y 47 and 205.
    for (int i = 0; i < 14; i++) {
        debugprint_number_next(8);
    }
    EXPECT_EQ(At(15, 203), kGreen);
    EXPECT_EQ(At(26, 50), kUntouched);
    // The next column starts 4 pixels right of the widest number, below the first.
    debugprint_number_next(1);
    EXPECT_EQ(At(26, 50), kGreen);
    EXPECT_EQ(At(26, 47), kGreen);
    EXPECT_EQ(At(26, 46), kBlack);
}

TEST_F(DebugPrintTest, SquaresAreClippedToTheScreen) {
    debugprint_number_first(0, 1);
    // Glyph 8 ends on a set cell, so white is the current colour afterwards.
    debugprint_digit(6, 8, 1);
    Clear();
    debugprint_fill_square(-2, -2, 4, 4);
    EXPECT_EQ(At(0, 0), kWhite);
    EXPECT_EQ(At(1, 1), kWhite);
    EXPECT_EQ(At(2, 2), kUntouched);
    debugprint_fill_square(290, 214, 10, 10);
    EXPECT_EQ(At(291, 215), kWhite);
    EXPECT_EQ(At(290, 214), kWhite);
    EXPECT_EQ(At(0, 215), kUntouched);
}

TEST_F(DebugPrintTest, ExtremeValuesAndUnknownGlyphs) {
    debugprint_number_first(4, INT_MIN);
    // Red minus sign, then ten digits.
    EXPECT_EQ(At(20, 26), 0xF801);
    debugprint_number_first(4, INT_MAX);
    Clear();
    debugprint_digit(0, 40, 3);
    debugprint_digit(0, -1, 3);
    for (int p = 0; p < FRAMEBUFFER_PIXELS; p++) {
        ASSERT_EQ(framebuffer_pixels(0)[p], kUntouched);
    }
}

TEST_F(DebugPrintTest, NeverActive) {
    EXPECT_FALSE(debugprint_is_active());
    debugprint_deactivate();
    EXPECT_FALSE(debugprint_is_active());
}

} // namespace

}  // namespace debug_print_test
