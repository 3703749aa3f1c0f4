// Palettised PNG files stored in the seven interlace passes: the input gives the size,
// the palette's length and the indices (any value, so some lie past the palette); one
// byte of the finished file may be flipped. The picture reader and the reader of exact
// indices both take it.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/ImageFiles.h"
#include "support/LzwPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput input(data, size);
    const uint32_t width = 1u + input.Take<uint8_t>() % 64;
    const uint32_t height = 1u + input.Take<uint8_t>() % 64;
    const uint32_t entries = 1u + input.Take<uint8_t>();
    const uint16_t flipAt = input.Take<uint16_t>();
    const uint8_t flip = input.Take<uint8_t>();
    std::vector<uint8_t> indices(static_cast<size_t>(width) * height);
    input.Fill(indices.data(), indices.size());
    std::vector<uint8_t> rgb(entries * 3);
    for (size_t i = 0; i < rgb.size(); i++) {
        rgb[i] = static_cast<uint8_t>(i * 37);
    }
    std::vector<uint8_t> png = qztest::InterlacedIndexedPng(width, height, indices, rgb);
    if (flip != 0) {
        png[flipAt % png.size()] ^= flip;
    }
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    QZ64::ReadImageFile(png, frames, error);
    QZ64::IndexedImage indexed;
    QZ64::ReadAnyIndexedPng(png, indexed);
    return 0;
}
