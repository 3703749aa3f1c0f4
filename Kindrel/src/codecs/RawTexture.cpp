/*
 * Converts textures between packed raw layouts, 8-bit RGBA or intensity-alpha pictures, and PNG
 * files. Decoding goes from raw data to a picture and then through PixelsToPng; encoding goes from
 * LoadPng to a picture and then through Pack, which runs one packing function per pixel. Raw sizes
 * come from raw_texture_bytes and are checked before raw pixels are touched. Pictures and PNG
 * buffers handed out are allocated with the C allocator and belong to the caller, while pixels
 * from stb_image are released here.
 */
#include "codecs/RawTexture.h"

#include "codecs/PngEncoder.h"
#include "utils/ByteFault.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fmt/format.h>
#include <stb_image.h>
#include <vector>

namespace QZ64 {

namespace {

// Scales 0-31 onto 0-255, rounding down: 16 becomes 131 and 31 becomes 255.
uint8_t Expand5(uint32_t value) {
    return static_cast<uint8_t>(value * 255 / 31);
}

// Undoes Expand5. The added 4 makes up for its rounding down, so each 5-bit value survives the
// round trip: 131 gives 135 * 31 / 255 = 16.
uint32_t Pack5(uint8_t value) {
    return (value + 4u) * 31 / 255;
}

// The even pixel sits in the high half: pixel 4 is the high and pixel 5 the low half of byte 2.
uint8_t Nibble(const uint8_t* raw, size_t pixel) {
    return (pixel % 2 == 0) ? raw[pixel / 2] >> 4 : raw[pixel / 2] & 0xF;
}

// Leaves the neighbouring pixel's half alone, so pixels can be written in any order.
void SetNibble(uint8_t* raw, size_t pixel, uint8_t value) {
    uint8_t& byte = raw[pixel / 2];
    byte = (pixel % 2 == 0) ? static_cast<uint8_t>((byte & 0x0F) | (value << 4))
                            : static_cast<uint8_t>((byte & 0xF0) | (value & 0xF));
}

// The leftmost pixel is the top bit: pixel 10 is byte 1 under the mask 0x20.
bool Bit(const uint8_t* raw, size_t pixel) {
    return (raw[pixel / 8] & (0x80 >> (pixel % 8))) != 0;
}

// Clears as well as sets, so the buffer need not be zeroed beforehand. Unused bits in the last
// byte keep their old value.
void SetBit(uint8_t* raw, size_t pixel, bool value) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (pixel % 8));
    raw[pixel / 8] = value ? raw[pixel / 8] | mask : raw[pixel / 8] & ~mask;
}

bool IsDepth(int depth, std::initializer_list<int> depths) {
    for (const int d : depths) {
        if (depth == d) {
            return true;
        }
    }
    return false;
}

// True when rawSize holds the raw pixels of the image; logged otherwise.
bool RawFits(size_t rawSize, uint64_t pixels, int depth, const char* function) {
    const uint64_t needed = raw_texture_bytes(pixels, depth);
    if (needed > rawSize) {
        LogByteFault(fmt::format("[{}] {} pixels at depth {} need 0x{:X} bytes, the data holds 0x{:X}", function,
                                 pixels, depth, needed, rawSize));
        return false;
    }
    return true;
}

// A zeroed picture of pixels x channels bytes; the message names the size when memory runs out.
uint8_t* NewPicture(uint64_t pixels, int channels, const char* allocFailure) {
    const uint64_t bytes = pixels * channels;
    // An empty picture still gets one byte, so null from here means only that memory ran out.
    uint8_t* picture = static_cast<uint8_t*>(std::calloc(bytes > 0 ? bytes : 1, 1));
    if (picture == nullptr) {
        std::fprintf(stderr, allocFailure, static_cast<unsigned>(bytes));
    }
    return picture;
}

