/*
 * Reads a binary texture resource in one of two header layouts and leaves the pixels where they
 * are in the file's buffer. Both factories check the file and then share ReadTexture, which
 * differs between them only in the extra V1 fields. The texture records that buffer next to its
 * image pointer, which tells its destructor that the pixels are not its own to delete.
 */
#include "yarro/resource/factory/TextureFactory.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/utils/LogText.h"
#include "yarro/resource/type/Texture.h"

#include <spdlog/spdlog.h>

namespace Yarro {

namespace {

enum class TextureLayout { V0, V1 };

// The reads must follow the order of the fields in the file, because each one moves the reader on.
std::shared_ptr<Corran::IResource> ReadTexture(const std::shared_ptr<Corran::File>& file,
                                               const std::shared_ptr<Corran::ResourceInitData>& initData,
                                               TextureLayout layout) {
    auto& reader = *std::get<1>(file->Reader);
    auto texture = std::make_shared<Texture>(initData);
    texture->Type = reader.ReadUInt32();
    // Width and height take 32 bits in the file but keep only their low 16 here, so 65537 would
    // become 1.
    texture->Width = static_cast<uint16_t>(reader.ReadUInt32());
    texture->Height = static_cast<uint16_t>(reader.ReadUInt32());
    // V1 puts these three fields between the height and the image size; for V0 they keep the
    // values the new Texture started with.
    if (layout == TextureLayout::V1) {
        texture->Flags = reader.ReadUInt32();
        texture->LineScale = reader.ReadFloat();
        texture->RowScale = reader.ReadFloat();
    }
    texture->ImageDataSize = reader.ReadUInt32();

    // The image is used in place; the size comes from the file and must not reach
    // past the bytes that are there.
    const uint64_t position = reader.GetPosition();
    // The comparison keeps the unsigned subtraction from wrapping: a 10-byte buffer with the
    // reader at 16 gives 0, not a huge number.
    const uint64_t available = file->Buffer->size() > position ? file->Buffer->size() - position : 0;
    if (texture->ImageDataSize > available) {
        SPDLOG_ERROR("Texture resource {} claims {} image bytes but holds {}", Corran::EscapeForLog(initData->Path),
                     texture->ImageDataSize, available);
        return nullptr;
    }
    texture->FileBuffer = file->Buffer;
    // The position was taken after the size field, so it is the offset of the first image byte.
    texture->ImageData = reinterpret_cast<uint8_t*>(file->Buffer->data()) + position;
    return texture;
}

} // namespace

std::shared_ptr<Corran::IResource> ResourceFactoryBinaryTextureV0::ReadResource(
    std::shared_ptr<Corran::File> file, std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    return ReadTexture(file, initData, TextureLayout::V0);
}

std::shared_ptr<Corran::IResource> ResourceFactoryBinaryTextureV1::ReadResource(
    std::shared_ptr<Corran::File> file, std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    return ReadTexture(file, initData, TextureLayout::V1);
}

} // namespace Yarro
