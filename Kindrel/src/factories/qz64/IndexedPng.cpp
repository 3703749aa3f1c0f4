// The palettised PNG reader and writer: their own walk of the chunk container, so
// that the exact indices and the palette with its transparency survive a round trip.
#include "factories/qz64/ImageFiles.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <span>
#include <stb_image.h>
#include <zlib.h>

// The deflate compressor of the image-writing library (its header declares it only
// beside the implementation).
extern "C" unsigned char* stbi_zlib_compress(unsigned char* data, int dataLength, int* outLength, int quality);

namespace QZ64 {

namespace {

// Deflate never expands more than 1032 to 1: a stream can hold no more than this
// many bytes per compressed byte, whatever the header claims.
constexpr uint64_t kMaxInflateRatio = 1032;
// Search effort passed to the compressor: it changes the size of the output and the time taken,
// not the indices read back.
constexpr int kCompressionQuality = 8;

// Reads four bytes with no bounds check, so the caller must know they are there; 00 00 01 02 gives
// 258. Each byte is widened before its shift, because a byte of 0x80 or more shifted by 24 as an
// int would run into the sign bit.
uint32_t BigEndian32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 |
           at[3];
}

// The inverse of BigEndian32: the shifts 24, 16, 8, 0 put the high byte first, so 258 is appended
// as 00 00 01 02.
void AppendBigEndian32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(value >> shift));
    }
}

// What ReadChunks gathers, still unjudged. Fields whose chunk never came keep zero or stay empty,
// and ReadIndices turns down a zero size, a zero depth, a missing palette or missing data.
struct PngParts {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t bitDepth = 0;
    bool interlaced = false;
    // Three bytes (R, G, B) per entry, as the file stores them.
    std::vector<uint8_t> palette;
    // One alpha byte per palette entry, counted from entry 0; it may be shorter than the palette.
    std::vector<uint8_t> transparency;
    std::vector<uint8_t> compressed;
};

// Walks the chunks after the signature and copies out the four kinds ReadIndices needs; other
// types are stepped over. The file must be at least as long as the signature, or the subtraction
// in the loop condition would wrap.
bool ReadChunks(const std::vector<uint8_t>& file, PngParts& parts) {
    size_t at = sizeof(PngSignature);
    // 12 bytes is the smallest chunk: length, type and CRC at 4 bytes each, with no data.
    while (file.size() - at >= 12) {
        const uint64_t length = BigEndian32(&file[at]);
        const uint8_t* type = &file[at + 4];
        const size_t dataStart = at + 8;
        // The length is 64-bit, so adding the 4 CRC bytes cannot wrap even for 0xFFFFFFFF. The
        // check must come before data is read, and it keeps the next chunk's position within the
        // file.
        if (length + 4 > file.size() - dataStart) {
            return false;
        }
        const uint8_t* data = &file[dataStart];
        if (std::memcmp(type, "IHDR", 4) == 0) {
            // The length test comes first because byte 12, the interlace method, exists only in a
            // header of at least 13 bytes.
            if (length < 13 || data[9] != PngPalettised || data[12] > 1) {
                return false;
            }
            parts.width = BigEndian32(data);
            parts.height = BigEndian32(data + 4);
            parts.bitDepth = data[8];
            parts.interlaced = data[12] == 1;
        } else if (std::memcmp(type, "PLTE", 4) == 0) {
            parts.palette.assign(data, data + length);
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            parts.transparency.assign(data, data + length);
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            // One deflate stream may be cut across several IDAT chunks at any byte, so their data
            // is joined before inflating.
            parts.compressed.insert(parts.compressed.end(), data, data + length);
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            break;
        }
        at = dataStart + length + 4;
    }
    // True means that the chunks walked fit in the file, not that the picture is complete;
    // ReadIndices checks that.
    return true;
}

// Picks the neighbour closest to left + up - upLeft, ties going to left, then up. With left 10, up
// 20 and upLeft 12 the estimate is 18, the distances are 8, 2 and 6, and up wins. The arithmetic
// is in int because the estimate can leave the byte range.
uint8_t Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return static_cast<uint8_t>(left);
    }
    return static_cast<uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the row filters in place: row r starts at r x (rowBytes + 1) with its filter
// byte. The reconstructed rows are left where the filtered ones were.
bool Unfilter(uint8_t* rows, size_t rowBytes, size_t height) {
    for (size_t r = 0; r < height; r++) {
        // Points past the filter byte, which is therefore row[-1].
        uint8_t* row = &rows[r * (rowBytes + 1) + 1];
        const uint8_t* above = r > 0 ? &rows[(r - 1) * (rowBytes + 1) + 1] : nullptr;
        const uint8_t filter = row[-1];
        if (filter > 4) {
            return false;
        }
        // Must run left to right and top to bottom: the predictions use bytes already
        // reconstructed. Neighbours outside the picture count as 0. The left neighbour is one byte
        // back at every depth, since a palettised pixel fills at most one byte.
        for (size_t i = 0; i < rowBytes; i++) {
            const int left = i > 0 ? row[i - 1] : 0;
            const int up = above != nullptr ? above[i] : 0;
            const int upLeft = above != nullptr && i > 0 ? above[i - 1] : 0;
            int predicted = 0;
            switch (filter) {
                case 1:
                    predicted = left;
                    break;
                case 2:
                    predicted = up;
                    break;
                case 3:
                    predicted = (left + up) / 2;
                    break;
                case 4:
                    predicted = Paeth(left, up, upLeft);
                    break;
                default:
                    break;
            }
            // The sum wraps modulo 256, as the filters require: a stored 250 with a prediction of
            // 10 gives 4.
            row[i] = static_cast<uint8_t>(row[i] + predicted);
        }
    }
    return true;
}