// Both outputs are cleared first, so a failure leaves a null pointer and size 0. On success the
// caller receives a malloc copy, because the vector's memory goes away on return.
int PixelsToPng(uint8_t** png, int* pngSize, const uint8_t* picture, uint32_t width, uint32_t height, int channels) {
    *png = nullptr;
    *pngSize = 0;
    const std::vector<uint8_t> encoded = EncodePng(width, height, channels, picture);
    // The size is reported as an int, so a larger file counts as a failure.
    if (encoded.empty() || encoded.size() > INT_MAX) {
        return -1;
    }
    *png = static_cast<uint8_t*>(std::malloc(encoded.size()));
    if (*png == nullptr) {
        return -1;
    }
    std::memcpy(*png, encoded.data(), encoded.size());
    *pngSize = static_cast<int>(encoded.size());
    return 0;
}

// Holds pixels owned by stb_image. Nothing frees them automatically, so whoever calls LoadPng must
// pass them to stbi_image_free on each path out.
struct DecodedPng {
    uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;
};

// The PNG's own pixels, or null pixels when it cannot be read or is empty (reported).
DecodedPng LoadPng(const uint8_t* png, size_t pngSize) {
    DecodedPng decoded;
    // stb_image takes the length as an int; a longer file skips the call and is reported below
    // like an unreadable one.
    if (pngSize <= INT_MAX) {
        // The final 0 keeps the file's own channel count, which the callers then branch on.
        decoded.pixels = stbi_load_from_memory(png, static_cast<int>(pngSize), &decoded.width, &decoded.height,
                                               &decoded.channels, 0);
    }
    if (decoded.pixels != nullptr && (decoded.width == 0 || decoded.height == 0)) {
        stbi_image_free(decoded.pixels);
        decoded.pixels = nullptr;
    }
    if (decoded.pixels == nullptr) {
        std::fprintf(stderr, "Error loading file\n");
    }
    return decoded;
}

// Shared by the raw writers: returns the number of raw bytes, or -1 with nothing written.
// packPixel receives the pixel index rather than a pointer, because at depths 1 and 4 several
// pixels share a byte.
int Pack(uint8_t* raw, size_t rawCapacity, uint32_t width, uint32_t height, int depth, const char* function,
         void (*packPixel)(uint8_t* raw, size_t pixel, const uint8_t* picture, int depth), const uint8_t* picture) {
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    const uint64_t bytes = raw_texture_bytes(pixels, depth);
    // The byte count is the return value, so it has to fit an int.
    if (bytes > INT_MAX) {
        LogByteFault(fmt::format("[{}] {} pixels do not fit a texture", function, pixels));
        return -1;
    }
    if (bytes > rawCapacity) {
        LogByteFault(fmt::format("[{}] {} pixels at depth {} need 0x{:X} bytes, the buffer holds 0x{:X}", function,
                                 pixels, depth, bytes, rawCapacity));
        return -1;
    }
    for (size_t i = 0; i < pixels; i++) {
        packPixel(raw, i, picture, depth);
    }
    return static_cast<int>(bytes);
}

} // namespace

uint64_t raw_texture_bytes(uint64_t pixels, int depth) {
    // Rounds up to whole bytes: 5 pixels at depth 4 are 20 bits and take 3 bytes. Rows are not
    // padded separately; the picture is one run of pixels.
    return (pixels * static_cast<uint64_t>(depth) + 7) / 8;
}

