#pragma once
// Test-side writers of picture files, apart from the extractor's own: GIF files with
// uncompressed image streams and PNG files assembled chunk by chunk; the plain texel
// formats' value counts.
#include "factories/qz64/TexelFormats.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace picturetest {

// The formats without palette and their number of values, for tests over every value.
inline const std::pair<QZ64::TexelKind, uint32_t> kPlainFormatValues[] = {
    { QZ64::TexelKind::I4, 16 },   { QZ64::TexelKind::I8, 256 },        { QZ64::TexelKind::IA4, 16 },
    { QZ64::TexelKind::IA8, 256 }, { QZ64::TexelKind::RGBA16, 65536 },
};

struct GifFrame {
    // One colour-table index per pixel of the full screen.
    std::vector<uint8_t> indices;
};

// A GIF of the given screen size with a global table of 256 colours (R, G, B per
// entry; missing entries black) and the frames in order, each covering the screen.
std::vector<uint8_t> WriteGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& colours,
                              const std::vector<GifFrame>& frames);

struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
    bool badCrc = false;
};

// The signature and the chunks (length, type, data, CRC).
std::vector<uint8_t> AssemblePng(const std::vector<PngChunk>& chunks);
std::vector<uint8_t> IhdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType,
                              uint8_t interlace = 0);
// Rows of packed indices (rowBytes each), every row given the filter of filters[r % n].
std::vector<uint8_t> FilterRows(const std::vector<uint8_t>& packed, size_t rowBytes,
                                const std::vector<uint8_t>& filters);
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw);
// A palettised PNG: IHDR, PLTE from RGB triples, tRNS when alphas is not empty, the
// deflated filtered rows split into idatParts IDAT chunks.
std::vector<uint8_t> PalettedPng(uint32_t width, uint32_t height, uint8_t depth, const std::vector<uint8_t>& packed,
                                 const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& alphas,
                                 const std::vector<uint8_t>& filters = { 0 }, size_t idatParts = 1);

} // namespace picturetest