// Writes length, type, data and CRC. The array reference accepts a four-letter literal with its
// terminator, which is left out.
void AppendChunk(std::vector<uint8_t>& out, const char (&type)[5], const std::vector<uint8_t>& data) {
    AppendBigEndian32(out, static_cast<uint32_t>(data.size()));
    // Kept as an offset, since the inserts may move the buffer. The CRC covers type and data but
    // not the length field.
    const size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, &out[typeStart], static_cast<uInt>(out.size() - typeStart));
    AppendBigEndian32(out, static_cast<uint32_t>(crc));
}

// One pass of an interlaced picture (or the whole of a plain one): the pixels from
// x0, y0 in steps of dx, dy.
struct Pass {
    uint32_t x0, y0, dx, dy;
};
constexpr Pass kWholePicture[] = { { 0, 0, 1, 1 } };
// The seven passes in the order the stream stores them. In each 8 x 8 block they hold 1, 1, 2, 4,
// 8, 16 and 32 pixels, 64 in all, so each pixel is written once.
constexpr Pass kAdam7[] = { { 0, 0, 8, 8 }, { 4, 0, 8, 8 }, { 0, 4, 4, 8 }, { 2, 0, 4, 4 },
                            { 0, 2, 2, 4 }, { 1, 0, 2, 2 }, { 0, 1, 1, 2 } };

// Counts the positions start, start + step, ... below size, rounding up: size 10, start 4, step 8
// gives (6 + 7) / 8 = 1. A start at or past the size gives 0.
uint64_t PassSpan(uint32_t size, uint32_t start, uint32_t step) {
    return size > start ? (uint64_t { size } - start + step - 1) / step : 0;
}

// The image is emptied first and filled only on success, so a failure at any step leaves it empty.
bool ReadIndices(const std::vector<uint8_t>& file, IndexedImage& image, bool interlaceAllowed) {
    image = {};
    // 20 is the signature plus the smallest chunk, which also meets the length ReadChunks relies
    // on.
    if (!IsPngFile(file) || file.size() < 20) {
        return false;
    }
    PngParts parts;
    if (!ReadChunks(file, parts) || (parts.interlaced && !interlaceAllowed)) {
        return false;
    }
    const uint32_t depth = parts.bitDepth;
    // The casts turn sizes above INT32_MAX negative, so they fail together with 0. The pixel
    // product is taken in 64 bits so that it cannot wrap.
    if (static_cast<int32_t>(parts.width) <= 0 || static_cast<int32_t>(parts.height) <= 0 || parts.palette.size() < 3 ||
        parts.compressed.empty() || (depth != 1 && depth != 2 && depth != 4 && depth != 8) ||
        uint64_t { parts.width } * parts.height > MaxDecodedPixels) {
        return false;
    }
    const std::span<const Pass> passes =
        parts.interlaced ? std::span<const Pass>(kAdam7) : std::span<const Pass>(kWholePicture);
    // Rows are padded to whole bytes: 10 pixels at depth 1 take (10 + 7) / 8 = 2 bytes.
    const auto rowBytesOf = [depth](uint64_t width) { return (depth * width + 7) / 8; };
    uint64_t needed = 0;
    for (const Pass& pass : passes) {
        const uint64_t width = PassSpan(parts.width, pass.x0, pass.dx);
        const uint64_t height = PassSpan(parts.height, pass.y0, pass.dy);
        // A pass without columns has no rows in the stream, not even filter bytes. In a 4 x 4
        // picture the second pass, starting at x = 4, adds nothing.
        needed += width == 0 ? 0 : height * (rowBytesOf(width) + 1);
    }
    // A stream too short to hold the picture is refused before anything that large
    // is allocated.
    if (needed > parts.compressed.size() * kMaxInflateRatio || needed > INT_MAX || parts.compressed.size() > INT_MAX) {
        return false;
    }
    std::vector<uint8_t> rows(needed);
    const int inflated = stbi_zlib_decode_buffer(reinterpret_cast<char*>(rows.data()), static_cast<int>(needed),
                                                 reinterpret_cast<const char*>(parts.compressed.data()),
                                                 static_cast<int>(parts.compressed.size()));
    // The decoder returns a negative number on failure, which includes output that overflows the
    // buffer; a shorter result would leave rows unfilled.
    if (inflated < 0 || static_cast<uint64_t>(inflated) < needed) {
        return false;
    }
    IndexedImage result;
    result.width = static_cast<int32_t>(parts.width);
    result.height = static_cast<int32_t>(parts.height);
    result.indices.resize(static_cast<size_t>(parts.width) * parts.height);
    const uint32_t mask = (1u << depth) - 1;
    uint8_t* passRows = rows.data();
    for (const Pass& pass : passes) {
        const uint64_t width = PassSpan(parts.width, pass.x0, pass.dx);
        // Zero width forces zero height, matching the sum for needed; otherwise passRows would
        // move past filter bytes that the stream does not hold.
        const uint64_t height = width == 0 ? 0 : PassSpan(parts.height, pass.y0, pass.dy);
        const uint64_t rowBytes = rowBytesOf(width);
        if (!Unfilter(passRows, rowBytes, height)) {
            return false;
        }
        for (uint64_t r = 0; r < height; r++) {
            const uint8_t* row = passRows + r * (rowBytes + 1) + 1;
            const uint64_t y = pass.y0 + r * pass.dy;
            for (uint64_t i = 0; i < width; i++) {
                const uint64_t bit = depth * i;
                // The leftmost pixel sits in the highest bits. At depth 2, pixel 5 starts at bit
                // 10: byte 1, shift 8 - 2 - 2 = 4.
                const uint32_t shift = 8 - depth - bit % 8;
                result.indices[y * parts.width + pass.x0 + i * pass.dx] =
                    static_cast<uint8_t>(row[bit / 8] >> shift & mask);
            }
        }
        passRows += height * (rowBytes + 1);
    }
    const size_t entries = parts.palette.size() / 3;
    for (size_t e = 0; e < entries; e++) {
        result.palette.insert(result.palette.end(), &parts.palette[e * 3], &parts.palette[e * 3 + 3]);
        // Entries beyond the transparency data are opaque: with 4 colours and 2 alpha bytes,
        // entries 2 and 3 get 255.
        result.palette.push_back(e < parts.transparency.size() ? parts.transparency[e] : 255);
    }
    image = std::move(result);
    return true;
}

} // namespace

