/*
 * Converts N64 texture bytes to 8-bit pictures and back, and pictures to PNG and back, comparing
 * exact bytes at each step. Raw data expands to RGBA with four bytes per pixel or to intensity and
 * alpha with two, and the packing functions return the number of bytes written or -1. Converters
 * hand out malloc buffers, which Take copies and frees, so the expected size has to be given by
 * the test. Some refusals go to the log and others to stderr, so each test captures the channel
 * its function uses.
 */
#include "codecs/RawTexture.h"
#include "ByteFixtures.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <stb_image_write.h>

namespace raw_texture_test {

namespace {

using Bytes = std::vector<uint8_t>;

// Takes a malloc buffer of count bytes into a vector (empty for null).
Bytes Take(uint8_t* owned, size_t count) {
    Bytes bytes;
    if (owned != nullptr) {
        // The buffer carries no length, so count has to be no more than what the converter
        // allocated. A null leaves the vector empty, and the comparison in the test then fails
        // instead of crashing.
        bytes.assign(owned, owned + count);
        std::free(owned);
    }
    return bytes;
}

Bytes Png(const Bytes& pixels, int width, int height, int channels) {
    Bytes png;
    // The PNG goes through a callback that appends, so the result is right however many pieces the
    // writer delivers. Going to stb directly allows channel counts such as 1 and 3.
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<Bytes*>(context);
            out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
        },
        &png, width, height, channels, pixels.data(), width * channels);
    return png;
}

TEST(RawTexture, Rgba16ExpandsAndPacksBack) {
    // Each big-endian word holds five bits of red, green and blue and one of alpha. 0xF801 is
    // 11111 00000 00000 1, opaque red, while 0x003E is full blue with alpha 0.
    const Bytes raw = { 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3E, 0x00, 0x00 };
    const Bytes rgba = Take(QZ64::raw_rgba_to_rgba_image(raw.data(), raw.size(), 4, 1, 16), 16);
    EXPECT_EQ(rgba, (Bytes { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0, 0, 0, 0, 0 }));

    Bytes packed(8, 0xEE);
    // Filling the target with 0xEE beforehand means a byte the packer skips shows up as a
    // difference.
    EXPECT_EQ(QZ64::rgba_image_to_raw(packed.data(), packed.size(), rgba.data(), 4, 1, 16), 8);
    EXPECT_EQ(packed, raw);
}

TEST(RawTexture, FiveBitChannelsSurviveTheRoundTrip) {
    for (uint32_t value = 0; value < 32; value++) {
        // The same value goes into all three colour fields with alpha set: 1 gives 0x0800 | 0x0040
        // | 0x0002 | 1 = 0x0843.
        const uint16_t word = static_cast<uint16_t>(value << 11 | value << 6 | value << 1 | 1);
        const Bytes raw = { static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word) };
        const Bytes rgba = Take(QZ64::raw_rgba_to_rgba_image(raw.data(), 2, 1, 1, 16), 4);
        Bytes back(2);
        QZ64::rgba_image_to_raw(back.data(), 2, rgba.data(), 1, 1, 16);
        EXPECT_EQ(back, raw) << value;
    }
    // 8-bit 4 packs to 0 and 5 to 1; any alpha above 0 sets the alpha bit.
    const Bytes rgba = { 4, 5, 0, 1 };
    // Dropping the low three bits would turn both 4 and 5 into 0, so this pair pins the rounding.
    // Green 1 sits at bit 6 and alpha at bit 0, which makes 0x0041.
    Bytes raw(2);
    QZ64::rgba_image_to_raw(raw.data(), 2, rgba.data(), 1, 1, 16);
    EXPECT_EQ(raw, (Bytes { 0x00, 0x41 }));
    EXPECT_EQ(Take(QZ64::raw_rgba_to_rgba_image(raw.data(), 2, 1, 1, 16), 4)[3], 255);
}

struct Format {
    const char* name;
    int depth;
    bool intensityOnly;
};

class RawRoundTrip : public testing::TestWithParam<Format> {};