// Returns a picture for the caller to free, or null when the data is too short or memory runs out.
// A depth other than 16 or 32 reads nothing from raw and leaves the picture all zero.
uint8_t* raw_rgba_to_rgba_image(const uint8_t* raw, size_t rawSize, uint32_t width, uint32_t height, int depth) {
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (IsDepth(depth, { 16, 32 }) && !RawFits(rawSize, pixels, depth, "raw_rgba_to_rgba_image")) {
        return nullptr;
    }
    uint8_t* rgba = NewPicture(pixels, 4, "Error allocating %d bytes\n");
    if (rgba == nullptr) {
        return nullptr;
    }
    for (size_t i = 0; i < pixels; i++) {
        uint8_t* out = rgba + i * 4;
        if (depth == 16) {
            // The 16 bits hold five each of red, green and blue, then one of alpha, with green
            // split across the two bytes. F8 01 decodes to 255, 0, 0, 255.
            const uint8_t b0 = raw[i * 2];
            const uint8_t b1 = raw[i * 2 + 1];
            out[0] = Expand5(b0 >> 3);
            out[1] = Expand5(((b0 & 7) << 2) | (b1 >> 6));
            out[2] = Expand5((b1 >> 1) & 31);
            out[3] = (b1 & 1) != 0 ? 255 : 0;
        } else if (depth == 32) {
            std::memcpy(out, raw + i * 4, 4);
        }
    }
    return rgba;
}

uint8_t* raw_i_to_ia_image(const uint8_t* raw, size_t rawSize, uint32_t width, uint32_t height, int depth) {
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (IsDepth(depth, { 4, 8 }) && !RawFits(rawSize, pixels, depth, "raw_i_to_ia_image")) {
        return nullptr;
    }
    uint8_t* ia = NewPicture(pixels, 2, "Error allocating %u bytes\n");
    if (ia == nullptr) {
        return nullptr;
    }
    // An unknown depth is reported but still yields the zeroed picture, not null, so callers can't
    // detect it from the pointer.
    if (!IsDepth(depth, { 4, 8 })) {
        std::fprintf(stderr, "Error invalid depth %d\n", depth);
        return ia;
    }
    for (size_t i = 0; i < pixels; i++) {
        // Multiplying by 17 spreads 0-15 evenly over 0-255, as 15 * 17 = 255.
        ia[i * 2] = depth == 4 ? static_cast<uint8_t>(Nibble(raw, i) * 17) : raw[i];
        // The raw data carries intensity only, so each pixel is made opaque.
        ia[i * 2 + 1] = 255;
    }
    return ia;
}

uint8_t* raw_ia_to_ia_image(const uint8_t* raw, size_t rawSize, uint32_t width, uint32_t height, int depth) {
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (IsDepth(depth, { 1, 4, 8, 16 }) && !RawFits(rawSize, pixels, depth, "raw_ia_to_ia_image")) {
        return nullptr;
    }
    uint8_t* ia = NewPicture(pixels, 2, "Error allocating %u bytes\n");
    if (ia == nullptr) {
        return nullptr;
    }
    // As in raw_i_to_ia_image, a wrong depth gives a zeroed picture rather than null.
    if (!IsDepth(depth, { 1, 4, 8, 16 })) {
        std::fprintf(stderr, "Error invalid depth %d\n", depth);
        return ia;
    }
    for (size_t i = 0; i < pixels; i++) {
        uint8_t* out = ia + i * 2;
        switch (depth) {
            case 1:
                // The single bit drives both channels: a set pixel is opaque white, a clear one
                // transparent black.
                out[0] = out[1] = Bit(raw, i) ? 255 : 0;
                break;
            case 4: {
                const uint8_t nibble = Nibble(raw, i);
                // Three bits of intensity and one of alpha. The nibble 0xB gives 5 * 36 = 180 with
                // alpha 255; the brightest value is 7 * 36 = 252.
                out[0] = static_cast<uint8_t>(((nibble >> 1) & 7) * 36);
                out[1] = (nibble & 1) != 0 ? 255 : 0;
                break;
            }
            case 8:
                // Intensity is the high half and alpha the low one: 0xF8 becomes 255 and 136.
                out[0] = static_cast<uint8_t>((raw[i] >> 4) * 17);
                out[1] = static_cast<uint8_t>((raw[i] & 15) * 17);
                break;
            default:
                out[0] = raw[i * 2];
                out[1] = raw[i * 2 + 1];
                break;
        }
    }
    return ia;
}

