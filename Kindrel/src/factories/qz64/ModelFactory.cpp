/*
 * Turns the bytes of one console model into a ModelData and registers the assets found inside it.
 * ModelFactory::parse decodes the bytes and finds the asset-table slot, then ModelParse::Run reads
 * the header and visits the sections whose header offset is not zero. Header offsets count from
 * the start of the model, so mNodeOffset is added before an asset is registered or a segment is
 * set. The steps share one reader position and one ModelData. Texture, vertex and display-list
 * blocks are read before their assets are registered, because the commands correct texture sizes
 * and the vertex count and decide where lists start.
 */
#include "factories/qz64/ModelFactory.h"

#include "Companion.h"
#include "factories/ExporterSet.h"
#include "factories/OpcodeTables.h"
#include "factories/qz64/ModelData.h"
#include "streams/BinaryReader.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"

#include <algorithm>
#include <fmt/format.h>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace QZ64 {

namespace {

constexpr uint32_t kModelMagic = 0x0B;
// The twelve 16-bit values of ModelData::vertexHeader; the vertices follow directly.
constexpr uint32_t kVertexHeaderSize = 24;
constexpr uint32_t kVertexSize = 16;
constexpr uint32_t kCommandSize = 8;
// Six 16-bit bounds, then two strides, the cube count, the scale, the triangle count and a skipped
// half: twelve values of two bytes.
constexpr uint32_t kCollisionHeaderSize = 24;
constexpr uint32_t kTextureEntrySize = 16;
// Segments the model's display lists address.
constexpr uint32_t kVertexSegment = 1;
constexpr uint32_t kTextureSegment = 2;
constexpr uint32_t kCommandSegment = 3;
// The highest of four consecutive segments; ReadAnimTextures counts down from it, so they are 15,
// 14, 13 and 12.
constexpr uint32_t kAnimTextureSegment = 15;

// The words behind the magic. Each 32-bit field is a section's offset from the start of the model,
// as is the 16-bit textures field, and 0 means the section is absent.
struct ModelHeader {
    uint32_t geoLayout;
    uint16_t textures;
    uint16_t geoType;
    uint32_t displayList;
    uint32_t vertices;
    uint32_t shapes;
    uint32_t bones;
    uint32_t collision;
    uint32_t cameraAreas;
    uint32_t meshes;
    uint32_t vertexBoneMap;
    uint32_t animTextures;
    uint16_t triCount;
    uint16_t vertCount;
};

// Links a format bit in a texture entry to the format name written into asset nodes, its texel
// size, and its palette length, which is 0 for formats without one.
struct TextureFormat {
    uint16_t bit;
    const char* name;
    uint32_t bitsPerTexel;
    uint16_t paletteColours;
};

// The order decides when a code has several bits set: 0x03 matches CI4 first and is not treated as
// CI8.
constexpr TextureFormat kTextureFormats[] = {
    { 0x01, "CI4", 4, 16 }, { 0x02, "CI8", 8, 256 }, { 0x04, "RGBA16", 16, 0 },
    { 0x08, "RGBA32", 32, 0 }, { 0x10, "IA8", 8, 0 },
};

// The format a code names: its first set bit in the table's order.
const TextureFormat* FormatOf(uint16_t code) {
    for (const TextureFormat& format : kTextureFormats) {
        if ((code & format.bit) != 0) {
            return &format;
        }
    }
    // No known bit is set; ReadTextureBlock turns this into an exception.
    return nullptr;
}

// Takes a bit that ReadTextureBlock copied from the table, so the lookup finds an entry and the
// dereference holds. A raw code from the model must go through FormatOf and a null check instead.
const TextureFormat& FormatOfStored(uint16_t bit) {
    return *FormatOf(bit);
}

// Opcode numbers differ between microcode versions, so the name is looked up in the table of the
// version Companion reports. An unknown version or name throws, which ends the parse.
uint8_t ModelOpcode(const std::string& name) {
    const auto version = static_cast<uint32_t>(Companion::Instance->GetYgxVersion());
    const auto table = ModelOpcodeNames.find(version);
    if (table == ModelOpcodeNames.end() || !table->second.contains(name)) {
        throw std::out_of_range("invalid unordered_map<K, T> key");
    }
    return table->second.at(name);
}

// Reads straight from memory without moving mReader; two bytes must be readable. The bytes 0x01
// 0x2C give 300.
uint16_t BigEndian16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] << 8 | at[1]);
}