TEST_P(RawRoundTrip, EveryRawValueComesBack) {
    const Format& f = GetParam();
    // Every byte value, so every nibble and bit value appears in every position.
    Bytes raw(256);
    for (int i = 0; i < 256; i++) {
        raw[i] = static_cast<uint8_t>(i);
    }
    // The pixel count is chosen so that the picture uses exactly the 256 raw bytes: 2048 pixels at
    // 1 bit, 128 at 16 bits. Each expands to an intensity and an alpha byte, hence the factor of
    // two below.
    const uint32_t pixels = 256 * 8 / f.depth;
    const Bytes ia = Take(f.intensityOnly ? QZ64::raw_i_to_ia_image(raw.data(), raw.size(), pixels, 1, f.depth)
                                          : QZ64::raw_ia_to_ia_image(raw.data(), raw.size(), pixels, 1, f.depth),
                          pixels * 2);
    ASSERT_EQ(ia.size(), pixels * 2);
    Bytes back(256, 0);
    const int written = f.intensityOnly
                            ? QZ64::i_image_to_raw(back.data(), back.size(), ia.data(), pixels, 1, f.depth)
                            : QZ64::ia_image_to_raw(back.data(), back.size(), ia.data(), pixels, 1, f.depth);
    EXPECT_EQ(written, 256);
    EXPECT_EQ(back, raw);
}

INSTANTIATE_TEST_SUITE_P(Formats, RawRoundTrip,
                         testing::Values(Format { "I4", 4, true }, Format { "I8", 8, true }, Format { "IA1", 1, false },
                                         Format { "IA4", 4, false }, Format { "IA8", 8, false },
                                         Format { "IA16", 16, false }),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RawTexture, ExpandsIntensityAndAlphaAsTheConsoleHoldsThem) {
    // Each nibble is scaled by 17: intensity 9 becomes 153 and alpha 15 becomes 255.
    const Bytes ia8 = { 0x9F };
    EXPECT_EQ(Take(QZ64::raw_ia_to_ia_image(ia8.data(), 1, 1, 1, 8), 2), (Bytes { 153, 255 }));
    // Three-bit intensity is scaled by 36, so 7 becomes 252 and 3 becomes 108. Full intensity
    // stops short of 255 here, and code comparing against white has to allow for that.
    const Bytes ia4 = { 0xF6 }; // 7 with alpha, then 3 without
    EXPECT_EQ(Take(QZ64::raw_ia_to_ia_image(ia4.data(), 1, 2, 1, 4), 4), (Bytes { 252, 255, 108, 0 }));
    // Intensity formats store no alpha, so each pixel comes out opaque.
    const Bytes i4 = { 0x1F };
    EXPECT_EQ(Take(QZ64::raw_i_to_ia_image(i4.data(), 1, 2, 1, 4), 4), (Bytes { 17, 255, 255, 255 }));
    const Bytes rgba32 = { 1, 2, 3, 4 };
    EXPECT_EQ(Take(QZ64::raw_rgba_to_rgba_image(rgba32.data(), 4, 1, 1, 32), 4), rgba32);
}

TEST(RawTexture, OneBitPicturesPackMostSignificantBitFirst) {
    // Even bytes are intensity and odd bytes alpha. Alpha stays 0 throughout, so the bits that
    // appear come from intensity alone.
    Bytes ia(32, 0);
    ia[0] = 255;  // pixel 0
    ia[30] = 255; // pixel 15
    Bytes raw(2, 0);
    EXPECT_EQ(QZ64::ia_image_to_raw(raw.data(), raw.size(), ia.data(), 16, 1, 1), 2);
    EXPECT_EQ(raw, (Bytes { 0x80, 0x01 }));
}

TEST(RawTexture, APartialLastByteIsWrittenAndCounted) {
    // Five 1-bit pixels take one byte; its other bits are kept.
    Bytes ia(10, 255);
    // The low three bits start out set. Five white pixels add 0xF8, and 0xF8 | 0x07 gives the
    // expected 0xFF.
    Bytes raw = { 0x07 };
    EXPECT_EQ(QZ64::ia_image_to_raw(raw.data(), raw.size(), ia.data(), 5, 1, 1), 1);
    EXPECT_EQ(raw, (Bytes { 0xFF }));

    // Three 4-bit pixels take two bytes, the last low nibble kept.
    const Bytes grey = { 17, 255, 34, 255, 51, 255 };
    // Intensities 17, 34 and 51 pack to nibbles 1, 2 and 3, and the 0xC already in the last low
    // nibble stays.
    Bytes out = { 0x00, 0x0C };
    EXPECT_EQ(QZ64::i_image_to_raw(out.data(), out.size(), grey.data(), 3, 1, 4), 2);
    EXPECT_EQ(out, (Bytes { 0x12, 0x3C }));

    qztest::LogCapture log;
    // Three nibbles round up to two bytes, so a one-byte target is refused. Rounding down would
    // let the last pixel be written past its end.
    Bytes small(1);
    EXPECT_EQ(QZ64::i_image_to_raw(small.data(), small.size(), grey.data(), 3, 1, 4), -1);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "need 0x2 bytes"), 1u);
}

