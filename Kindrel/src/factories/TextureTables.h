#pragma once
// The texture words of the asset descriptions: format names ("RGBA16", "CI4", ...)
// with the format id stored in texture payloads and the bits of one pixel, and the
// compression names of compressed textures.
#include "utils/Decompressor.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace QZ64 {

struct TextureFormatInfo {
    uint32_t format;
    uint32_t bitsPerPixel;
};

// Upper-case format name to its id and depth; 11 rows.
extern const std::unordered_map<std::string, TextureFormatInfo> TextureFormatNames;
// "MIO0", "YAY0", "YAY1" and "YAZ0" to the decompressor's compression type.
extern const std::unordered_map<std::string, CompressionType> CompressionTypeNames;

} // namespace QZ64