// Reads the sections of one model inside its bytes; a section placed or sized past
// them fails the model with a message that names it.
class ModelParse {
  public:
    // mBytes borrows the chunk's data, so that memory must outlive this object.
    ModelParse(const DataChunk& chunk, std::string symbol, uint32_t nodeOffset, uint32_t slotRomOffset)
        : mBytes(chunk.data), mSize(chunk.size), mReader(reinterpret_cast<const char*>(chunk.data), chunk.size),
          mSymbol(std::move(symbol)), mNodeOffset(nodeOffset), mSlot(slotRomOffset) {
        mReader.SetEndianness(QLN::Big);
    }

    // Returns nullopt after logging when the magic does not match, while a misplaced section
    // throws. The magic read leaves the reader where ReadHeader must begin.
    std::optional<std::shared_ptr<IParsedData>> Run() {
        if (mReader.ReadUInt32() != kModelMagic) {
            KINDREL_LOG_ERROR("Invalid Header For QZ64 Model {}", mSymbol);
            return std::nullopt;
        }
        ReadHeader();
        mModel = std::make_shared<ModelData>(mHeader.geoType, mHeader.triCount, mHeader.vertCount);

        if (mHeader.geoLayout != 0) {
            KINDREL_LOG_INFO("HAS GL {}", mSymbol);
            mModel->hasGeoLayout = true;
            // The geo layout is not read here; it becomes an asset of its own.
            Register({ { "type", "QZ64:GEO_LAYOUT" } }, mHeader.geoLayout + mNodeOffset, "_GEO");
        }
        // Comes before the display list and the animated textures, since it sets
        // mTextureDataStart, which later steps use.
        if (mHeader.textures != 0) {
            ReadTextureBlock();
        }
        if (mHeader.vertices != 0) {
            ReadVertexBlock();
        }
        if (mHeader.displayList != 0) {
            ReadDisplayListBlock();
        }
        // Waits for the display list, because TextureLoads searches its commands for the sizes
        // they load.
        if (mHeader.textures != 0) {
            RegisterTextures();
        }
        // Also waits for the display list, whose vertex loads can raise the count taken from the
        // block's size.
        if (mModel->hasVertices) {
            RegisterVertices();
        }
        if (mHeader.displayList != 0) {
            RegisterDisplayLists();
        }
        if (mHeader.shapes != 0) {
            ReadShapes();
        }
        if (mHeader.bones != 0) {
            ReadBones();
        }
        if (mHeader.collision != 0) {
            ReadCollision();
        }
        if (mHeader.cameraAreas != 0) {
            ReadCameraAreas();
        }
        if (mHeader.meshes != 0) {
            ReadMeshes();
        }
        if (mHeader.vertexBoneMap != 0) {
            ReadVertexBoneMap();
        }
        if (mHeader.animTextures != 0) {
            ReadAnimTextures();
        }
        return mModel;
    }

  private:
    // Checks where a section starts; the entries behind it are checked separately. A position
    // equal to the model's size passes, as it is the end and not past it.
    void Seek(uint64_t position, const char* section) {
        if (position > mSize) {
            throw std::runtime_error(fmt::format("[QZModel] {} {} at 0x{:X} lies outside the model's 0x{:X} bytes",
                                                 mSymbol, section, position, mSize));
        }
        mReader.Seek(static_cast<int32_t>(position), QLN::SeekOrigin::Start);
    }

    // Refuses a count of entries that cannot fit in what is left of the model.
    void RequireRoom(uint64_t count, uint64_t entrySize, const char* section) {
        // The minimum keeps the unsigned subtraction from wrapping if the reader already stands
        // past the end.
        const uint64_t left = mSize - std::min<uint64_t>(mReader.GetPosition(), mSize);
        // Both factors are 64-bit, so a large 32-bit count cannot wrap to a small product. With
        // 1500 bytes left, 100 entries of 16 bytes need 1600 and are refused. Callers check before
        // they allocate, so a corrupt count does not become a huge allocation.
        if (count * entrySize > left) {
            throw std::runtime_error(fmt::format("[QZModel] {} {} of {} entries runs past the model's 0x{:X} bytes",
                                                 mSymbol, section, count, mSize));
        }
    }

