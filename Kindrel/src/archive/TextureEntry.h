#pragma once
// The archive entry of a texture: the "OTEX" resource header, then little-endian u32
// format id, width, height and byte count, then the texel bytes as they are.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace QZ64 {

std::vector<char> WriteTextureEntry(uint32_t formatId, uint32_t width, uint32_t height, const uint8_t* texels,
                                    size_t byteCount);

} // namespace QZ64