// Swaps each index for its 16-bit palette entry, which makes a plain depth 16 texture, and sends
// that through the RGBA decoder and PNG encoder. Returns 0, or -1 with the outputs null and 0.
int ci_palette_to_png(uint8_t** png, int* pngSize, const uint8_t* indices, size_t indicesSize, const uint8_t* palette,
                      size_t paletteSize, uint32_t width, uint32_t height, int indexDepth, int paletteDepth) {
    *png = nullptr;
    *pngSize = 0;
    if (!IsDepth(indexDepth, { 4, 8 }) || paletteDepth != 16) {
        // When both depths are wrong, the palette's is the one named.
        std::fprintf(stderr, "Error invalid depth %d\n", paletteDepth != 16 ? paletteDepth : indexDepth);
        return -1;
    }
    const uint64_t pixels = static_cast<uint64_t>(width) * height;
    if (!RawFits(indicesSize, pixels, indexDepth, "ci_palette_to_png")) {
        return -1;
    }
    // Two bytes make an entry; an odd last byte is ignored.
    const size_t entries = paletteSize / 2;
    std::vector<uint8_t> raw(pixels * 2);
    for (size_t i = 0; i < pixels; i++) {
        const size_t index = indexDepth == 4 ? Nibble(indices, i) : indices[i];
        // Checked per pixel, so a palette shorter than 16 or 256 entries is fine as long as no
        // pixel points past it.
        if (index >= entries) {
            LogByteFault(
                fmt::format("[ci_palette_to_png] Pixel {} uses entry {} of a palette of {}", i, index, entries));
            return -1;
        }
        raw[i * 2] = palette[index * 2];
        raw[i * 2 + 1] = palette[index * 2 + 1];
    }
    uint8_t* rgba = raw_rgba_to_rgba_image(raw.data(), raw.size(), width, height, 16);
    if (rgba == nullptr) {
        return -1;
    }
    const int result = rgba_image_to_png(png, pngSize, rgba, width, height);
    // The picture came from calloc in NewPicture, hence free; the PNG is a separate buffer.
    std::free(rgba);
    return result;
}

int rgba_image_to_png(uint8_t** png, int* pngSize, const uint8_t* rgba, uint32_t width, uint32_t height) {
    return PixelsToPng(png, pngSize, rgba, width, height, 4);
}

int ia_image_to_png(uint8_t** png, int* pngSize, const uint8_t* ia, uint32_t width, uint32_t height) {
    return PixelsToPng(png, pngSize, ia, width, height, 2);
}

// Returns a new four-channel picture, or null. The width and height are stored as soon as the PNG
// is decoded, so they are set even if its channel count is then refused; an unreadable file leaves
// them alone.
uint8_t* png_to_rgba_image(const uint8_t* png, size_t pngSize, uint32_t* width, uint32_t* height) {
    const DecodedPng decoded = LoadPng(png, pngSize);
    if (decoded.pixels == nullptr) {
        return nullptr;
    }
    *width = static_cast<uint32_t>(decoded.width);
    *height = static_cast<uint32_t>(decoded.height);
    // Pure grey files, with one channel, are refused.
    if (!IsDepth(decoded.channels, { 2, 3, 4 })) {
        std::fprintf(stderr, "Don't know how to read channels: %d\n", decoded.channels);
        stbi_image_free(decoded.pixels);
        return nullptr;
    }
    const uint64_t pixels = static_cast<uint64_t>(decoded.width) * decoded.height;
    uint8_t* rgba = NewPicture(pixels, 4, "Error allocating %u bytes\n");
    // A failed allocation skips the copying but still falls through to the release of the decoded
    // pixels.
    if (rgba != nullptr) {
        for (size_t i = 0; i < pixels; i++) {
            const uint8_t* in = decoded.pixels + i * decoded.channels;
            uint8_t* out = rgba + i * 4;
            if (decoded.channels == 2) {
                // Grey with alpha: the grey is repeated in all three colours.
                out[0] = out[1] = out[2] = in[0];
                out[3] = in[1];
            } else {
                std::memcpy(out, in, 3);
                // A file without alpha becomes fully opaque.
                out[3] = decoded.channels == 4 ? in[3] : 255;
            }
        }
    }
    stbi_image_free(decoded.pixels);
    return rgba;
}