    // Takes a position relative to the model and adds mNodeOffset itself, unlike Register, whose
    // callers add it.
    void SetSegment(uint32_t segment, uint32_t position) {
        Companion::Instance->SetSegmentRange(segment, mSlot, mNodeOffset + position);
    }

    // Builds the asset's YAML node and hands it to Companion. The offset must already include
    // mNodeOffset, and the suffix is what sets this asset's symbol apart from the model's other
    // assets. The callback runs before AddAsset, so the keys it adds are part of the registered
    // node.
    std::optional<YAML::Node> Register(std::initializer_list<std::pair<const char*, std::string>> keys,
                                       uint32_t offset, const std::string& suffix,
                                       const std::function<void(YAML::Node&)>& more = nullptr) {
        YAML::Node node;
        for (const auto& [key, value] : keys) {
            node[key] = value;
        }
        node["offset"] = offset;
        node["symbol"] = mSymbol + suffix;
        if (more) {
            more(node);
        }
        return Companion::Instance->AddAsset(node);
    }

    // The reads follow the stored order, so moving one shifts each field after it.
    void ReadHeader() {
        ModelHeader& h = mHeader;
        h.geoLayout = mReader.ReadUInt32();
        h.textures = mReader.ReadUInt16();
        h.geoType = mReader.ReadUInt16();
        h.displayList = mReader.ReadUInt32();
        h.vertices = mReader.ReadUInt32();
        h.shapes = mReader.ReadUInt32();
        h.bones = mReader.ReadUInt32();
        h.collision = mReader.ReadUInt32();
        h.cameraAreas = mReader.ReadUInt32();
        h.meshes = mReader.ReadUInt32();
        h.vertexBoneMap = mReader.ReadUInt32();
        h.animTextures = mReader.ReadUInt32();
        h.triCount = mReader.ReadUInt16();
        h.vertCount = mReader.ReadUInt16();
    }

    void ReadTextureBlock() {
        Seek(mHeader.textures, "texture block");
        const uint32_t dataSize = mReader.ReadUInt32();
        const uint16_t count = mReader.ReadUInt16();
        mReader.ReadUInt16();
        // The data follows an 8-byte block header and the entry table. A block at 0x38 with two
        // entries has its data at 0x38 + 8 + 32 = 0x60.
        mTextureDataStart = mHeader.textures + 8 + kTextureEntrySize * count;
        SetSegment(kTextureSegment, mTextureDataStart);
        for (uint16_t i = 0; i < count; i++) {
            const uint32_t dataOffset = mReader.ReadUInt32();
            const uint16_t code = mReader.ReadUInt16();
            mReader.ReadUInt16();
            // The reader returns signed bytes; the cast restores sizes above 127, so 0xC0 arrives
            // as -64 and becomes 192.
            const uint8_t width = static_cast<uint8_t>(mReader.ReadInt8());
            const uint8_t height = static_cast<uint8_t>(mReader.ReadInt8());
            mReader.ReadUInt16();
            mReader.ReadUInt32();
            const TextureFormat* format = FormatOf(code);
            if (format == nullptr) {
                throw std::runtime_error("QZ64::ModelFactory: Invalid Texture Format Found " + std::to_string(code));
            }
            // Stores the one matched bit and not the raw code, which is what FormatOfStored relies
            // on.
            mModel->textures.push_back({ format->bit, width, height, format->paletteColours, dataOffset });
        }
        mModel->textureDataSize = dataSize;
        // The sum is 64-bit so that a large size cannot wrap and pass the test. When the data runs
        // past the model the bytes stay empty, but the entries are kept and still registered.
        if (dataSize != 0 && static_cast<uint64_t>(mTextureDataStart) + dataSize <= mSize) {
            mModel->textureBytes.assign(mBytes + mTextureDataStart, mBytes + mTextureDataStart + dataSize);
        }
    }

