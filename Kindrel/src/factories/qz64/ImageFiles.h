#pragma once
// PNG and GIF files in memory: decoding either to 8-bit RGBA frames, reading a
// palettised PNG with its exact indices and palette, and writing palettised, grey,
// grey-alpha and RGBA PNG files. Nothing keeps state between calls.
#include <cstdint>
#include <string>
#include <vector>

namespace QZ64 {

// Rows from the top, each pixel R, G, B, A.
struct RgbaImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// One index byte per pixel, rows from the top, and 4 palette bytes (R, G, B, A) per
// entry. Nothing ties the index values to the palette length.
struct IndexedImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint8_t> palette;
};

// The most pixels a decoded file may hold, all frames together: pictures of the
// extractor are small, and a hostile header must not claim gigabytes.
constexpr uint64_t MaxDecodedPixels = uint64_t { 1 } << 24;

constexpr uint8_t PngSignature[8] = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

// At least 8 bytes starting with the PNG signature.
bool IsPngFile(const std::vector<uint8_t>& file);
// At least 6 bytes starting with "GIF8".
bool IsGifFile(const std::vector<uint8_t>& file);

// One frame for a PNG, one per frame for a GIF (each of the GIF's full size). On
// false, error says why: "it isn't a PNG or a GIF", "the PNG doesn't decode: ..." or
// "the GIF doesn't decode: ...".
bool ReadImageFile(const std::vector<uint8_t>& file, std::vector<RgbaImage>& frames, std::string& error);

// True only for a palettised, non-interlaced PNG that decodes cleanly; on false the
// image holds nothing usable.
bool ReadIndexedPng(const std::vector<uint8_t>& file, IndexedImage& image);
// The same for interlaced files too, whose passes are put back in place.
bool ReadAnyIndexedPng(const std::vector<uint8_t>& file, IndexedImage& image);

// The size and colour type of a PNG's leading IHDR chunk, read before anything is
// decoded; false when the file does not start with one.
struct PngHeader {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t colourType = 0;
};
bool ReadPngHeader(const std::vector<uint8_t>& file, PngHeader& header);
constexpr uint8_t PngPalettised = 3;

// An 8-bit palettised PNG; empty when the indices do not cover the picture, the
// palette holds more than 256 entries or compression fails.
std::vector<uint8_t> WriteIndexedPng(const IndexedImage& image);
// One channel (grey) or, with alpha, two (grey, alpha); empty when encoding fails.
std::vector<uint8_t> EncodeGreyPng(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, bool withAlpha);
// Four channels; empty when encoding fails.
std::vector<uint8_t> EncodeRgbaPng(const RgbaImage& image);

} // namespace QZ64
