// Maps: the "QZMP" entry read by the extractor's own reader, handed to the game as its
// setup image.
#include "Resource/MapReader.h"
#include "Resource/ByteImage.h"
#include "Resource/GameResourceFactories.h"

#include "bytestream/ByteFields.h"
#include "factories/qz64/MapResource.h"

#include <algorithm>
#include <bit>
#include <spdlog/spdlog.h>

namespace {

// Record counts are written as one byte, so 255 is the largest that survives the cast; 256 would
// be written as 0.
constexpr size_t kMaxListedRecords = 255;

// The camera body slots (1-based, inclusive) behind each group marker, by camera type.
struct CameraGroup {
    // Written to the stream ahead of the group's slot values; it is a tag and not an index.
    uint8_t marker;
    uint8_t first;
    uint8_t last;
};

// The order inside a list is the order in the stream, which is why marker 6 of type 3 stands
// before 4 and 5. The lists are static, so the returned reference stays valid. Type 0 has an empty
// list.
const std::vector<CameraGroup>& CameraGroups(uint8_t type) {
    static const std::vector<CameraGroup> kNone;
    static const std::vector<CameraGroup> kGroups[] = {
        {},
        { { 1, 1, 3 }, { 2, 4, 5 }, { 3, 6, 7 }, { 4, 8, 10 }, { 5, 11, 11 } },
        { { 1, 1, 3 }, { 2, 4, 6 } },
        { { 1, 1, 3 }, { 2, 4, 5 }, { 3, 6, 7 }, { 6, 8, 9 }, { 4, 10, 12 }, { 5, 13, 13 } },
        { { 1, 1, 1 } },
    };
    // Types 5 and up have no row here and get the empty list instead of an access past the table.
    return type < std::size(kGroups) ? kGroups[type] : kNone;
}

// How many of a cube's count records the stream carries, warning when some are dropped.
size_t ListedCount(size_t count, const char* what, const QZ64::MapCubeData& cube) {
    if (count > kMaxListedRecords) {
        SPDLOG_WARN("[QZMap] the cell at ({}, {}, {}) holds {} {}; the map keeps the first {}", cube.x, cube.y, cube.z,
                    count, what, kMaxListedRecords);
    }
    // With 300 props this answers 255, and the caller uses the same number for the count byte and
    // for its loop, so the two cannot disagree.
    return std::min(count, kMaxListedRecords);
}

// An empty cube is written as the single byte 1. Its coordinates are not written in either case,
// so the order of map.cubes must be kept.
void PutCube(ByteImage& image, const QZ64::MapCubeData& cube) {
    const size_t nodes = ListedCount(cube.nodeProps.size(), "node props", cube);
    const size_t props = ListedCount(cube.props.size(), "props", cube);
    if (nodes != 0 || props != 0) {
        ByteImage_PutU8(image, 3);
    }
    if (nodes != 0) {
        // A count sits between the two tags, then 20 bytes per record: five halves, two bytes and
        // two words.
        ByteImage_PutU8(image, 10);
        ByteImage_PutU8(image, static_cast<uint8_t>(nodes));
        ByteImage_PutU8(image, 11);
        for (size_t i = 0; i < nodes; i++) {
            const QZ64::MapNodePropData& node = cube.nodeProps[i];
            ByteImage_PutU16(image, node.x);
            ByteImage_PutU16(image, node.y);
            ByteImage_PutU16(image, node.z);
            ByteImage_PutU16(image, node.packed1);
            ByteImage_PutU16(image, node.id);
            ByteImage_PutU8(image, node.marker);
            ByteImage_PutU8(image, node.padB);
            ByteImage_PutU32(image, node.packed3);
            ByteImage_PutU32(image, node.packed4);
        }
    }
    if (props != 0) {
        ByteImage_PutU8(image, 8);
        ByteImage_PutU8(image, static_cast<uint8_t>(props));
        ByteImage_PutU8(image, 9);
        for (size_t i = 0; i < props; i++) {
            // A prop is kept as raw big-endian bytes. Loading it as one word and four halves (at
            // 4, 6, 8 and 10) lets the image store the values in its own byte order; copying the
            // 12 bytes straight over would leave them swapped on a little-endian host.
            const uint8_t* bytes = cube.props[i].data();
            ByteImage_PutU32(image, Bytestream::LoadBigEndian<uint32_t>(bytes));
            for (size_t at = 4; at < 12; at += 2) {
                ByteImage_PutU16(image, Bytestream::LoadBigEndian<uint16_t>(bytes + at));
            }
        }
    }
    ByteImage_PutU8(image, 1);
}

void PutCamera(ByteImage& image, const QZ64::MapCameraNodeData& camera) {
    ByteImage_PutU8(image, 1);
    ByteImage_PutU16(image, camera.index);
    ByteImage_PutU8(image, 2);
    ByteImage_PutU8(image, camera.type);
    for (const CameraGroup& group : CameraGroups(camera.type)) {
        ByteImage_PutU8(image, group.marker);
        for (uint8_t slot = group.first; slot <= group.last; slot++) {
            // Slots count from 1 and the array from 0: marker 2 of type 1 covers slots 4 to 5,
            // which are slots[3] and slots[4].
            ByteImage_PutU32(image, camera.slots[slot - 1]);
        }
    }
    if (camera.type != 0) {
        // Ends the groups. Type 0 has neither groups nor this byte; a type without a row in the
        // table gets the byte alone.
        ByteImage_PutU8(image, 0);
    }
}

void PutLight(ByteImage& image, const QZ64::MapLightData& light) {
    ByteImage_PutU8(image, 1);
    ByteImage_PutU8(image, 2);
    for (const float value : light.position) {
        // The bit pattern is stored, so 1.0f becomes 0x3F800000; a plain cast would store 1.
        ByteImage_PutU32(image, std::bit_cast<uint32_t>(value));
    }
    ByteImage_PutU8(image, 3);
    for (const float value : light.fade) {
        ByteImage_PutU32(image, std::bit_cast<uint32_t>(value));
    }
    ByteImage_PutU8(image, 4);
    for (const int32_t value : light.color) {
        ByteImage_PutU32(image, static_cast<uint32_t>(value));
    }
}

} // namespace