    void ReadVertexBlock() {
        Seek(mHeader.vertices, "vertex block");
        SetSegment(kVertexSegment, mHeader.vertices + kVertexHeaderSize);
        mModel->hasVertices = true;
        for (uint16_t& value : mModel->vertexHeader) {
            value = mReader.ReadUInt16();
        }
        // The block ends where the next section (or the model) begins.
        const uint64_t first = static_cast<uint64_t>(mHeader.vertices) + kVertexHeaderSize;
        // The count is worked out from the room up to the nearest later section. With the block at
        // 0x100 the vertices start at 0x118; if the next section is at 0x198, 0x80 bytes remain,
        // which is 8 vertices.
        uint64_t end = mSize;
        for (const uint32_t offset : { mHeader.geoLayout, static_cast<uint32_t>(mHeader.textures), mHeader.displayList,
                                       mHeader.shapes, mHeader.bones, mHeader.collision, mHeader.cameraAreas,
                                       mHeader.meshes, mHeader.vertexBoneMap, mHeader.animTextures }) {
            // Skips sections placed earlier and also absent ones, whose offset is 0.
            if (offset > first) {
                end = std::min<uint64_t>(end, offset);
            }
        }
        // The comparison keeps the subtraction from wrapping when the model ends inside the vertex
        // header. A remainder shorter than one vertex is dropped.
        const uint64_t count = end >= first ? (end - first) / kVertexSize : 0;
        // Replaces the stored value; the field is 16 bits wide, so larger counts are held at
        // 65535.
        mModel->vertexHeader[10] = static_cast<uint16_t>(std::min<uint64_t>(count, UINT16_MAX));
    }

    void ReadDisplayListBlock() {
        Seek(mHeader.displayList, "display-list block");
        // Skips the count and info words, so offset 0 in the segment is the first command, the
        // same base that mSplits uses.
        SetSegment(kCommandSegment, mHeader.displayList + 8);
        mModel->hasDisplayList = true;
        const uint32_t count = mReader.ReadUInt32();
        mModel->displayListInfo = mReader.ReadUInt32();
        mModel->commandCount = count;
        RequireRoom(count, kCommandSize, "display-list block");
        // The first list starts at byte 0. An empty block gets no start and so registers no list.
        if (count != 0) {
            mSplits.insert(0);
        }
        const uint8_t endOpcode = ModelOpcode("G_ENDDL");
        const uint8_t callOpcode = ModelOpcode("G_DL");
        const uint64_t blockSize = static_cast<uint64_t>(count) * kCommandSize;
        mModel->commandWords.reserve(static_cast<size_t>(count) * 2);
        for (uint32_t i = 0; i < count; i++) {
            const uint32_t w0 = mReader.ReadUInt32();
            const uint32_t w1 = mReader.ReadUInt32();
            mModel->commandWords.push_back(w0);
            mModel->commandWords.push_back(w1);
            const uint64_t end = static_cast<uint64_t>(i + 1) * kCommandSize;
            const uint8_t op = w0 >> 24;
            // The command after an end command starts another list, unless the block is finished.
            // With ten commands, an end at index 3 gives a start at byte 32, while one at index 9
            // ends at byte 80, the block size, and adds nothing.
            if (op == endOpcode && end != blockSize) {
                mSplits.insert(static_cast<uint32_t>(end));
            }
            // A call into this block also marks a list start. The top byte of the address is the
            // segment and the rest the offset, so 0x03000040 means byte 0x40. The set absorbs a
            // start that was already found.
            if (op == callOpcode && (w1 >> 24) == kCommandSegment) {
                const uint32_t target = w1 & 0xFFFFFF;
                if (target < blockSize && target % kCommandSize == 0) {
                    mSplits.insert(target);
                } else {
                    KINDREL_LOG_WARN("[QZModel] {} G_DL target 0x{:X} outside DL section (size 0x{:X}); skipping split",
                                     mSymbol, target, blockSize);
                }
            }
        }
    }

