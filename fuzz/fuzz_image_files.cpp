// Picture files of the extractor: PNG and GIF decoding to RGBA frames, the palettised
// PNG reader, and the texel conversions of what they read.
// fuzz-links: kindrel
#include "ExtractorFuzzing.h"
#include "factories/qz64/ImageFiles.h"
#include "factories/qz64/TexelPictures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> file(data, data + size);
    std::vector<QZ64::RgbaImage> frames;
    std::string error;
    QZ64::IndexedImage indexed;
    const bool paletted = QZ64::ReadIndexedPng(file, indexed);
    if (QZ64::ReadImageFile(file, frames, error) && !frames.empty()) {
        std::vector<uint8_t> palette;
        const auto& format = QZ64::GetTexelFormat(size % 2 == 0 ? QZ64::TexelKind::CI4 : QZ64::TexelKind::IA8);
        QZ64::ConvertImageToTexels(format, frames[0], paletted ? std::optional(indexed) : std::nullopt, palette);
    }
    return 0;
}