// Works like png_to_rgba_image, with the same accepted channels and the same rule for width and
// height, but keeps two channels per pixel.
uint8_t* png_to_ia_image(const uint8_t* png, size_t pngSize, uint32_t* width, uint32_t* height) {
    const DecodedPng decoded = LoadPng(png, pngSize);
    if (decoded.pixels == nullptr) {
        return nullptr;
    }
    *width = static_cast<uint32_t>(decoded.width);
    *height = static_cast<uint32_t>(decoded.height);
    if (!IsDepth(decoded.channels, { 2, 3, 4 })) {
        std::fprintf(stderr, "Don't know how to read channels: %d\n", decoded.channels);
        stbi_image_free(decoded.pixels);
        return nullptr;
    }
    const uint64_t pixels = static_cast<uint64_t>(decoded.width) * decoded.height;
    uint8_t* ia = NewPicture(pixels, 2, "Error allocating %d bytes\n");
    if (ia != nullptr) {
        if (decoded.channels != 2) {
            // Said once per picture, before the loop, because colour is lost from here on.
            std::fprintf(stderr, "Warning: averaging RGB PNG to create IA\n");
        }
        for (size_t i = 0; i < pixels; i++) {
            const uint8_t* in = decoded.pixels + i * decoded.channels;
            uint8_t* out = ia + i * 2;
            if (decoded.channels == 2) {
                out[0] = in[0];
                out[1] = in[1];
            } else {
                // The added 1 rounds the average to the nearest value: a sum of 32 gives 11, a sum
                // of 31 gives 10.
                out[0] = static_cast<uint8_t>((in[0] + in[1] + in[2] + 1) / 3);
                out[1] = decoded.channels == 4 ? in[3] : 255;
            }
        }
    }
    stbi_image_free(decoded.pixels);
    return ia;
}

int rgba_image_to_raw(uint8_t* raw, size_t rawCapacity, const uint8_t* rgba, uint32_t width, uint32_t height,
                      int depth) {
    if (!IsDepth(depth, { 16, 32 })) {
        std::fprintf(stderr, "Error invalid depth %d\n", depth);
        return -1;
    }
    // The lambda captures nothing, which is what lets it convert to Pack's function pointer; the
    // depth reaches it as d instead.
    return Pack(
        raw, rawCapacity, width, height, depth, "rgba_image_to_raw",
        [](uint8_t* out, size_t i, const uint8_t* picture, int d) {
            const uint8_t* in = picture + i * 4;
            if (d == 32) {
                std::memcpy(out + i * 4, in, 4);
                return;
            }
            const uint32_t r = Pack5(in[0]);
            const uint32_t g = Pack5(in[1]);
            const uint32_t b = Pack5(in[2]);
            // Alpha has one bit, so each value but zero turns opaque.
            const uint32_t a = in[3] != 0 ? 1 : 0;
            // Mirrors the depth 16 decoder: 255, 0, 0, 255 packs to F8 01.
            out[i * 2] = static_cast<uint8_t>(r << 3 | g >> 2);
            out[i * 2 + 1] = static_cast<uint8_t>((g & 3) << 6 | b << 1 | a);
        },
        rgba);
}