    // The most bytes a load-block command reads from each texture address.
    std::map<uint32_t, uint32_t> TextureLoads() {
        std::map<uint32_t, uint32_t> loads;
        if (mModel->commandWords.empty()) {
            return loads;
        }
        const uint8_t imageOpcode = ModelOpcode("G_SETTIMG");
        const uint8_t loadOpcode = ModelOpcode("G_LOADBLOCK");
        std::optional<uint32_t> image;
        uint32_t bitsPerTexel = 0;
        for (size_t i = 0; i + 1 < mModel->commandWords.size(); i += 2) {
            const uint32_t w0 = mModel->commandWords[i];
            const uint32_t w1 = mModel->commandWords[i + 1];
            const uint8_t op = w0 >> 24;
            if (op == imageOpcode) {
                // An image in another segment clears the address, so later loads are not counted
                // for a texture of this model.
                image = (w1 >> 24) == kTextureSegment ? std::optional<uint32_t>(w1 & 0xFFFFFF) : std::nullopt;
                // The two-bit size field 0 to 3 gives 4, 8, 16 or 32 bits per texel.
                bitsPerTexel = 4u << ((w0 >> 19) & 3);
            } else if (op == loadOpcode && image) {
                // The command stores the texel count minus one. A field of 1023 at 16 bits per
                // texel gives 16 * 1024 / 8 = 2048 bytes.
                const uint32_t bytes = bitsPerTexel * (((w1 >> 12) & 0xFFF) + 1) / 8;
                loads[*image] = std::max(loads[*image], bytes);
            }
        }
        return loads;
    }

    // Registers a palette, where the format has one, and then the texels. TextureLoads runs once
    // up front because it scans the whole command list.
    void RegisterTextures() {
        const auto loads = TextureLoads();
        const auto& textures = mModel->textures;
        for (size_t i = 0; i < textures.size(); i++) {
            const ModelTexture& texture = textures[i];
            const TextureFormat& format = FormatOfStored(texture.format);
            const std::string name = "_tex_" + std::to_string(i);
            const uint32_t start = mNodeOffset + mTextureDataStart + texture.dataOffset;
            if (texture.tlutColors != 0) {
                Register({ { "type", "TEXTURE" }, { "format", "TLUT" }, { "ctype", "u16" } }, start, name + "_TLUT",
                         [&](YAML::Node& node) { node["colors"] = texture.tlutColors; });
            }
            // The palette lies in front of the texels at two bytes per colour: 32 bytes for CI4
            // and 512 for CI8. A CI4 texture at data offset 0x100 has its texels at 0x120.
            const uint32_t texels = texture.dataOffset + 2 * texture.tlutColors;
            Register({ { "type", "TEXTURE" }, { "format", format.name }, { "ctype", "u16" } },
                     mNodeOffset + mTextureDataStart + texels, name, [&](YAML::Node& node) {
                         node["width"] = static_cast<uint32_t>(texture.width);
                         node["height"] = static_cast<uint32_t>(texture.height);
                         if (texture.tlutColors != 0) {
                             // Must spell the same symbol that Register built for the palette
                             // above, or the texture refers to an asset that does not exist.
                             node["tlut_symbol"] = mSymbol + name + "_TLUT";
                         }
                         if (const auto size = LoadedSize(i, texels, format, loads)) {
                             node["size"] = *size;
                         }
                     });
        }
    }

    // The size of a texture whose display lists load more than its own texels, within
    // the room up to the next texture's data.
    std::optional<uint32_t> LoadedSize(size_t index, uint32_t texels, const TextureFormat& format,
                                       const std::map<uint32_t, uint32_t>& loads) {
        // Both sides count from the start of the texture data, since the texture segment is set
        // there. No entry means no load command reads from these texels.
        const auto load = loads.find(texels);
        if (load == loads.end()) {
            return std::nullopt;
        }
        const ModelTexture& texture = mModel->textures[index];
        const uint64_t natural = static_cast<uint64_t>(texture.width) * texture.height * format.bitsPerTexel / 8;
        uint32_t end = mModel->textureDataSize;
        for (const ModelTexture& other : mModel->textures) {
            // The strict comparison leaves out this texture and others sharing its data; counting
            // them would leave no room at all.
            if (other.dataOffset > texture.dataOffset) {
                end = std::min(end, other.dataOffset);
            }
        }
        // No override is needed when the texture's own size covers the load. The second test also
        // keeps the subtraction below from wrapping.
        if (natural >= load->second || texels >= end) {
            return std::nullopt;
        }
        // A 32x32 CI4 texture has 512 bytes of its own; if a command loads 2048 and the next
        // texture starts 1024 bytes after the texels, the result is 1024.
        return std::min(load->second, end - texels);
    }