TEST(RawTexture, ShortRawDataAndUnknownDepthsAreRefused) {
    qztest::LogCapture log;
    // Both calls need 8 bytes, for 2 x 2 pixels at 16 bits and 4 x 4 at 4 bits, so 7 is one short
    // in each case.
    const Bytes raw(7);
    EXPECT_EQ(QZ64::raw_rgba_to_rgba_image(raw.data(), raw.size(), 2, 2, 16), nullptr);
    EXPECT_EQ(QZ64::raw_ia_to_ia_image(raw.data(), raw.size(), 4, 4, 4), nullptr);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "the data holds 0x7"), 2u);

    testing::internal::CaptureStderr();
    // An unknown depth is handled differently in each direction: expanding prints the error and
    // still returns a picture of zeros, while packing returns -1. A caller of the expanding side
    // cannot rely on null to notice it.
    const Bytes zeroPicture = Take(QZ64::raw_i_to_ia_image(raw.data(), raw.size(), 2, 1, 16), 4);
    Bytes out(8);
    EXPECT_EQ(QZ64::ia_image_to_raw(out.data(), out.size(), zeroPicture.data(), 2, 1, 2), -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error invalid depth 16\nError invalid depth 2\n");
    EXPECT_EQ(zeroPicture, Bytes(4, 0));
}

TEST(RawTexture, PicturesSurviveThePngRoundTrip) {
    // Some pixels have colour under zero or low alpha, such as 0, 0, 255, 0. They have to come
    // back unchanged, which rules out premultiplied alpha anywhere on the way.
    const Bytes rgba = { 255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 1, 2, 3, 4, 5, 6, 7, 8 };
    uint8_t* png = nullptr;
    int pngSize = 0;
    ASSERT_EQ(QZ64::rgba_image_to_png(&png, &pngSize, rgba.data(), 3, 2), 0);
    const Bytes pngBytes = Take(png, static_cast<size_t>(pngSize));
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(Take(QZ64::png_to_rgba_image(pngBytes.data(), pngBytes.size(), &width, &height), rgba.size()), rgba);
    EXPECT_EQ(width, 3u);
    EXPECT_EQ(height, 2u);

    const Bytes ia = { 0, 255, 100, 50, 200, 0, 255, 255 };
    ASSERT_EQ(QZ64::ia_image_to_png(&png, &pngSize, ia.data(), 2, 2), 0);
    const Bytes iaPng = Take(png, static_cast<size_t>(pngSize));
    EXPECT_EQ(Take(QZ64::png_to_ia_image(iaPng.data(), iaPng.size(), &width, &height), ia.size()), ia);
    // Grey and alpha become equal colour channels.
    EXPECT_EQ(Take(QZ64::png_to_rgba_image(iaPng.data(), iaPng.size(), &width, &height), 16),
              (Bytes { 0, 0, 0, 255, 100, 100, 100, 50, 200, 200, 200, 0, 255, 255, 255, 255 }));
}

