/*
 * Holds both colour buffers and copies images into the selected one in software. A blit by frame
 * number looks up the record and reads the format from the image set's first two bytes, then hands
 * over to the record blit, which clips and converts pixel by pixel.
 */
#include "core1/framebuffer.h"

#include "core1/screen.h"
#include "core2/sprite/frame_index.h"

#include <string.h>

namespace {

constexpr uint16_t kFormatPalette16 = 1;

alignas(64) uint16_t sFrameBuffers[2][FRAMEBUFFER_PIXELS];
int32_t sTarget = 0;

// Copying bytes avoids an unaligned read; the value is taken in the host's byte order.
uint16_t read_u16(const uint8_t* p) {
    uint16_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

int16_t read_s16(const uint8_t* p) {
    int16_t v;
    memcpy(&v, p, sizeof(v));
    return v;
}

} // namespace

uint16_t* framebuffer_pixels(int32_t index) {
    return sFrameBuffers[index & 1];
}

void framebuffer_set_target(int32_t index) {
    sTarget = index & 1;
}

void framebuffer_blit_image(int32_t x, int32_t y, const void* imageSet, int32_t frame, bool skipTransparent) {
    const void* record = frame_index_table_get(imageSet, frame);
    if (record == nullptr) {
        return;
    }
    framebuffer_blit_frame(x, y, read_u16(static_cast<const uint8_t*>(imageSet)), record, skipTransparent);
}

void framebuffer_blit_frame(int32_t x, int32_t y, uint16_t format, const void* frameRecord, bool skipTransparent) {
    const uint8_t* record = static_cast<const uint8_t*>(frameRecord);
    int32_t width = read_s16(record + 4);
    int32_t height = read_s16(record + 6);
    const uint8_t* data = record + 8;
    int32_t stride = screen_width();
    // Also keeps the division below from dividing by zero.
    if (stride <= 0) {
        return;
    }
    // Whole rows that fit at this stride: 63072 / 292 = 216, while a stride of 320 would give 197.
    int32_t rows = FRAMEBUFFER_PIXELS / stride;
    uint16_t* target = sFrameBuffers[sTarget];
    for (int32_t i = 0; i < height; i++) {
        int32_t py = y + i;
        // Clipping skips only the write; i and j still index the source, so an image partly off
        // the edge keeps its place.
        if (py < 0 || py >= rows) {
            continue;
        }
        for (int32_t j = 0; j < width; j++) {
            int32_t px = x + j;
            if (px < 0 || px >= stride) {
                continue;
            }
            uint16_t* pixel = &target[py * stride + px];
            if (format == kFormatPalette16) {
                // The palette takes 16 * 2 = 32 bytes, and each byte after it holds two pixels,
                // the left one in the high half. For width 8, row 2, column 5 the byte is 32 + 8 +
                // 2 = 42 and the low half is used.
                uint8_t pair = data[32 + (i * width) / 2 + j / 2];
                uint8_t entry = (j % 2 == 0) ? pair >> 4 : pair & 0xF;
                *pixel = read_u16(data + entry * 2);
                // Palette pixels bypass the alpha test, so skipTransparent has no effect on them.
                continue;
            }
            uint16_t colour = read_u16(data + (i * width + j) * 2);
            if (colour & 1) {
                *pixel = colour;
            } else if (!skipTransparent) {
                *pixel = 0x0001;
            }
        }
    }
}