    // Settles the vertex count by raising it to the highest vertex the display lists load; it is
    // not lowered. The result goes back into vertexHeader, so the model and the registered asset
    // agree.
    void RegisterVertices() {
        uint32_t count = mModel->vertexHeader[10];
        if (mModel->hasDisplayList && !mModel->commandWords.empty()) {
            const uint8_t vertexOpcode = ModelOpcode("G_VTX");
            uint64_t highest = 0;
            for (size_t i = 0; i + 1 < mModel->commandWords.size(); i += 2) {
                const uint32_t w0 = mModel->commandWords[i];
                const uint32_t w1 = mModel->commandWords[i + 1];
                if ((w0 >> 24) == vertexOpcode && (w1 >> 24) == kVertexSegment) {
                    // The address divided by 16 is the first vertex, and bits 10 to 15 of the
                    // first word hold how many are loaded. Address 0x01000200 with 16 vertices
                    // starts at 32 and gives 48, one past the last index.
                    highest = std::max<uint64_t>(highest, ((w1 >> 4) & 0xFFFFF) + ((w0 >> 10) & 0x3F));
                }
            }
            if (highest > count) {
                KINDREL_LOG_WARN("[QZModel] {} DL references vertex {} but header count is {} \u2014 extending to {}",
                                 mSymbol, highest - 1, count, highest);
                count = static_cast<uint32_t>(std::min<uint64_t>(highest, UINT16_MAX));
                mModel->vertexHeader[10] = static_cast<uint16_t>(count);
            }
        }
        Register({ { "type", "VTX" }, { "count", std::to_string(count) } },
                 mHeader.vertices + mNodeOffset + kVertexHeaderSize, "_VTX");
    }

    void RegisterDisplayLists() {
        const bool binary = Companion::Instance->GetExportType() == ExportType::Binary;
        uint32_t number = 0;
        // The set iterates in ascending order, so the numbers in the symbols follow the lists'
        // positions in the block.
        for (const uint32_t split : mSplits) {
            Register({ { "type", "GFX" } }, mHeader.displayList + mNodeOffset + 8 + split,
                     "_GFX_" + std::to_string(number++), [&](YAML::Node& node) {
                         if (binary) {
                             // The commands themselves stay available in the model's commandWords.
                             node["no_export"] = true;
                         }
                     });
        }
        mModel->splitCount = number;
    }

    // Reads value by value through the reader, which takes care of byte order. The stored entry
    // size is 2 * H + B, for example 24 bytes for nine halves and six bytes, whatever padding the
    // struct has in memory.
    template <size_t H, size_t B> void ReadEntries(std::vector<PackedEntry<H, B>>& entries, uint32_t count,
                                                   const char* section) {
        RequireRoom(count, 2 * H + B, section);
        entries.resize(count);
        for (auto& entry : entries) {
            for (uint16_t& half : entry.halves) {
                half = mReader.ReadUInt16();
            }
            for (uint8_t& byte : entry.bytes) {
                byte = static_cast<uint8_t>(mReader.ReadInt8());
            }
        }
    }

    // The room check precedes the allocation. A count of 0 gives an empty list.
    std::vector<uint16_t> ReadHalves(uint32_t count, const char* section) {
        RequireRoom(count, 2, section);
        std::vector<uint16_t> values(count);
        for (uint16_t& value : values) {
            value = mReader.ReadUInt16();
        }
        return values;
    }

    // All three counts stand in front of the tables, and the tables follow one another, so the
    // three ReadEntries calls must keep this order.
    void ReadShapes() {
        Seek(mHeader.shapes, "shape block");
        mModel->hasShapes = true;
        const uint16_t large = mReader.ReadUInt16();
        const uint16_t medium = mReader.ReadUInt16();
        const uint16_t small = mReader.ReadUInt16();
        mModel->shapeInfo = mReader.ReadUInt16();
        ReadEntries(mModel->shapesLarge, large, "shape block");
        ReadEntries(mModel->shapesMedium, medium, "shape block");
        ReadEntries(mModel->shapesSmall, small, "shape block");
    }