// Reads a two-channel picture but stores its intensity only; alpha is dropped.
int i_image_to_raw(uint8_t* raw, size_t rawCapacity, const uint8_t* ia, uint32_t width, uint32_t height, int depth) {
    if (!IsDepth(depth, { 4, 8 })) {
        std::fprintf(stderr, "Error invalid depth %d\n", depth);
        return -1;
    }
    return Pack(
        raw, rawCapacity, width, height, depth, "i_image_to_raw",
        [](uint8_t* out, size_t i, const uint8_t* picture, int d) {
            const uint8_t intensity = picture[i * 2];
            if (d == 4) {
                // Reverses the scaling by 17. Values between the steps round down, so 33 becomes
                // 1.
                SetNibble(out, i, static_cast<uint8_t>(intensity / 17));
            } else {
                out[i] = intensity;
            }
        },
        ia);
}

int ia_image_to_raw(uint8_t* raw, size_t rawCapacity, const uint8_t* ia, uint32_t width, uint32_t height, int depth) {
    if (!IsDepth(depth, { 1, 4, 8, 16 })) {
        std::fprintf(stderr, "Error invalid depth %d\n", depth);
        return -1;
    }
    return Pack(
        raw, rawCapacity, width, height, depth, "ia_image_to_raw",
        [](uint8_t* out, size_t i, const uint8_t* picture, int d) {
            const uint8_t intensity = picture[i * 2];
            const uint8_t alpha = picture[i * 2 + 1];
            switch (d) {
                case 1:
                    // Only intensity decides the bit; alpha is not consulted, since the decoder
                    // sets both channels from it.
                    SetBit(out, i, intensity != 0);
                    break;
                case 4:
                    // Dividing by 36 keeps intensity within three bits, as 255 / 36 is 7. The pair
                    // 180, 255 packs back to 0xB.
                    SetNibble(out, i, static_cast<uint8_t>((intensity / 36) << 1 | (alpha != 0 ? 1 : 0)));
                    break;
                case 8:
                    // Each channel shrinks to four bits: 255 and 136 pack to 0xF8.
                    out[i] = static_cast<uint8_t>((intensity / 17) << 4 | alpha / 17);
                    break;
                default:
                    out[i * 2] = intensity;
                    out[i * 2 + 1] = alpha;
                    break;
            }
        },
        ia);
}

// Finds each pixel's colour in a palette of four-byte RGBA entries and writes its index. Returns 1
// on success and 0 on failure, unlike the -1 of the raw writers.
int rgba_to_ci_indices(uint8_t* indices, const uint8_t* rgba, const uint8_t* palette, size_t indicesSize,
                       int indexDepth, size_t pixelCount, size_t paletteCount) {
    // Clears the whole buffer, even before the depth is checked, so bytes past the last pixel end
    // up zero.
    std::memset(indices, 0, indicesSize);
    if (!IsDepth(indexDepth, { 4, 8 })) {
        std::fprintf(stderr, "Error invalid depth %d\n", indexDepth);
        return 0;
    }
    if (!RawFits(indicesSize, pixelCount, indexDepth, "rgba_to_ci_indices")) {
        return 0;
    }
    // An index must fit its 4 or 8 bits.
    const size_t usable = std::min<size_t>(paletteCount, size_t { 1 } << indexDepth);
    for (size_t i = 0; i < pixelCount; i++) {
        const uint8_t* pixel = rgba + i * 4;
        size_t entry = 0;
        // The match is exact and includes alpha. The search runs from the start, so of two equal
        // entries the lower index is used.
        while (entry < usable && std::memcmp(palette + entry * 4, pixel, 4) != 0) {
            entry++;
        }
        // An empty palette ends here at the first pixel. Indices written before the failing pixel
        // stay in the buffer.
        if (entry == usable) {
            std::fprintf(stderr, "Could not find a color in the palette\n");
            std::fprintf(stderr, "comp: %x%x%x%x\n", pixel[0], pixel[1], pixel[2], pixel[3]);
            return 0;
        }
        if (indexDepth == 4) {
            SetNibble(indices, i, static_cast<uint8_t>(entry));
        } else {
            indices[i] = static_cast<uint8_t>(entry);
        }
    }
    return 1;
}

} // namespace QZ64
