#pragma once
// Picture files written the way real encoders write them, for tests and fuzz drivers:
// GIF image streams compressed with LZW (the code table growing to 12 bits and
// cleared when full) and palettised PNG files interlaced in seven passes. Written
// apart from the extractor's readers, which have no writer of either.
#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include <zlib.h>

namespace qztest {

// The LZW codes of a GIF image stream for the indices (each below 2^minimumCodeSize),
// packed least significant bit first, ending with the end code.
inline std::vector<uint8_t> GifLzwCodes(const std::vector<uint8_t>& indices, uint8_t minimumCodeSize) {
    const uint32_t clear = 1u << minimumCodeSize;
    const uint32_t end = clear + 1;
    std::vector<uint8_t> out;
    uint32_t buffer = 0;
    int bits = 0;
    uint32_t codeSize = minimumCodeSize + 1u;
    const auto put = [&](uint32_t code) {
        buffer |= code << bits;
        bits += static_cast<int>(codeSize);
        while (bits >= 8) {
            out.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    };
    std::map<std::pair<uint32_t, uint8_t>, uint32_t> table;
    uint32_t next = end + 1;
    put(clear);
    if (!indices.empty()) {
        uint32_t prefix = indices[0];
        for (size_t i = 1; i < indices.size(); i++) {
            const auto found = table.find({ prefix, indices[i] });
            if (found != table.end()) {
                prefix = found->second;
                continue;
            }
            put(prefix);
            if (next < 4096) {
                table[{ prefix, indices[i] }] = next++;
                if (next > (1u << codeSize) && codeSize < 12) {
                    codeSize++;
                }
            } else {
                put(clear);
                table.clear();
                next = end + 1;
                codeSize = minimumCodeSize + 1u;
            }
            prefix = indices[i];
        }
        put(prefix);
    }
    put(end);
    if (bits > 0) {
        out.push_back(static_cast<uint8_t>(buffer));
    }
    return out;
}

// bytes cut into data sub-blocks of up to 255 bytes, with the zero terminator.
inline std::vector<uint8_t> GifSubBlocks(const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> out;
    for (size_t at = 0; at < bytes.size(); at += 255) {
        const size_t size = std::min<size_t>(255, bytes.size() - at);
        out.push_back(static_cast<uint8_t>(size));
        out.insert(out.end(), bytes.begin() + static_cast<ptrdiff_t>(at),
                   bytes.begin() + static_cast<ptrdiff_t>(at + size));
    }
    out.push_back(0);
    return out;
}

// A GIF of one frame covering the screen, a global table of 2^minimumCodeSize grey
// colours, and the image's codes as given (GifLzwCodes, perhaps cut short).
inline std::vector<uint8_t> LzwGif(uint16_t width, uint16_t height, uint8_t minimumCodeSize,
                                   const std::vector<uint8_t>& codes) {
    const uint8_t tableBits = static_cast<uint8_t>(std::max<int>(minimumCodeSize, 1) - 1);
    std::vector<uint8_t> gif = { 'G', 'I', 'F', '8', '9', 'a' };
    gif.insert(gif.end(), { static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                            static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8),
                            static_cast<uint8_t>(0x80 | tableBits), 0, 0 });
    for (uint32_t entry = 0; entry < (2u << tableBits); entry++) {
        gif.insert(gif.end(), 3, static_cast<uint8_t>(entry * 255 / ((2u << tableBits) - 1)));
    }
    gif.insert(gif.end(), { 0x2C, 0, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                            static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 0, minimumCodeSize });
    const std::vector<uint8_t> blocks = GifSubBlocks(codes);
    gif.insert(gif.end(), blocks.begin(), blocks.end());
    gif.push_back(0x3B);
    return gif;
}

inline void PutBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

inline void PutPngChunk(std::vector<uint8_t>& png, const char* type, const std::vector<uint8_t>& data) {
    PutBigEndian32(png, static_cast<uint32_t>(data.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBigEndian32(png, static_cast<uint32_t>(crc32(0, &png[start], static_cast<uInt>(png.size() - start))));
}

// An 8-bit palettised PNG of the indices (one per pixel, rows from the top), stored
// in the seven interlace passes, each row unfiltered; rgb holds the palette's
// entries, three bytes each.
inline std::vector<uint8_t> InterlacedIndexedPng(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                                 const std::vector<uint8_t>& rgb) {
    static constexpr uint32_t kPasses[7][4] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
                                                { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };
    std::vector<uint8_t> raw;
    for (const auto& pass : kPasses) {
        if (width <= pass[0]) {
            continue;
        }
        for (uint32_t y = pass[1]; y < height; y += pass[3]) {
            raw.push_back(0);
            for (uint32_t x = pass[0]; x < width; x += pass[2]) {
                raw.push_back(indices[static_cast<size_t>(y) * width + x]);
            }
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> compressed(size);
    compress(compressed.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    compressed.resize(size);

    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    std::vector<uint8_t> header;
    PutBigEndian32(header, width);
    PutBigEndian32(header, height);
    header.insert(header.end(), { 8, 3, 0, 0, 1 });
    PutPngChunk(png, "IHDR", header);
    PutPngChunk(png, "PLTE", rgb);
    PutPngChunk(png, "IDAT", compressed);
    PutPngChunk(png, "IEND", {});
    return png;
}

} // namespace qztest