TEST(RawTexture, ColourPngsAverageIntoIntensityWithOneWarning) {
    // The average is a whole number rounded down: (10 + 20 + 31) / 3 = 61 / 3 = 20. Two pixels
    // still have to produce a single warning, and the missing alpha is filled in as 255.
    const Bytes rgb = Png({ 10, 20, 31, 10, 20, 31 }, 2, 1, 3);
    uint32_t width = 0;
    uint32_t height = 0;
    testing::internal::CaptureStderr();
    const Bytes ia = Take(QZ64::png_to_ia_image(rgb.data(), rgb.size(), &width, &height), 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Warning: averaging RGB PNG to create IA\n");
    EXPECT_EQ(ia, (Bytes { 20, 255, 20, 255 }));
    EXPECT_EQ(Take(QZ64::png_to_rgba_image(rgb.data(), rgb.size(), &width, &height), 8),
              (Bytes { 10, 20, 31, 255, 10, 20, 31, 255 }));
}

TEST(RawTexture, RefusesPngsItCannotRead) {
    const Bytes grey = Png({ 1, 2, 3, 4 }, 2, 2, 1);
    uint32_t width = 0;
    uint32_t height = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(QZ64::png_to_rgba_image(grey.data(), grey.size(), &width, &height), nullptr);
    EXPECT_EQ(QZ64::png_to_ia_image(grey.data(), grey.size(), &width, &height), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Don't know how to read channels: 1\nDon't know how to read channels: 1\n");
    // The dimensions are already set when the channel count is refused, so a filled-in width does
    // not mean that the call succeeded.
    EXPECT_EQ(width, 2u);

    const Bytes junk = { 'n', 'o', 't', ' ', 'p', 'n', 'g' };
    // 77 is a marker: data that cannot be loaded at all has to leave the caller's width untouched.
    width = 77;
    testing::internal::CaptureStderr();
    EXPECT_EQ(QZ64::png_to_ia_image(junk.data(), junk.size(), &width, &height), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error loading file\n");
    EXPECT_EQ(width, 77u);
}

TEST(RawTexture, ColourIndexedTexturesBecomePngs) {
    // A CI4 texture of four pixels over a palette of red, green and blue.
    const Bytes indices = { 0x01, 0x22 };
    // The index nibbles 0, 1, 2, 2 pick red, green, blue and blue from these two-byte colours.
    // 0x003F is blue with its alpha bit set.
    const Bytes palette = { 0xF8, 0x01, 0x07, 0xC1, 0x00, 0x3F };
    uint8_t* png = nullptr;
    int pngSize = 0;
    ASSERT_EQ(QZ64::ci_palette_to_png(&png, &pngSize, indices.data(), indices.size(), palette.data(), palette.size(), 2,
                                      2, 4, 16),
              0);
    const Bytes pngBytes = Take(png, static_cast<size_t>(pngSize));
    uint32_t width = 0;
    uint32_t height = 0;
    EXPECT_EQ(Take(QZ64::png_to_rgba_image(pngBytes.data(), pngBytes.size(), &width, &height), 16),
              (Bytes { 255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255 }));

    qztest::LogCapture log;
    // Six palette bytes make three colours, so index 3 in the second pixel is the first one out of
    // range.
    const Bytes pastPalette = { 0x03, 0x00 };
    EXPECT_EQ(
        QZ64::ci_palette_to_png(&png, &pngSize, pastPalette.data(), 2, palette.data(), palette.size(), 2, 2, 4, 16),
        -1);
    // The pointer still held the address of the buffer freed by Take, so null here shows that a
    // failing call clears it and leaves nothing to free twice.
    EXPECT_EQ(png, nullptr);
    EXPECT_EQ(log.CountContaining(spdlog::level::err, "entry 3 of a palette of 3"), 1u);
    testing::internal::CaptureStderr();
    EXPECT_EQ(QZ64::ci_palette_to_png(&png, &pngSize, indices.data(), 2, palette.data(), palette.size(), 2, 2, 4, 32),
              -1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error invalid depth 32\n");
}

TEST(RawTexture, PaletteSearchTakesTheFirstMatch) {
    // The colour is stored at entries 3 and 7, and index 3 is expected. The all-zero pixel matches
    // several entries and has to get the first, 0.
    Bytes palette(8 * 4, 0);
    const Bytes colour = { 9, 8, 7, 255 };
    std::copy(colour.begin(), colour.end(), palette.begin() + 3 * 4);
    std::copy(colour.begin(), colour.end(), palette.begin() + 7 * 4);
    const Bytes rgba = { 9, 8, 7, 255, 0, 0, 0, 0 };

    Bytes indices(2, 0xFF);
    EXPECT_EQ(QZ64::rgba_to_ci_indices(indices.data(), rgba.data(), palette.data(), 2, 8, 2, 8), 1);
    EXPECT_EQ(indices, (Bytes { 3, 0 }));
    // With 4-bit indices both pixels share a byte, the first in the high nibble: 3 and 0 make
    // 0x30.
    EXPECT_EQ(QZ64::rgba_to_ci_indices(indices.data(), rgba.data(), palette.data(), 1, 4, 2, 8), 1);
    EXPECT_EQ(indices[0], 0x30);

    // A missing colour returns 0, the reverse of the functions here that use 0 for success. The
    // message prints the four bytes in hex without padding, hence 123ab.
    const Bytes missing = { 1, 2, 3, 0xAB };
    testing::internal::CaptureStderr();
    EXPECT_EQ(QZ64::rgba_to_ci_indices(indices.data(), missing.data(), palette.data(), 2, 8, 1, 8), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not find a color in the palette\ncomp: 123ab\n");
}

} // namespace

}  // namespace raw_texture_test
