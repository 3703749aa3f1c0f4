/*
 * Turns PNG and GIF files into RGBA frames and encodes pixel buffers as PNG. ReadImageFile picks
 * the reader by the file's first bytes. Each reader checks sizes and structure itself before
 * stb_image decodes the file, then copies the result into vectors and frees the decoder's buffer.
 * Failures come back as false with a reason, while the encoders answer unusable input with an
 * empty vector.
 */
#include "factories/qz64/ImageFiles.h"

#include "bytestream/ByteFields.h"
#include "codecs/PngEncoder.h"
#include "factories/qz64/GifLayout.h"

#include <algorithm>
#include <cstring>
#include <fmt/format.h>
#include <stb_image.h>

namespace QZ64 {

namespace {

std::string TooLarge(uint64_t width, uint64_t height, uint64_t frames) {
    return fmt::format("{} x {} pixels in {} frame(s) is more than the {} pixels a picture may hold", width, height,
                       frames, MaxDecodedPixels);
}

bool ReadGif(const std::vector<uint8_t>& file, std::vector<RgbaImage>& frames, std::string& error) {
    GifLayout layout;
    std::string reason;
    if (!ReadGifLayout(file, layout, reason)) {
        error = "the GIF doesn't decode: " + reason;
        return false;
    }
    // Every frame decodes to the full screen size however small its own rectangle is, so the cost
    // is screen area times frame count.
    if (static_cast<uint64_t>(layout.screenWidth) * layout.screenHeight * layout.frameCount > MaxDecodedPixels) {
        error = "the GIF doesn't decode: " + TooLarge(layout.screenWidth, layout.screenHeight, layout.frameCount);
        return false;
    }
    int width = 0, height = 0, count = 0, channels = 0;
    int* delays = nullptr;
    stbi_uc* decoded = stbi_load_gif_from_memory(file.data(), static_cast<int>(file.size()), &delays, &width, &height,
                                                 &count, &channels, 4);
    // The delays aren't used, but the decoder allocates them separately, so they are freed on
    // success and failure alike.
    stbi_image_free(delays);
    if (decoded == nullptr || count <= 0) {
        stbi_image_free(decoded);
        error = std::string("the GIF doesn't decode: ") + (decoded == nullptr ? stbi_failure_reason() : "no frame");
        return false;
    }
    const size_t frameBytes = static_cast<size_t>(width) * height * 4;
    for (int i = 0; i < count; i++) {
        // The decoder returns the frames back to back in one buffer, so frame i starts i whole
        // frames in.
        const stbi_uc* start = decoded + frameBytes * i;
        frames.push_back({ width, height, std::vector<uint8_t>(start, start + frameBytes) });
    }
    stbi_image_free(decoded);
    return true;
}

bool ReadPng(const std::vector<uint8_t>& file, std::vector<RgbaImage>& frames, std::string& error) {
    // The size is checked before either decoder allocates: the picture decoder refuses
    // some huge headers only after the palettised reader would have inflated them.
    PngHeader header;
    // The product needs 64 bits: 65536 x 65536 would wrap to 0 in 32 bits and pass.
    if (ReadPngHeader(file, header) && uint64_t { header.width } * header.height > MaxDecodedPixels) {
        error = "the PNG doesn't decode: " + TooLarge(header.width, header.height, 1);
        return false;
    }
    // The decoder reads an index past the palette as whatever its palette buffer
    // holds, interlaced or not; a palettised file whose indices cannot be read is not
    // handed to it.
    if (header.colourType == PngPalettised) {
        IndexedImage indexed;
        if (!ReadAnyIndexedPng(file, indexed)) {
            error = "the PNG doesn't decode: its palettised pixels don't read";
            return false;
        }
        // The palette takes 4 bytes per entry, so 64 bytes are 16 entries: index 15 passes and 16
        // is refused.
        const size_t entries = indexed.palette.size() / 4;
        const auto past = std::find_if(indexed.indices.begin(), indexed.indices.end(),
                                       [entries](uint8_t index) { return index >= entries; });
        if (past != indexed.indices.end()) {
            error =
                fmt::format("the PNG doesn't decode: pixel index {} is past the palette of {} entries", *past, entries);
            return false;
        }
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever channels the file has, which the copy below relies on for
    // its length. The cast to int relies on the size check in ReadImageFile.
    stbi_uc* decoded = stbi_load_from_memory(file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4);
    if (decoded == nullptr) {
        error = std::string("the PNG doesn't decode: ") + stbi_failure_reason();
        return false;
    }
    frames.push_back(
        { width, height, std::vector<uint8_t>(decoded, decoded + static_cast<size_t>(width) * height * 4) });
    stbi_image_free(decoded);
    return true;
}

std::vector<uint8_t> EncodeChannels(int32_t width, int32_t height, int channels, const std::vector<uint8_t>& pixels) {
    // EncodePng gets a bare pointer and can't tell how long the buffer is, so a buffer that is too
    // short must be caught here. The sign is tested first because a negative size would turn into
    // a huge unsigned one. A longer buffer is accepted and its surplus ignored.
    if (width <= 0 || height <= 0 ||
        pixels.size() < static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * channels) {
        return {};
    }
    return EncodePng(static_cast<uint32_t>(width), static_cast<uint32_t>(height), channels, pixels.data());
}

} // namespace

bool IsPngFile(const std::vector<uint8_t>& file) {
    return file.size() >= sizeof(PngSignature) && std::memcmp(file.data(), PngSignature, sizeof(PngSignature)) == 0;
}

bool ReadPngHeader(const std::vector<uint8_t>& file, PngHeader& header) {
    // The 8-byte signature, 8 bytes of chunk length and type, and the 13 bytes of IHDR data. The
    // type therefore starts at 12, width at 16, height at 20, and the colour type is byte 25.
    constexpr size_t kIhdrEnd = 8 + 8 + 13;
    if (!IsPngFile(file) || file.size() < kIhdrEnd || std::memcmp(&file[12], "IHDR", 4) != 0) {
        return false;
    }
    header.width = Bytestream::LoadBigEndian<uint32_t>(&file[16]);
    header.height = Bytestream::LoadBigEndian<uint32_t>(&file[20]);
    header.colourType = file[25];
    return true;
}

bool IsGifFile(const std::vector<uint8_t>& file) {
    return file.size() >= 6 && std::memcmp(file.data(), "GIF8", 4) == 0;
}

// A PNG gives one frame, a GIF one or more. The list is emptied first and filled only after a
// successful decode, so a failure leaves it empty.
bool ReadImageFile(const std::vector<uint8_t>& file, std::vector<RgbaImage>& frames, std::string& error) {
    frames.clear();
    // stb_image takes lengths as int, so a larger file couldn't be passed on by its real size.
    if (file.size() > INT32_MAX) {
        error = "the file is too large for a picture";
        return false;
    }
    if (IsGifFile(file)) {
        return ReadGif(file, frames, error);
    }
    if (IsPngFile(file)) {
        return ReadPng(file, frames, error);
    }
    error = "it isn't a PNG or a GIF";
    return false;
}

std::vector<uint8_t> EncodeGreyPng(int32_t width, int32_t height, const std::vector<uint8_t>& pixels, bool withAlpha) {
    // With alpha, each pixel is a grey byte followed by an alpha byte, so a 4 x 4 picture needs 32
    // bytes instead of 16.
    return EncodeChannels(width, height, withAlpha ? 2 : 1, pixels);
}

std::vector<uint8_t> EncodeRgbaPng(const RgbaImage& image) {
    return EncodeChannels(image.width, image.height, 4, image.pixels);
}

} // namespace QZ64