bool ReadIndexedPng(const std::vector<uint8_t>& file, IndexedImage& image) {
    return ReadIndices(file, image, false);
}

bool ReadAnyIndexedPng(const std::vector<uint8_t>& file, IndexedImage& image) {
    return ReadIndices(file, image, true);
}

// Packs the rows, compresses them and then lays out the chunks. Each pixel takes a full byte,
// whatever depth the picture was read at.
std::vector<uint8_t> WriteIndexedPng(const IndexedImage& image) {
    // A negative size counts as 0 here, since converting it to unsigned would give a huge one.
    const uint64_t width = image.width > 0 ? image.width : 0;
    const uint64_t height = image.height > 0 ? image.height : 0;
    const size_t entries = image.palette.size() / 4;
    const uint64_t rawBytes = height * (width + 1);
    if (image.indices.size() < width * height || entries > 256 || rawBytes > INT_MAX) {
        return {};
    }
    std::vector<uint8_t> raw;
    raw.reserve(rawBytes);
    for (size_t r = 0; r < height; r++) {
        // Filter type 0: the indices follow unchanged.
        raw.push_back(0);
        raw.insert(raw.end(), image.indices.begin() + r * width, image.indices.begin() + (r + 1) * width);
    }
    int compressedLength = 0;
    unsigned char* compressed =
        stbi_zlib_compress(raw.data(), static_cast<int>(raw.size()), &compressedLength, kCompressionQuality);
    if (compressed == nullptr) {
        return {};
    }
    // The compressor hands over a malloc'd block, so it is copied before being freed here.
    const std::vector<uint8_t> idat(compressed, compressed + compressedLength);
    std::free(compressed);

    std::vector<uint8_t> header;
    AppendBigEndian32(header, static_cast<uint32_t>(width));
    AppendBigEndian32(header, static_cast<uint32_t>(height));
    // Bit depth 8, colour type 3 (palettised), compression 0, filter method 0, no interlacing.
    header.insert(header.end(), { 8, 3, 0, 0, 0 });
    std::vector<uint8_t> colours;
    std::vector<uint8_t> alphas;
    for (size_t e = 0; e < entries; e++) {
        colours.insert(colours.end(), &image.palette[e * 4], &image.palette[e * 4 + 3]);
        alphas.push_back(image.palette[e * 4 + 3]);
    }
    // Missing trailing alphas mean opaque, so they can be dropped: 0, 255, 128, 255, 255 becomes
    // 0, 255, 128. A 255 before a lower value must stay because alphas match entries by position.
    // A fully opaque palette gets no tRNS chunk.
    while (!alphas.empty() && alphas.back() == 255) {
        alphas.pop_back();
    }

    std::vector<uint8_t> png(PngSignature, PngSignature + sizeof(PngSignature));
    // PNG fixes this order: IHDR first, PLTE before tRNS, both before IDAT, and IEND last.
    AppendChunk(png, "IHDR", header);
    AppendChunk(png, "PLTE", colours);
    if (!alphas.empty()) {
        AppendChunk(png, "tRNS", alphas);
    }
    AppendChunk(png, "IDAT", idat);
    AppendChunk(png, "IEND", {});
    return png;
}

} // namespace QZ64
