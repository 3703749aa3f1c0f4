/*
 * Decodes the map bytes into a MapData by acting on one marker byte at a time. ReadMapRom runs the
 * outer loop and hands each section to its parser; they all advance one shared reader, so the
 * place where one parser stops is where the next byte is judged. A cube section reads its bounds
 * and then one cell for each place in the grid, while the camera and light parsers append records
 * until an end byte or a marker they do not accept. A byte that is peeked at and not taken stays
 * for the caller.
 */
#include "factories/qz64/MapRom.h"

#include "utils/ExtractorLog.h"

namespace QZ64 {

namespace {

// Needs a byte to be left, so callers test AtEnd or SectionGoesOn first. The step back leaves the
// byte for whoever reads next.
uint8_t PeekByte(QLN::BinaryReader& reader) {
    const uint8_t value = static_cast<uint8_t>(reader.ReadInt8());
    reader.Seek(-1, QLN::SeekOrigin::Current);
    return value;
}

uint8_t ReadByte(QLN::BinaryReader& reader) {
    return static_cast<uint8_t>(reader.ReadInt8());
}

// The offset of the byte just read.
uint64_t LastOffset(QLN::BinaryReader& reader) {
    return reader.GetPosition() - 1;
}

bool AtEnd(QLN::BinaryReader& reader) {
    return reader.GetPosition() >= reader.GetLength();
}

// Reads one marker byte; a wrong one is logged ("Expected <what> marker ...") and
// false ends the caller's section.
bool ExpectMarker(QLN::BinaryReader& reader, uint8_t expected, const char* what, const std::string& assetName) {
    // The byte is consumed even when it is wrong: after a failure the reader stands one past it,
    // and ReadMapRom goes on from there.
    const uint8_t marker = ReadByte(reader);
    if (marker != expected) {
        KINDREL_LOG_WARN("[QZ64:MAP] Expected {} marker 0x{:02X}, got 0x{:02X} at offset 0x{:X} in asset {}", what,
                         expected, marker, LastOffset(reader), assetName);
        return false;
    }
    return true;
}

// Whether position + 1 lies below the file size: a section goes on only while two
// bytes remain.
bool SectionGoesOn(QLN::BinaryReader& reader) {
    return reader.GetPosition() + 1 < reader.GetLength();
}

// Slots are counted from 1: firstSlot 4 with count 2 fills slots 4 and 5.
void ReadFloats(QLN::BinaryReader& reader, MapCameraNodeData& node, size_t firstSlot, size_t count) {
    for (size_t i = 0; i < count; i++) {
        node.SetSlotFloat(firstSlot + i, reader.ReadFloat());
    }
}

// The first body slot and float count of each sub-marker of camera types 1-4; a
// count of 0 marks the one u32 slot of a type.
struct CameraSubRecord {
    uint8_t type;
    uint8_t subMarker;
    size_t firstSlot;
    size_t floats;
};

// The rows of one type cover its slots without a gap: type 3 has 1-3, 4-5, 6-7, 8-9, 10-12 and 13.
// Rows are found by type and sub-marker, not by place, so 0x06 may stand before 0x04.
constexpr CameraSubRecord kCameraSubRecords[] = {
    { 1, 0x01, 1, 3 }, { 1, 0x02, 4, 2 },  { 1, 0x03, 6, 2 },  { 1, 0x04, 8, 3 }, { 1, 0x05, 11, 0 },
    { 2, 0x01, 1, 3 }, { 2, 0x02, 4, 3 },  { 3, 0x01, 1, 3 },  { 3, 0x02, 4, 2 }, { 3, 0x03, 6, 2 },
    { 3, 0x06, 8, 2 }, { 3, 0x04, 10, 3 }, { 3, 0x05, 13, 0 }, { 4, 0x01, 1, 0 },
};

const CameraSubRecord* FindCameraSubRecord(uint8_t type, uint8_t subMarker) {
    for (const CameraSubRecord& record : kCameraSubRecords) {
        if (record.type == type && record.subMarker == subMarker) {
            return &record;
        }
    }
    return nullptr;
}

// Reads the sub-records of a node of type 1 or above; false when an unknown
// sub-marker ends the section.
bool ReadCameraBody(QLN::BinaryReader& reader, MapCameraNodeData& node, const std::string& assetName) {
    // Sub-records may come in any order, and a repeated one overwrites its slots. A 0x00 or the
    // end of the data closes the body.
    while (!AtEnd(reader)) {
        const uint8_t subMarker = ReadByte(reader);
        if (subMarker == 0x00) {
            return true;
        }
        // Tested only after a non-zero sub-marker, so a node of type 5 whose body is just 0x00 is
        // still accepted.
        if (node.type > 4) {
            KINDREL_LOG_WARN("[QZ64:MAP] Unknown camera node type {} at offset 0x{:X} in asset {}", node.type,
                             reader.GetPosition(), assetName);
            return false;
        }
        const CameraSubRecord* record = FindCameraSubRecord(node.type, subMarker);
        // The length of a sub-record is known only from its row. Without one there is no telling
        // where the next sub-marker lies, so the whole section has to end.
        if (record == nullptr) {
            KINDREL_LOG_WARN("[QZ64:MAP] Unknown sub-marker 0x{:02X} in type{} camera node at 0x{:X} in {}", subMarker,
                             node.type, LastOffset(reader), assetName);
            return false;
        }
        if (record->floats == 0) {
            // The slots array is indexed from 0 while firstSlot counts from 1: slot 11 of type 1
            // lands in slots[10].
            node.slots[record->firstSlot - 1] = reader.ReadUInt32();
        } else {
            ReadFloats(reader, node, record->firstSlot, record->floats);
        }
    }
    return true;
}

void ReadNodeProps(QLN::BinaryReader& reader, MapCubeData& cube, const std::string& assetName) {
    const uint8_t kind = ReadByte(reader);
    const uint8_t count = ReadByte(reader);
    if (count == 0) {
        return;
    }
    // A mismatch costs a warning and no more: the marker is consumed and the records are read as
    // if it had matched. A count of 0 has no data marker behind it, which is why the return comes
    // before this read.
    const uint8_t expected = kind == 0x0A ? 0x0B : 0x07;
    const uint8_t dataMarker = ReadByte(reader);
    if (dataMarker != expected) {
        KINDREL_LOG_WARN("[QZ64:MAP] Expected data marker {} after 0x{:02X}, got 0x{:02X} at offset 0x{:X} in asset {}",
                         kind == 0x0A ? "0x0B" : "0x07", kind, dataMarker, LastOffset(reader), assetName);
    }
    for (uint8_t i = 0; i < count; i++) {
        if (kind == 0x06) {
            // The 12 bytes of this form are passed over, and a zeroed record is still added, so
            // the cell keeps the number of node props the file gave.
            const uint64_t offset = reader.GetPosition();
            reader.ReadUInt32();
            reader.ReadUInt32();
            reader.ReadUInt32();
            cube.nodeProps.push_back(MapNodePropData {});
            KINDREL_LOG_ERROR("[QZ64:MAP] Encountered OtherNode (0x06 format) at offset 0x{:X} in asset {}. This "
                              "format is NEVER used in released ROMs and indicates ROM corruption or modification. "
                              "Converted to zero-initialized NodeProp, but level data is likely broken.",
                              offset, assetName);
            continue;
        }
        // The 20 bytes of a record become five words, the first half of each in the high bits: x
        // 0x0012 and y 0xFFFE give 0x0012FFFE. Reads that share a word stand in separate
        // statements because C++ does not fix the order in which the operands of | are evaluated.
        MapNodeWords words {};
        const uint32_t x = reader.ReadUInt16();
        const uint32_t y = reader.ReadUInt16();
        words[0] = x << 16 | y;
        const uint32_t z = reader.ReadUInt16();
        words[1] = z << 16 | reader.ReadUInt16();
        const uint32_t id = reader.ReadUInt16();
        const uint32_t marker = ReadByte(reader);
        const uint32_t padB = ReadByte(reader);
        words[2] = id << 16 | marker << 8 | padB;
        words[3] = reader.ReadUInt32();
        words[4] = reader.ReadUInt32();
        cube.nodeProps.push_back(NodePropFromWords(words));
    }
}

void ReadProps(QLN::BinaryReader& reader, MapCubeData& cube, const std::string& assetName) {
    ReadByte(reader); // the 0x08
    const uint8_t count = ReadByte(reader);
    if (count == 0) {
        return;
    }
    const uint8_t dataMarker = ReadByte(reader);
    if (dataMarker != 0x09) {
        KINDREL_LOG_WARN("[QZ64:MAP] Expected data marker 0x09 after 0x08, got 0x{:02X} at offset 0x{:X} in asset {}",
                         dataMarker, LastOffset(reader), assetName);
    }
    for (uint8_t i = 0; i < count; i++) {
        MapPropData prop {};
        // Copied as one block of bytes rather than field by field, so no number is assembled here.
        reader.Read(reinterpret_cast<char*>(prop.data()), static_cast<int32_t>(prop.size()));
        cube.props.push_back(prop);
    }
}

} // namespace

void ReadCubeContent(QLN::BinaryReader& reader, MapCubeData& cube, const std::string& assetName) {
    if (AtEnd(reader)) {
        return;
    }
    // A byte that opens neither block is left unread, and ReadCubeData takes it as the next marker
    // of the cell.
    const uint8_t nodeKind = PeekByte(reader);
    if (nodeKind == 0x0A || nodeKind == 0x06) {
        ReadNodeProps(reader, cube, assetName);
    }
    // The node block may have used up the data, so the end is tested again before peeking.
    if (!AtEnd(reader) && PeekByte(reader) == 0x08) {
        ReadProps(reader, cube, assetName);
    }
}

MapCubeData ReadCubeData(QLN::BinaryReader& reader, int32_t x, int32_t y, int32_t z, const std::string& assetName) {
    MapCubeData cube;
    cube.x = x;
    cube.y = y;
    cube.z = z;
    // Tells a cell with an empty content block from a cell with none: the bytes 03 0A 00 08 00 01
    // give empty 1, a lone 01 gives 0.
    bool hadContent = false;
    // Content blocks may repeat and add to the same cell. The records behind 0x00 and 0x02 are
    // stepped over by their fixed lengths; with a wrong length, their bytes would pass for
    // markers.
    while (!AtEnd(reader)) {
        const uint8_t marker = ReadByte(reader);
        if (marker == 0x01) {
            break;
        }
        if (marker == 0x03) {
            ReadCubeContent(reader, cube, assetName);
            hadContent = true;
        } else if (marker == 0x00) {
            reader.Seek(24, QLN::SeekOrigin::Current);
        } else if (marker == 0x02) {
            reader.Seek(12, QLN::SeekOrigin::Current);
        } else {
            KINDREL_LOG_WARN("[QZ64:MAP] Unexpected per-cube marker 0x{:02X} at offset 0x{:X} in asset {}", marker,
                             LastOffset(reader), assetName);
            // The cell keeps what it holds so far, and the next cell starts right after the
            // refused byte.
            break;
        }
    }
    cube.empty = hadContent && cube.nodeProps.empty() && cube.props.empty() ? 1 : 0;
    return cube;
}

void ParseCubeSection(QLN::BinaryReader& reader, MapData& map, const std::string& assetName) {
    const uint8_t inner = ReadByte(reader);
    if (inner != 0x01) {
        KINDREL_LOG_WARN("[QZ64:MAP] Expected inner marker 0x01 at cube section start, got 0x{:02X} at offset 0x{:X} "
                         "in asset {}",
                         inner, LastOffset(reader), assetName);
        return;
    }
    std::array<int32_t, 6> bounds {};
    for (int32_t& bound : bounds) {
        bound = reader.ReadInt32();
    }
    const int64_t count = MapCellCount(bounds);
    KINDREL_LOG_INFO("[QZ64:MAP] {} cube section: from ({},{},{}) to ({},{},{}) = {} cubes", assetName, bounds[MinX],
                     bounds[MinY], bounds[MinZ], bounds[MaxX], bounds[MaxY], bounds[MaxZ], count);
    // Bounds come from the file: a grid past the limit of the modding form is refused
    // rather than read cell by cell from bytes that are not there.
    const int64_t held = static_cast<int64_t>(map.cubes.size());
    // Cells of an earlier cube section count too: with 100 held, this section may add at most
    // kMapMaxCells - 100. Subtracting from the limit avoids a sum with a count that may be huge.
    if (count > kMapMaxCells - held) {
        KINDREL_LOG_WARN("[QZ64:MAP] Cube section of asset {} holds more than {} cells; section skipped", assetName,
                         kMapMaxCells);
        return;
    }
    map.bounds = bounds;
    // With one extent at zero no cell exists, however long the other axes run.
    for (int64_t x = bounds[MinX]; count > 0 && x <= bounds[MaxX]; x++) {
        for (int64_t y = bounds[MinY]; y <= bounds[MaxY]; y++) {
            for (int64_t z = bounds[MinZ]; z <= bounds[MaxZ]; z++) {
                map.cubes.push_back(ReadCubeData(reader, static_cast<int32_t>(x), static_cast<int32_t>(y),
                                                 static_cast<int32_t>(z), assetName));
            }
        }
    }
    if (AtEnd(reader)) {
        return;
    }
    // Taken only if it is 0x00. Another value stays in place and ReadMapRom reads it as a chunk
    // byte, so a section that follows can still be found.
    const uint8_t end = PeekByte(reader);
    if (end == 0x00) {
        ReadByte(reader);
        return;
    }
    KINDREL_LOG_WARN("[QZ64:MAP] Expected end marker 0x00 after {} cubes, got 0x{:02X} at offset 0x{:X} in asset {}",
                     count, end, reader.GetPosition(), assetName);
}

void ParseCameraSection(QLN::BinaryReader& reader, MapData& map, const std::string& assetName) {
    // An end byte that is the last of the file is not taken here: at position 99 of 100 the test
    // fails, and ReadMapRom then reads that 0x00 as its own end chunk.
    while (SectionGoesOn(reader)) {
        if (PeekByte(reader) == 0x00) {
            ReadByte(reader);
            break;
        }
        if (!ExpectMarker(reader, 0x01, "node", assetName)) {
            break;
        }
        MapCameraNodeData node;
        node.index = reader.ReadUInt16();
        if (!ExpectMarker(reader, 0x02, "type", assetName)) {
            break;
        }
        node.type = ReadByte(reader);
        // A node of type 0 has neither a body nor a closing 0x00; the byte after its type already
        // belongs to the next node.
        const bool goesOn = node.type == 0 || ReadCameraBody(reader, node, assetName);
        // Added before the break, so a node whose body stopped at an unknown sub-marker is kept
        // with the slots read so far.
        map.cameras.push_back(node);
        if (!goesOn) {
            break;
        }
    }
    KINDREL_LOG_INFO("[QZ64:MAP] {} camera section: {} nodes", assetName, map.cameras.size());
}

void ParseLightingSection(QLN::BinaryReader& reader, MapData& map, const std::string& assetName) {
    while (SectionGoesOn(reader)) {
        if (PeekByte(reader) == 0x00) {
            ReadByte(reader);
            break;
        }
        const uint8_t marker = ReadByte(reader);
        if (marker != 0x01) {
            KINDREL_LOG_WARN("[QZ64:MAP] Unexpected marker 0x{:02X} in lighting section at offset 0x{:X} in asset {}",
                             marker, LastOffset(reader), assetName);
            break;
        }
        // Filled aside and added only when all three parts are there: unlike a camera node, a
        // light broken off at a wrong marker is dropped.
        MapLightData light;
        if (!ExpectMarker(reader, 0x02, "position", assetName)) {
            break;
        }
        for (float& value : light.position) {
            value = reader.ReadFloat();
        }
        if (!ExpectMarker(reader, 0x03, "fade", assetName)) {
            break;
        }
        for (float& value : light.fade) {
            value = reader.ReadFloat();
        }
        if (!ExpectMarker(reader, 0x04, "RGB", assetName)) {
            break;
        }
        for (int32_t& value : light.color) {
            value = reader.ReadInt32();
        }
        map.lights.push_back(light);
    }
    KINDREL_LOG_INFO("[QZ64:MAP] {} lighting section: {} vectors", assetName, map.lights.size());
}

std::shared_ptr<MapData> ReadMapRom(const std::vector<uint8_t>& bytes, const std::string& assetName) {
    auto map = std::make_shared<MapData>();
    QLN::BinaryReader reader(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Has to come before the first read of a number wider than a byte.
    reader.SetEndianness(QLN::Big);
    while (!AtEnd(reader)) {
        const uint8_t chunk = ReadByte(reader);
        switch (chunk) {
            case 0x00:
                return map;
            case 0x01:
                ParseCubeSection(reader, *map, assetName);
                break;
            case 0x02:
                break;
            case 0x03:
                ParseCameraSection(reader, *map, assetName);
                break;
            case 0x04:
                ParseLightingSection(reader, *map, assetName);
                break;
            default:
                KINDREL_LOG_WARN("[QZ64:MAP] Unknown chunk type 0x{:02X} at offset 0x{:X} in asset {}", chunk,
                                 LastOffset(reader), assetName);
                // Chunks carry no length, so an unknown one cannot be skipped. What was read
                // before it is returned.
                return map;
        }
    }
    return map;
}

} // namespace QZ64
