/*
 * Builds GIF and PNG files in memory, byte by byte, as inputs for picture readers. A GIF is
 * written in one pass, with each frame's indices packed into 9-bit codes and cut into
 * length-prefixed blocks. A palettised PNG goes through a chain: rows are filtered, deflated with
 * zlib, split into IDAT chunks and assembled with lengths and checksums. The steps are also
 * callable one by one, so a caller can put together unusual files. Sizes and indices are not
 * checked against each other; that is left to the caller.
 */
#include "PictureFixtures.h"

#include <algorithm>
#include <cstdlib>
#include <zlib.h>

namespace picturetest {

namespace {

// GIF stores its numbers low byte first, PNG high byte first, hence the two writers.
void Put16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void Put32Big(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// LSB-first code packer of the GIF image stream.
struct CodeWriter {
    std::vector<uint8_t> bytes;
    // Fewer than 8 bits are left over between calls, so a 9-bit code needs at most 16 bits here.
    uint32_t buffer = 0;
    int bits = 0;
    void Put(uint32_t code, int size) {
        buffer |= code << bits;
        bits += size;
        // Clear code 256 emits 0x00 and leaves a single 1 bit; index 1 then lands one bit higher,
        // the buffer becomes 3, and 0x03 goes out with two zero bits left.
        while (bits >= 8) {
            bytes.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            bits -= 8;
        }
    }
    // Writes the last partial byte with zero bits on top. It does not reset the state, so it is
    // called once, after the last code.
    void Flush() {
        if (bits > 0) {
            bytes.push_back(static_cast<uint8_t>(buffer));
        }
    }
};

// Every pixel as its own 9-bit code, with a clear code often enough that the
// decoder's table never grows past 9-bit codes.
std::vector<uint8_t> UncompressedStream(const std::vector<uint8_t>& indices) {
    constexpr uint32_t kClear = 256, kEnd = 257;
    CodeWriter writer;
    for (size_t i = 0; i < indices.size(); i++) {
        // Also true at index 0, so a non-empty stream opens with a clear code. A decoder adds one
        // entry per code after the first, from 258 on: 200 codes reach 456, below the 512 at which
        // codes widen.
        if (i % 200 == 0) {
            writer.Put(kClear, 9);
        }
        writer.Put(indices[i], 9);
    }
    writer.Put(kEnd, 9);
    writer.Flush();
    return writer.bytes;
}

} // namespace

std::vector<uint8_t> WriteGif(uint16_t width, uint16_t height, const std::vector<uint8_t>& colours,
                              const std::vector<GifFrame>& frames) {
    std::vector<uint8_t> gif = { 'G', 'I', 'F', '8', '9', 'a' };
    Put16(gif, width);
    Put16(gif, height);
    // The low three bits of 0xF7 are 7, and 2^(7 + 1) gives the 256 entries; the table that
    // follows must have exactly that length.
    gif.insert(gif.end(), { 0xF7, 0, 0 }); // global table of 256 entries
    std::vector<uint8_t> table = colours;
    // Fills a short list with black and cuts a longer one, so the table is always 768 bytes.
    table.resize(256 * 3, 0);
    gif.insert(gif.end(), table.begin(), table.end());
    for (const GifFrame& frame : frames) {
        gif.push_back(0x2C);
        Put16(gif, 0);
        Put16(gif, 0);
        Put16(gif, width);
        Put16(gif, height);
        gif.push_back(0);
        // A minimum of 8 puts the clear code at 256, the end code at 257 and the first codes at 9
        // bits; it must agree with UncompressedStream.
        gif.push_back(8); // minimum code size
        const std::vector<uint8_t> stream = UncompressedStream(frame.indices);
        // A block's length is one byte, so 300 bytes become blocks of 255 and 45. The zero length
        // after the loop ends the image data.
        for (size_t at = 0; at < stream.size(); at += 255) {
            const size_t size = std::min<size_t>(255, stream.size() - at);
            gif.push_back(static_cast<uint8_t>(size));
            gif.insert(gif.end(), stream.begin() + at, stream.begin() + at + size);
        }
        gif.push_back(0);
    }
    gif.push_back(0x3B);
    return gif;
}

std::vector<uint8_t> AssemblePng(const std::vector<PngChunk>& chunks) {
    std::vector<uint8_t> png = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
    for (const PngChunk& chunk : chunks) {
        Put32Big(png, static_cast<uint32_t>(chunk.data.size()));
        // The checksum covers type and data but not the length, so these two are gathered first.
        std::vector<uint8_t> body(chunk.type.begin(), chunk.type.end());
        body.insert(body.end(), chunk.data.begin(), chunk.data.end());
        png.insert(png.end(), body.begin(), body.end());
        const uint32_t crc = static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size())));
        // Inverting every bit guarantees a stored value that differs from the right one.
        Put32Big(png, chunk.badCrc ? ~crc : crc);
    }
    return png;
}

