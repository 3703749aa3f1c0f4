/*
 * Defines the lookup tables that translate format and compression words.
 */
#include "factories/TextureTables.h"

namespace QZ64 {

// Each row holds the id, then the bits per pixel. The ids must match the TextureId values that the
// PNG conversion compares against.
const std::unordered_map<std::string, TextureFormatInfo> TextureFormatNames = {
    { "RGBA16", { 2, 16 } }, { "RGBA32", { 1, 32 } }, { "CI4", { 3, 4 } },    { "CI8", { 4, 8 } },
    { "I4", { 5, 4 } },      { "I8", { 6, 8 } },      { "IA1", { 10, 1 } },   { "IA4", { 7, 4 } },
    { "IA8", { 8, 8 } },     { "IA16", { 9, 16 } },   { "TLUT", { 11, 16 } },
};

const std::unordered_map<std::string, CompressionType> CompressionTypeNames = {
    { "MIO0", CompressionType::MIO0 },
    { "YAY0", CompressionType::YAY0 },
    { "YAY1", CompressionType::YAY1 },
    { "YAZ0", CompressionType::YAZ0 },
};

} // namespace QZ64
