// Animations: the extractor's payload back into the game's packed image of elements
// (bone and transform type) and their keyframes (flags, frame and value). The element
// and key counts keep the payload's 32 bits.
#include "Resource/ByteImage.h"
#include "Resource/GameResourceFactories.h"

#include "corran/bytestream/BinaryReader.h"

namespace Factories {

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZAnimationV0::ReadResource(std::shared_ptr<Corran::File> file,
                                                 std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    const auto reader = std::get<1>(file->Reader);
    ByteImage image;
    ByteImage_PutU16(image, static_cast<uint16_t>(reader->ReadInt16()));
    ByteImage_PutU16(image, static_cast<uint16_t>(reader->ReadInt16()));
    const uint32_t elements = reader->ReadUInt32();
    ByteImage_PutU32(image, elements);
    // Every count comes from the file: the reads end, throwing, where its bytes do.
    for (uint32_t e = 0; e < elements; e++) {
        const uint16_t bone = reader->ReadUInt16();
        const uint16_t transform = reader->ReadUInt16();
        const uint32_t keyframes = reader->ReadUInt32();
        ByteImage_PutU16(image, static_cast<uint16_t>((bone & 0xFFF) | transform << 12));
        ByteImage_PutU16(image, 0);
        ByteImage_PutU32(image, keyframes);
        for (uint32_t k = 0; k < keyframes; k++) {
            const uint8_t flagA = static_cast<uint8_t>(reader->ReadInt8());
            const uint8_t flagB = static_cast<uint8_t>(reader->ReadInt8());
            const uint16_t frame = reader->ReadUInt16();
            const int16_t value = reader->ReadInt16();
            ByteImage_PutU16(image, static_cast<uint16_t>((flagA & 1) | (flagB & 1) << 1 | frame << 2));
            ByteImage_PutU16(image, static_cast<uint16_t>(value));
        }
    }
    return ResourceFactory_MakeBlob(std::move(initData), image);
}

} // namespace Factories
