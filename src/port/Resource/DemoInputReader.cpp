// Recorded demo input: the records behind their byte count, as the game replays them.
#include "Resource/ByteImage.h"
#include "Resource/GameResourceFactories.h"

#include "corran/bytestream/BinaryReader.h"

namespace Factories {

namespace {

// One record is two single bytes, a 16-bit value and two more single bytes; this must match what
// the loop below appends.
constexpr uint32_t kRecordSize = 6;

} // namespace

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZDemoInputV0::ReadResource(std::shared_ptr<Corran::File> file,
                                                 std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    const auto reader = std::get<1>(file->Reader);
    const uint32_t records = reader->ReadUInt32();
    ByteImage image;
    // The payload counts records, while the image starts with a size in bytes that leaves out
    // these four: 3 records give 18.
    ByteImage_PutU32(image, kRecordSize * records);
    for (uint32_t i = 0; i < records; i++) {
        ByteImage_PutU8(image, static_cast<uint8_t>(reader->ReadInt8()));
        ByteImage_PutU8(image, static_cast<uint8_t>(reader->ReadInt8()));
        // Read as one value and appended low byte first, so the image keeps its order whichever
        // byte order the reader uses.
        ByteImage_PutU16(image, reader->ReadUInt16());
        ByteImage_PutU8(image, static_cast<uint8_t>(reader->ReadInt8()));
        ByteImage_PutU8(image, static_cast<uint8_t>(reader->ReadInt8()));
    }
    return ResourceFactory_MakeBlob(std::move(initData), image);
}

} // namespace Factories