std::vector<uint8_t> IhdrData(uint32_t width, uint32_t height, uint8_t depth, uint8_t colourType, uint8_t interlace) {
    std::vector<uint8_t> data;
    Put32Big(data, width);
    Put32Big(data, height);
    data.insert(data.end(), { depth, colourType, 0, 0, interlace });
    return data;
}

std::vector<uint8_t> FilterRows(const std::vector<uint8_t>& packed, size_t rowBytes,
                                const std::vector<uint8_t>& filters) {
    std::vector<uint8_t> out;
    // A row size of 0 yields no rows instead of a division by zero, and an incomplete last row is
    // dropped.
    const size_t rows = rowBytes == 0 ? 0 : packed.size() / rowBytes;
    for (size_t r = 0; r < rows; r++) {
        // The filter list must not be empty, since its size is the divisor.
        const uint8_t filter = filters[r % filters.size()];
        out.push_back(filter);
        for (size_t i = 0; i < rowBytes; i++) {
            const int x = packed[r * rowBytes + i];
            // The neighbours come from the unfiltered bytes, as a decoder has them restored by
            // then. One byte back is the left neighbour for pixels of up to 8 bits, which covers
            // palette rows.
            const int a = i > 0 ? packed[r * rowBytes + i - 1] : 0;
            const int b = r > 0 ? packed[(r - 1) * rowBytes + i] : 0;
            const int c = r > 0 && i > 0 ? packed[(r - 1) * rowBytes + i - 1] : 0;
            int predictor = 0;
            if (filter == 1) {
                predictor = a;
            } else if (filter == 2) {
                predictor = b;
            } else if (filter == 3) {
                predictor = (a + b) / 2;
            } else if (filter == 4) {
                const int p = a + b - c;
                const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                // Ties go to left, then above, then upper left; a decoder repeats this choice, so
                // the order matters. With a = 10, b = 20 and c = 15 the distances are 5, 5 and 0,
                // so c wins.
                predictor = (pa <= pb && pa <= pc) ? a : (pb <= pc ? b : c);
            }
            // Differences wrap modulo 256: 3 - 10 is stored as 249, and adding 10 restores 3.
            out.push_back(static_cast<uint8_t>(x - predictor));
        }
    }
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& raw) {
    // Goes in as the room available and comes back as the bytes written, which the resize then
    // trims to.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> out(size);
    compress(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()));
    out.resize(size);
    return out;
}

std::vector<uint8_t> PalettedPng(uint32_t width, uint32_t height, uint8_t depth, const std::vector<uint8_t>& packed,
                                 const std::vector<uint8_t>& rgb, const std::vector<uint8_t>& alphas,
                                 const std::vector<uint8_t>& filters, size_t idatParts) {
    const size_t rowBytes = (static_cast<size_t>(depth) * width + 7) / 8;
    const std::vector<uint8_t> compressed = Deflate(FilterRows(packed, rowBytes, filters));
    std::vector<PngChunk> chunks = { { "IHDR", IhdrData(width, height, depth, 3) }, { "PLTE", rgb } };
    if (!alphas.empty()) {
        chunks.push_back({ "tRNS", alphas });
    }
    // Rounded up so that no more than idatParts chunks result: 10 bytes in 3 parts give 4, 4 and
    // 2. idatParts must be at least 1; more parts than bytes give one-byte chunks.
    const size_t part = (compressed.size() + idatParts - 1) / idatParts;
    for (size_t at = 0; at < compressed.size(); at += part) {
        const size_t end = std::min(compressed.size(), at + part);
        chunks.push_back({ "IDAT", std::vector<uint8_t>(compressed.begin() + at, compressed.begin() + end) });
    }
    chunks.push_back({ "IEND", {} });
    return AssemblePng(chunks);
}

} // namespace picturetest
