/*
 * Builds one texture entry in memory from a resource header, four u32 fields and the texels.
 */
#include "archive/TextureEntry.h"

#include "archive/ResourceHeader.h"

namespace QZ64 {

std::vector<char> WriteTextureEntry(uint32_t formatId, uint32_t width, uint32_t height, const uint8_t* texels,
                                    size_t byteCount) {
    QLN::BinaryWriter writer;
    // The header pads up to an absolute position, so it has to come first.
    WriteResourceHeader(writer, ResourceType::Texture, 0);
    writer.Write(formatId);
    writer.Write(width);
    writer.Write(height);
    writer.Write(static_cast<uint32_t>(byteCount));
    writer.Write(reinterpret_cast<const char*>(texels), byteCount);
    return writer.ToVector();
}

} // namespace QZ64