    void ReadBones() {
        Seek(mHeader.bones, "bone block");
        mModel->hasBones = true;
        mModel->scalingFactor = mReader.ReadFloat();
        const uint16_t count = mReader.ReadUInt16();
        mReader.ReadUInt16();
        // A stored bone is three floats and two 16-bit values, 16 bytes.
        RequireRoom(count, 16, "bone block");
        mModel->bones.resize(count);
        for (QZBone& bone : mModel->bones) {
            bone.x = mReader.ReadFloat();
            bone.y = mReader.ReadFloat();
            bone.z = mReader.ReadFloat();
            bone.first = mReader.ReadUInt16();
            bone.second = mReader.ReadUInt16();
        }
    }

    // Whether a whole collision block lies at position.
    bool CollisionFits(int64_t position) const {
        // The position is signed because ReadCollision tries up to four bytes before the stored
        // offset, which can fall below 0.
        if (position < 0 || static_cast<uint64_t>(position) + kCollisionHeaderSize > mSize) {
            return false;
        }
        const uint8_t* header = mBytes + position;
        // The counts are picked out at bytes 16 and 20 of the header. Ten cubes of 4 bytes and
        // twenty triangles of 12 need 24 + 40 + 240 = 304 bytes from the position on.
        const uint64_t cubes = BigEndian16(header + 16);
        const uint64_t triangles = BigEndian16(header + 20);
        return static_cast<uint64_t>(position) + kCollisionHeaderSize + 4 * cubes + 12 * triangles <= mSize;
    }

    // Accepts the stored offset if a whole block fits there, else looks close by. Unlike the other
    // sections, a collision block that cannot be placed is logged and left out, and the rest of
    // the model is still read.
    void ReadCollision() {
        const int64_t position = mHeader.collision;
        std::optional<int64_t> found;
        if (CollisionFits(position)) {
            found = position;
        } else {
            // Nearest positions come first, and the later one before the earlier at equal
            // distance; the first that fits is taken.
            for (const int delta : { 1, -1, 2, -2, 3, -3, 4, -4 }) {
                if (CollisionFits(position + delta)) {
                    KINDREL_LOG_WARN("[QZModel] {} collisionSetupOffset 0x{:X} fails structural check \u2014 recovered "
                                     "real section at 0x{:X} (delta {:+d})",
                                     mSymbol, mHeader.collision, position + delta, delta);
                    found = position + delta;
                    break;
                }
            }
        }
        if (!found) {
            KINDREL_LOG_ERROR("[QZModel] {} collisionSetupOffset 0x{:X} fails structural check and no nearby valid "
                              "QZCollisionList found; skipping collision section (segSize 0x{:X})",
                              mSymbol, mHeader.collision, mSize);
            return;
        }
        // CollisionFits has already counted the header, cubes and triangles from this position, so
        // the resizes below need no further room check.
        Seek(static_cast<uint64_t>(*found), "collision block");
        ModelCollision& collision = mModel->collision;
        for (int16_t& value : collision.minIndex) {
            value = mReader.ReadInt16();
        }
        for (int16_t& value : collision.maxIndex) {
            value = mReader.ReadInt16();
        }
        collision.yStride = mReader.ReadUInt16();
        collision.zStride = mReader.ReadUInt16();
        const uint16_t cubes = mReader.ReadUInt16();
        collision.geoCubeScale = mReader.ReadUInt16();
        const uint16_t triangles = mReader.ReadUInt16();
        mReader.ReadUInt16();
        collision.geoCubes.resize(cubes);
        for (QZGeoCube& cube : collision.geoCubes) {
            cube.first = mReader.ReadUInt16();
            cube.second = mReader.ReadUInt16();
        }
        collision.triangles.resize(triangles);
        for (QZCollisionTri& triangle : collision.triangles) {
            for (uint16_t& value : triangle.group) {
                value = mReader.ReadUInt16();
            }
            triangle.value = mReader.ReadUInt16();
            triangle.flags = mReader.ReadUInt32();
        }
        // Set after the whole block is read, so a skipped block leaves it false.
        mModel->hasCollision = true;
    }

