/*
 * Builds small frame records in memory, blits them, and reads the pixels back from both frame
 * buffers. The buffers are first filled with a marker value, so a pixel that was skipped or
 * clipped can be told from one that was drawn. The target buffer and the drawing rectangle persist
 * between calls; the target is reset around each test.
 */
#include "core1/framebuffer.h"
#include "core1/screen.h"

#include <gtest/gtest.h>

#include <string.h>

#include <vector>

namespace framebuffer_test {

namespace {

constexpr int kWidth = 292;

// A frame record: width and height at bytes 4 and 6, pixel data from byte 8.
std::vector<uint8_t> Frame(int16_t width, int16_t height, const std::vector<uint8_t>& data) {
    // Bytes 0 to 3 stay zero. The sizes are copied in host byte order, and the data must follow at
    // once because the blit is handed just a pointer to the record.
    std::vector<uint8_t> record(8, 0);
    memcpy(&record[4], &width, 2);
    memcpy(&record[6], &height, 2);
    record.insert(record.end(), data.begin(), data.end());
    return record;
}

std::vector<uint8_t> Pixels16(const std::vector<uint16_t>& pixels) {
    std::vector<uint8_t> bytes(pixels.size() * 2);
    memcpy(bytes.data(), pixels.data(), bytes.size());
    return bytes;
}

class FramebufferTest : public testing::Test {
  protected:
    void SetUp() override {
        screen_reset_rect();
        for (int i = 0; i < 2; i++) {
            uint16_t* pixels = framebuffer_pixels(i);
            for (int p = 0; p < FRAMEBUFFER_PIXELS; p++) {
                pixels[p] = kUntouched;
            }
        }
        framebuffer_set_target(0);
    }
    void TearDown() override { framebuffer_set_target(0); }

    // Assumes rows 292 pixels apart, so it does not fit a test that narrows the drawing rectangle.
    static uint16_t At(int buffer, int x, int y) { return framebuffer_pixels(buffer)[y * kWidth + x]; }

    // Differs from the colours the frames draw and from the 0x0001 written for transparent pixels.
    static constexpr uint16_t kUntouched = 0xAAAA;
};

TEST_F(FramebufferTest, SixteenBitFramesSkipOrMarkTransparentPixels) {
    // The lowest bit marks a pixel as opaque. 0x1234 and 0x0000 have it clear, so they are skipped
    // when the last argument is true and stored as 0x0001 when it is false.
    std::vector<uint8_t> frame = Frame(2, 2, Pixels16({ 0xF801, 0x1234, 0x0000, 0x07C1 }));
    framebuffer_blit_frame(10, 20, 0, frame.data(), true);
    EXPECT_EQ(At(0, 10, 20), 0xF801);
    EXPECT_EQ(At(0, 11, 20), kUntouched);
    EXPECT_EQ(At(0, 10, 21), kUntouched);
    EXPECT_EQ(At(0, 11, 21), 0x07C1);

    framebuffer_blit_frame(10, 20, 0, frame.data(), false);
    EXPECT_EQ(At(0, 11, 20), 0x0001);
    EXPECT_EQ(At(0, 10, 21), 0x0001);
    EXPECT_EQ(At(1, 10, 20), kUntouched);
}

TEST_F(FramebufferTest, PaletteFramesReadTwoPixelsPerByte) {
    std::vector<uint8_t> data(32);
    std::vector<uint16_t> palette(16);
    for (int k = 0; k < 16; k++) {
        // Even entries have the lowest bit clear, yet 0x1002 and 0x1004 are expected on screen
        // with skipping on: palette frames do not apply the transparency test.
        palette[k] = static_cast<uint16_t>(0x1000 + k);
    }
    memcpy(data.data(), palette.data(), 32);
    // Row i starts at byte (i * width) / 2, so an odd width shares a byte between rows.
    data.insert(data.end(), { 0x12, 0x34, 0x5F });
    std::vector<uint8_t> frame = Frame(3, 2, data);
    framebuffer_set_target(1);
    framebuffer_blit_frame(0, 0, 1, frame.data(), true);
    // Row 1 starts at byte 3 / 2 = 1, which is 0x34, so it repeats index 3 and goes on with 4 and
    // 5. The final nibble F is not read as a pixel.
    const uint16_t expected[2][3] = { { 0x1001, 0x1002, 0x1003 }, { 0x1003, 0x1004, 0x1005 } };
    for (int i = 0; i < 2; i++) {
        for (int j = 0; j < 3; j++) {
            EXPECT_EQ(At(1, j, i), expected[i][j]) << i << ", " << j;
        }
    }
    EXPECT_EQ(At(0, 0, 0), kUntouched);
}

TEST_F(FramebufferTest, PixelsOutsideTheBufferAreDropped) {
    // Odd values keep the opaque bit set, so a missing pixel can be blamed on clipping alone.
    std::vector<uint8_t> frame = Frame(4, 2, Pixels16({ 1, 3, 5, 7, 9, 11, 13, 15 }));
    framebuffer_blit_frame(290, 215, 0, frame.data(), true);
    EXPECT_EQ(At(0, 290, 215), 1);
    EXPECT_EQ(At(0, 291, 215), 3);
    // Not wrapped past the end of the last row into the other buffer.
    EXPECT_EQ(At(1, 0, 0), kUntouched);
    EXPECT_EQ(At(1, 1, 0), kUntouched);

    framebuffer_blit_frame(-2, -1, 0, frame.data(), true);
    // Columns 0 and 1 and row 0 of the frame fall off the screen, which leaves the third and
    // fourth pixels of row 1.
    EXPECT_EQ(At(0, 0, 0), 13);
    EXPECT_EQ(At(0, 1, 0), 15);
    EXPECT_EQ(At(0, 2, 0), kUntouched);
}

TEST_F(FramebufferTest, RowsAreOneScreenWidthApart) {
    screen_set_rect(0, 160, 0, 128);
    std::vector<uint8_t> frame = Frame(1, 2, Pixels16({ 21, 23 }));
    framebuffer_blit_frame(5, 0, 0, frame.data(), true);
    EXPECT_EQ(framebuffer_pixels(0)[5], 21);
    // The row step follows the rectangle's width of 160, not the 292 of the full screen.
    EXPECT_EQ(framebuffer_pixels(0)[160 + 5], 23);
    screen_reset_rect();
}

} // namespace

}  // namespace framebuffer_test
