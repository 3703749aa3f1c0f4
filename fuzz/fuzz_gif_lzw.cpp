// GIF files whose image streams are real LZW codes: the input gives the screen size,
// the minimum code size, where the codes are cut (0 for not at all) and the pixels;
// the driver compresses the pixels as an encoder would, so mutations reach the
// decoder's table growth and clears instead of dying at the first code. The rest of
// the input, if any, is one byte flipped in the finished file.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/ImageFiles.h"
#include "support/LzwPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::FuzzInput input(data, size);
    const uint16_t width = static_cast<uint16_t>(1 + input.Take<uint8_t>());
    const uint16_t height = static_cast<uint16_t>(1 + input.Take<uint8_t>());
    const uint8_t minimum = static_cast<uint8_t>(2 + input.Take<uint8_t>() % 7);
    const uint16_t cut = input.Take<uint16_t>();
    const uint16_t flipAt = input.Take<uint16_t>();
    const uint8_t flip = input.Take<uint8_t>();
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    input.Fill(pixels.data(), pixels.size());
    for (uint8_t& pixel : pixels) {
        pixel = static_cast<uint8_t>(pixel % (1u << minimum));
    }
    std::vector<uint8_t> codes = qztest::GifLzwCodes(pixels, minimum);
    if (cut != 0 && cut < codes.size()) {
        codes.resize(cut);
    }
    std::vector<uint8_t> gif = qztest::LzwGif(width, height, minimum, codes);
    if (flip != 0) {
        gif[flipAt % gif.size()] ^= flip;
    }
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    QZ64::ReadImageFile(gif, frames, error);
    return 0;
}