    void ReadCameraAreas() {
        Seek(mHeader.cameraAreas, "camera-area block");
        mModel->hasCameraAreas = true;
        // The count is a single unsigned byte, so up to 255 areas; the cast undoes the reader's
        // sign. The byte after it is skipped.
        const uint8_t count = static_cast<uint8_t>(mReader.ReadInt8());
        mReader.ReadInt8();
        ReadEntries(mModel->cameraAreas, count, "camera-area block");
    }

    // Records vary in length, so the block cannot be measured up front; ReadHalves checks each
    // list as it is reached.
    void ReadMeshes() {
        Seek(mHeader.meshes, "mesh block");
        const uint16_t count = mReader.ReadUInt16();
        for (uint16_t i = 0; i < count; i++) {
            QZEffect mesh;
            mesh.meshId = mReader.ReadUInt16();
            // The length stands between the id and the values, so the id has to be read first.
            mesh.values = ReadHalves(mReader.ReadUInt16(), "mesh block");
            mModel->meshes.push_back(std::move(mesh));
        }
    }

    void ReadVertexBoneMap() {
        KINDREL_LOG_INFO("HAS UNK 28");
        Seek(mHeader.vertexBoneMap, "vertex-bone-map block");
        mModel->hasVertexBoneMap = true;
        const uint16_t count = mReader.ReadUInt16();
        mReader.ReadUInt16();
        for (uint16_t i = 0; i < count; i++) {
            ModelVertexBoneEntry entry;
            entry.first = mReader.ReadUInt16();
            entry.second = mReader.ReadUInt16();
            entry.third = mReader.ReadUInt16();
            entry.fourth = static_cast<uint8_t>(mReader.ReadInt8());
            // The length is one byte, cast to unsigned before it widens; without that, 200 would
            // turn into a huge count.
            entry.values = ReadHalves(static_cast<uint8_t>(mReader.ReadInt8()), "vertex-bone-map block");
            mModel->vertexBoneMap.push_back(std::move(entry));
        }
    }

    void ReadAnimTextures() {
        Seek(mHeader.animTextures, "animated-texture block");
        // The block has no count: four entries are read, and empty ones are stored too, so an
        // entry's index still tells its segment.
        for (uint32_t k = 0; k < 4; k++) {
            QZAnimTexture entry {};
            entry.frameSize = mReader.ReadUInt16();
            entry.frameCount = mReader.ReadUInt16();
            entry.speed = mReader.ReadFloat();
            mModel->animTextures.push_back(entry);
            // Frames are texture data: without a texture block there is none to map.
            if (entry.frameSize != 0 && mHeader.textures != 0) {
                // Entry 0 maps segment 15 and entry 3 segment 12, each to the start of the texture
                // data.
                SetSegment(kAnimTextureSegment - k, mTextureDataStart);
            }
        }
    }

    const uint8_t* mBytes;
    size_t mSize;
    QLN::BinaryReader mReader;
    std::string mSymbol;
    // Added to model-relative offsets when assets and segments are set up.
    uint32_t mNodeOffset;
    uint32_t mSlot;
    ModelHeader mHeader {};
    std::shared_ptr<ModelData> mModel;
    // Relative to the model, and 0 until ReadTextureBlock has run.
    uint32_t mTextureDataStart = 0;
    // Byte positions inside the command area where a display list starts.
    std::set<uint32_t> mSplits;
};

} // namespace

// Needs the symbol and offset keys in the node. The chunk stays in scope until Run returns, as
// ModelParse points into its data.
std::optional<std::shared_ptr<IParsedData>> ModelFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const auto slot = Companion::Instance->GetVramTranslation();
    // Without a slot there is no base for the segments that ModelParse sets, so the parse stops
    // here.
    if (!slot) {
        throw std::runtime_error("[QZModel] " + symbol + " lies outside an asset-table slot");
    }
    return ModelParse(chunk, symbol, offset, slot->second).Run();
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> ModelFactory::GetExporter() {
    return CodeHeaderBinaryExporters<ModelCodeExporter, ModelHeaderExporter, ModelBinaryExporter>();
}

} // namespace QZ64