// The cubes, cameras and lights follow one another, each list closed by a 0. Cameras and lights
// start with a 1 and cubes with a 3 or a 1, so a 0 in that place cannot be taken for another item.
std::vector<uint8_t> QZMapReader_BuildSetupBinary(const QZ64::MapData& map) {
    ByteImage image;
    ByteImage_PutU8(image, 1);
    ByteImage_PutU8(image, 1);
    for (const int32_t bound : map.bounds) {
        ByteImage_PutU32(image, static_cast<uint32_t>(bound));
    }
    for (const QZ64::MapCubeData& cube : map.cubes) {
        PutCube(image, cube);
    }
    ByteImage_PutU8(image, 0);
    ByteImage_PutU8(image, 3);
    for (const QZ64::MapCameraNodeData& camera : map.cameras) {
        PutCamera(image, camera);
    }
    ByteImage_PutU8(image, 0);
    ByteImage_PutU8(image, 4);
    for (const QZ64::MapLightData& light : map.lights) {
        PutLight(image, light);
    }
    ByteImage_PutU8(image, 0);
    // Stands where another section tag would come, after the 0 that closed the lights.
    ByteImage_PutU8(image, 0);
    return image;
}

namespace Factories {

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryQZMapV0::ReadResource(std::shared_ptr<Corran::File> file,
                                           std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    const std::vector<uint8_t> entry(file->Buffer->begin(), file->Buffer->end());
    const auto map = QZ64::ReadMapResource(entry);
    if (map == nullptr) {
        return nullptr;
    }
    ByteImage image = QZMapReader_BuildSetupBinary(*map);
    return ResourceFactory_MakeBlob(std::move(initData), image);
}

} // namespace Factories
