// Models: the extractor's payload, with the model's "_GEO" and "_VTX" resources, back
// into the model image the game walks: a 56-byte header of section offsets, then the
// sections, each on an 8-byte boundary.
#include "Enhancements/Events/PortEvents.h"
#include "Resource/Alt/AltAnimTextures.h"
#include "Resource/Alt/AltAssets.h"
#include "Resource/ContextResources.h"
#include "Resource/GameResourceFactories.h"
#include "Resource/ModelImage.h"

#include "corran/bytestream/BinaryReader.h"
#include "corran/resource/ResourceManager.h"
#include "corran/resource/archive/ArchiveManager.h"
#include "corran/utils/LogText.h"
#include "libquillon/bridge/eventbridge.h"
#include "yarro/resource/type/Vertex.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace Factories {

namespace {

constexpr const char* kSource = "src/port/Resource/ModelReader.cpp";
// A multiple of the section alignment, so the first section starts right behind the header at 56.
constexpr size_t kHeaderSize = 56;
constexpr size_t kSectionAlignment = 8;
// Must agree with what PutTextures writes per texture, because ReadResource uses it to find the
// first texture byte.
constexpr size_t kTextureEntrySize = 16;
constexpr uint32_t kCommandSize = 8;
// Twelve halves, 24 bytes, come before the vertices in the image; the one at index 10 is the
// vertex count.
constexpr size_t kVertexHeaderCount = 12;
constexpr size_t kVertexCountIndex = 10;

// Where the header keeps each section's offset.
enum HeaderField : size_t {
    kGeoLayoutOffset = 4,
    // Two bytes wide, as the geo type takes the next two. The other section offsets take four
    // bytes. A field left at 0 means the model has no such section.
    kTextureOffset = 8,
    kGeoType = 10,
    kDisplayListOffset = 12,
    kVertexOffset = 16,
    kShapeOffset = 20,
    kBoneOffset = 24,
    kCollisionOffset = 28,
    kCameraAreaOffset = 32,
    kMeshOffset = 36,
    kVertexBoneMapOffset = 40,
    kAnimTextureOffset = 44,
};

// The flags tell which parts follow in the payload, so a wrong one shifts everything read after
// it. The tri and vert numbers are used for tracing only.
struct Summary {
    uint16_t geoType, tri, vert;
    bool geo, vtx, dl;
    uint16_t textureCount;
    bool anim, col, shapes, cameraAreas, meshes, vertexBoneMap, animTex;
};

// The payload read, its small sections already in the image's layout.
struct ModelPayload {
    Summary summary;
    std::array<uint16_t, kVertexHeaderCount> vertexHeader {};
    uint32_t unkInfo = 0;
    // Two words per command in payload order, still in console form until
    // ModelImage_PutDisplayList converts them.
    std::vector<uint32_t> words;
    std::vector<ModelTextureEntry> textures;
    uint32_t textureByteCount = 0;
    ByteImage textureBytes;
    ByteImage bones, collision, shapes, cameraAreas, meshes, vertexBoneMap, animTextures;
    // The same values as in animTextures, kept decoded because the search for the animated slots
    // needs the frame sizes.
    std::array<ModelAnimTextureEntry, 4> animEntries {};
};

void PutF32(ByteImage& image, float value) {
    ByteImage_PutU32(image, std::bit_cast<uint32_t>(value));
}

// Overwrites bytes that must already exist, low byte first: 0x1234 at 8 puts 0x34 in byte 8 and
// 0x12 in byte 9. It does not grow the image, so the header has to be allocated beforehand.
void PutAt16(ByteImage& image, size_t at, uint16_t value) {
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutAt32(ByteImage& image, size_t at, uint32_t value) {
    PutAt16(image, at, static_cast<uint16_t>(value));
    PutAt16(image, at + 2, static_cast<uint16_t>(value >> 16));
}

// Reads the payload strictly forward through the file's own reader, so the position is shared with
// whoever else uses that reader. It keeps references to the file and the path, and both must
// outlive it.
class PayloadReader {
  public:
    PayloadReader(const Corran::File& file, const std::string& path)
        : mFile(file), mReader(*std::get<1>(file.Reader)), mPath(path) {}

    bool Flag() { return mReader.ReadInt8() != 0; }
    uint8_t U8() { return static_cast<uint8_t>(mReader.ReadInt8()); }
    uint16_t U16() { return mReader.ReadUInt16(); }
    uint32_t U32() { return mReader.ReadUInt32(); }

    // Goes value by value, so the reader decodes the payload's byte order and the image gets its
    // own. A block copy would carry the payload's order over.
    void Halves(ByteImage& image, size_t count) {
        for (size_t i = 0; i < count; i++) {
            ByteImage_PutU16(image, U16());
        }
    }
    void Bytes(ByteImage& image, size_t count) {
        for (size_t i = 0; i < count; i++) {
            ByteImage_PutU8(image, U8());
        }
    }
    // Refuses a count of items that the rest of the payload cannot hold, before
    // anything is allocated for them.
    void Expect(uint64_t count, uint64_t itemSize, const char* what) {
        ResourceFactory_ExpectItems(mFile, count, itemSize, fmt::format("[QZModel] '{}'", mPath), what);
    }
    Corran::BinaryReader& Raw() { return mReader; }

  private:
    const Corran::File& mFile;
    Corran::BinaryReader& mReader;
    const std::string& mPath;
};

// The order of these statements is the payload's layout, 18 bytes in all: three halves, three
// flags, the texture count, seven flags. Moving one statement changes the meaning of all that
// follow.
Summary ReadSummary(PayloadReader& in) {
    Summary s {};
    s.geoType = in.U16();
    s.tri = in.U16();
    s.vert = in.U16();
    s.geo = in.Flag();
    s.vtx = in.Flag();
    s.dl = in.Flag();
    s.textureCount = in.U16();
    s.anim = in.Flag();
    s.col = in.Flag();
    s.shapes = in.Flag();
    s.cameraAreas = in.Flag();
    s.meshes = in.Flag();
    s.vertexBoneMap = in.Flag();
    s.animTex = in.Flag();
    return s;
}

// The location text is a local string, so the pointer handed to the event system is good for the
// duration of the call.
void Raise(EventID event, void* args, int32_t line) {
    const std::string location = fmt::format("{}:{}", kSource, line);
    EventSystemCallEvent(event, args, kSource, line, location.c_str());
}

void RaiseDisplayListLoad(const std::string& path, ModelPayload& model) {
    // Holds width and height in turn, so it has twice as many entries as there are textures. It is
    // a copy that ends with this function, whereas the words are passed as a pointer to the
    // model's own storage. The check and the conversion run later and see the words as they stand
    // after the event.
    std::vector<uint8_t> sizes;
    for (const ModelTextureEntry& texture : model.textures) {
        sizes.push_back(texture.width);
        sizes.push_back(texture.height);
    }
    // The counts the record carries are those of the lists handed over, which the
    // reader bounded.
    const size_t textureCount = std::min<size_t>(model.textures.size(), INT16_MAX);
    ModelDisplayListLoadArgs args { false,
                                    path.c_str(),
                                    model.words.data(),
                                    static_cast<int32_t>(std::min<size_t>(model.words.size(), INT32_MAX)),
                                    sizes.data(),
                                    static_cast<int16_t>(textureCount) };
    Raise(PortEventIds::OnModelDisplayListLoad, &args, __LINE__);
}

void ReadCommands(PayloadReader& in, const std::string& path, ModelPayload& model) {
    const uint32_t count = in.U32();
    model.unkInfo = in.U32();
    // Read to move past it and to trace it; no section depends on it.
    const uint32_t subCount = in.U32();
    SPDLOG_TRACE("[QZModel] '{}' DL: count={} unkInfo=0x{:X} subCount={} (need {} more bytes for raw words)",
                 Corran::EscapeForLog(path), count, model.unkInfo, subCount, uint64_t { kCommandSize } * count);
    in.Expect(count, kCommandSize, "display-list commands");
    // Widened before doubling: a count of 0x80000000 would give 0 in 32 bits.
    model.words.resize(uint64_t { 2 } * count);
    for (uint32_t& word : model.words) {
        word = in.U32();
    }
}

// Runs for every model, with or without a display list; a texture count of 0 reads nothing. The
// data offsets are taken as they come and compared with the texture byte count later, in
// CheckContents, since that count follows these entries in the payload.
void ReadTextures(PayloadReader& in, const std::string& path, ModelPayload& model) {
    for (uint16_t i = 0; i < model.summary.textureCount; i++) {
        ModelTextureEntry texture {};
        texture.format = in.U16();
        texture.width = in.U8();
        texture.height = in.U8();
        texture.tlutColors = in.U16();
        texture.dataOffset = in.U32();
        SPDLOG_TRACE("[QZModel] '{}' tex[{}]: type=0x{:X} {}x{} tlutColors={} romOff=0x{:X}",
                     Corran::EscapeForLog(path), i, texture.format, texture.width, texture.height, texture.tlutColors,
                     texture.dataOffset);
        model.textures.push_back(texture);
    }
}

// Writes an 8-byte head (a float, the count and a zero half) and 16 bytes per bone, so two bones
// make 40 bytes. The zero half keeps the floats of the bones on a 4-byte boundary.
void ReadBones(PayloadReader& in, ModelPayload& model) {
    PutF32(model.bones, in.Raw().ReadFloat());
    const uint16_t count = in.U16();
    ByteImage_PutU16(model.bones, count);
    ByteImage_PutU16(model.bones, 0);
    for (uint16_t i = 0; i < count; i++) {
        for (int axis = 0; axis < 3; axis++) {
            PutF32(model.bones, in.Raw().ReadFloat());
        }
        in.Halves(model.bones, 2);
    }
}

void ReadCollision(PayloadReader& in, const std::string& path, ModelPayload& model) {
    SPDLOG_TRACE("[QZModel] '{}' reading collision...", Corran::EscapeForLog(path));
    // minIndex, maxIndex, yStride, zStride, then geoCubeScale.
    ByteImage head;
    // Eight halves are copied as they are, the first 16 bytes of a 24-byte head.
    in.Halves(head, 8);
    const uint16_t cubeScale = in.U16();
    const uint16_t cubes = in.U16();
    const uint16_t triangles = in.U16();
    SPDLOG_TRACE("[QZModel] '{}' collision: cubes={} tris={}", Corran::EscapeForLog(path), cubes, triangles);
    ByteImage& out = model.collision;
    out = head;
    // The payload has the scale before the cube count and the image has them the other way round,
    // so they are read into locals first. A zero half then fills the head up to 24 bytes.
    ByteImage_PutU16(out, cubes);
    ByteImage_PutU16(out, cubeScale);
    ByteImage_PutU16(out, triangles);
    ByteImage_PutU16(out, 0);
    // Two halves per cube, then 12 bytes per triangle: 2 cubes and 3 triangles give 24 + 8 + 36 =
    // 68 bytes.
    in.Halves(out, size_t { 2 } * cubes);
    for (uint16_t i = 0; i < triangles; i++) {
        in.Halves(out, 4);
        ByteImage_PutU32(out, in.U32());
    }
}

// The three record kinds differ in size: 24 bytes for large, 16 for medium and 12 for small. They
// have no tag, so the counts in the head and the fixed order are what tells them apart.
void ReadShapes(PayloadReader& in, ModelPayload& model) {
    const uint16_t large = in.U16();
    const uint16_t medium = in.U16();
    const uint16_t small = in.U16();
    ByteImage& out = model.shapes;
    ByteImage_PutU16(out, large);
    ByteImage_PutU16(out, medium);
    ByteImage_PutU16(out, small);
    // A fourth half is copied through and fills the head to 8 bytes.
    ByteImage_PutU16(out, in.U16());
    for (uint16_t i = 0; i < large; i++) {
        in.Halves(out, 9);
        in.Bytes(out, 6);
    }
    for (uint16_t i = 0; i < medium; i++) {
        in.Halves(out, 5);
        in.Bytes(out, 6);
    }
    for (uint16_t i = 0; i < small; i++) {
        in.Halves(out, 4);
        in.Bytes(out, 4);
    }
}

// The count is a single byte here, followed by a zero byte so that the halves of the first area
// start on an even offset. An area takes 14 bytes.
void ReadCameraAreas(PayloadReader& in, ModelPayload& model) {
    const uint8_t count = in.U8();
    ByteImage_PutU8(model.cameraAreas, count);
    ByteImage_PutU8(model.cameraAreas, 0);
    for (uint8_t i = 0; i < count; i++) {
        in.Halves(model.cameraAreas, 6);
        in.Bytes(model.cameraAreas, 2);
    }
}

// A mesh list cut short by the end of the payload is dropped with a warning.
void ReadMeshes(PayloadReader& in, const std::string& path, ModelPayload& model) {
    try {
        // Built apart from the model and moved in when complete, so an exception halfway leaves
        // model.meshes empty and the header field at 0. A count of 0 has the same result.
        ByteImage out;
        const uint16_t count = in.U16();
        if (count == 0) {
            return;
        }
        ByteImage_PutU16(out, count);
        for (uint16_t i = 0; i < count; i++) {
            ByteImage_PutU16(out, in.U16());
            const uint16_t values = in.U16();
            // Meshes vary in length, so the number of values is written before them: a mesh with 5
            // values takes 4 + 10 bytes.
            ByteImage_PutU16(out, values);
            in.Halves(out, values);
        }
        model.meshes = std::move(out);
    } catch (const std::exception& error) {
        SPDLOG_WARN("[QZModel] Truncated mesh list in {}, ignoring it: {}", Corran::EscapeForLog(path),
                    Corran::EscapeForLog(error.what()));
    }
}

void ReadVertexBoneMap(PayloadReader& in, ModelPayload& model) {
    const uint16_t count = in.U16();
    ByteImage& out = model.vertexBoneMap;
    ByteImage_PutU16(out, count);
    ByteImage_PutU16(out, 0);
    for (uint16_t i = 0; i < count; i++) {
        in.Halves(out, 3);
        ByteImage_PutU8(out, in.U8());
        // This count is one byte, unlike the one for meshes. An entry takes 8 bytes plus two per
        // value, so entries have to be walked in order and cannot be indexed.
        const uint8_t values = in.U8();
        ByteImage_PutU8(out, values);
        in.Halves(out, values);
    }
}

// All four entries are present whenever the flag is set, which makes this section 32 bytes long.
// An unused one can have a frame size of 0, which later gives its slot no texture.
void ReadAnimTextures(PayloadReader& in, ModelPayload& model) {
    for (ModelAnimTextureEntry& entry : model.animEntries) {
        entry.frameSize = in.U16();
        entry.frameCount = in.U16();
        entry.speed = in.Raw().ReadFloat();
        ByteImage_PutU16(model.animTextures, entry.frameSize);
        ByteImage_PutU16(model.animTextures, entry.frameCount);
        PutF32(model.animTextures, entry.speed);
    }
}

ModelPayload ReadPayload(const Corran::File& file, const std::string& path) {
    PayloadReader in(file, path);
    ModelPayload model;
    // The assignment yields model.summary itself, so s refers to the member and not to the
    // temporary that ReadSummary returned.
    const Summary& s = model.summary = ReadSummary(in);
    SPDLOG_TRACE("[QZModel] '{}' flags: geoType={} tri={} vert={} geo={} vtx={} dl={} tex={} anim={} col={} "
                 "shapes={} cameraAreas={} meshes={} vertexBoneMap={} animTex={}",
                 Corran::EscapeForLog(path), s.geoType, s.tri, s.vert, s.geo, s.vtx, s.dl, s.textureCount, s.anim,
                 s.col, s.shapes, s.cameraAreas, s.meshes, s.vertexBoneMap, s.animTex);
    // Without this flag the header stays all zero and the payload goes straight on to the next
    // part.
    if (s.vtx) {
        for (uint16_t& value : model.vertexHeader) {
            value = in.U16();
        }
    }
    if (s.dl) {
        ReadCommands(in, path, model);
    }
    ReadTextures(in, path, model);
    // Placed here because the event needs both the commands and the texture sizes. A model lacking
    // either raises no event.
    if (!model.words.empty() && s.textureCount > 0) {
        RaiseDisplayListLoad(path, model);
    }
    // Present in every payload, even with no textures. The check that follows must come before the
    // resize, so that a false count cannot cause a huge allocation.
    model.textureByteCount = in.U32();
    in.Expect(model.textureByteCount, 1, "texture bytes");
    if (model.textureByteCount > 0) {
        model.textureBytes.resize(model.textureByteCount);
        in.Raw().ReadBytes(reinterpret_cast<char*>(model.textureBytes.data()),
                           static_cast<int32_t>(model.textureByteCount));
    }
    // From here on the parts follow in a fixed order without tags or lengths, so these blocks must
    // not be reordered.
    if (s.anim) {
        ReadBones(in, model);
    }
    if (s.col) {
        ReadCollision(in, path, model);
    }
    if (s.shapes) {
        ReadShapes(in, model);
    }
    if (s.cameraAreas) {
        ReadCameraAreas(in, model);
    }
    if (s.meshes) {
        ReadMeshes(in, path, model);
    }
    if (s.vertexBoneMap) {
        ReadVertexBoneMap(in, model);
    }
    if (s.animTex) {
        ReadAnimTextures(in, model);
    }
    return model;
}

// Pads the image to the next section boundary and answers where that section starts.
uint32_t StartSection(ByteImage& image) {
    // Rounds up to a multiple of 8 with zero bytes: size 57 grows to 64, and 64 stays.
    image.resize((image.size() + kSectionAlignment - 1) / kSectionAlignment * kSectionAlignment, 0);
    return static_cast<uint32_t>(image.size());
}

void PutSection(ByteImage& image, size_t field, const ByteImage& section) {
    // No padding and no offset for an empty section, so its header field keeps the 0 that stands
    // for absent.
    if (section.empty()) {
        return;
    }
    // StartSection pads the image first, so the offset stored is where the insert below puts the
    // first byte.
    PutAt32(image, field, StartSection(image));
    image.insert(image.end(), section.begin(), section.end());
}

// The palettes of the model's textures that the loaded archives hold.
ModelPaletteMap FindPalettes(const std::string& path, const std::vector<ModelTextureEntry>& textures) {
    // Keyed by data offset because that is what a palette address in the display list holds. If
    // two textures share an offset, the later one's palette wins. With no archives the map is
    // empty and the list keeps the palettes inside the model.
    ModelPaletteMap palettes;
    const auto archives = ContextResources_Archives();
    for (size_t i = 0; i < textures.size(); i++) {
        const std::string palette = path + "_tex_" + std::to_string(i) + "_TLUT";
        if (textures[i].tlutColors > 0 && archives != nullptr && archives->HasFile(palette)) {
            palettes[textures[i].dataOffset] = { palette, textures[i].tlutColors };
        }
    }
    return palettes;
}

// A null manager gives null, which passes through the callers' pointer casts and ends in their
// "not found" branch.
std::shared_ptr<Corran::IResource> LoadPart(const std::string& path) {
    const auto resources = ContextResources_Manager();
    return resources != nullptr ? resources->LoadResourceProcess(path) : nullptr;
}

void PutTextures(ByteImage& image, const ModelPayload& model) {
    if (model.textures.empty()) {
        return;
    }
    // The field has 16 bits, so this section must be the first one in the image, where its offset
    // is 56. Behind larger sections the offset could be cut off.
    PutAt16(image, kTextureOffset, static_cast<uint16_t>(StartSection(image)));
    ByteImage_PutU32(image, model.textureByteCount);
    ByteImage_PutU16(image, static_cast<uint16_t>(model.textures.size()));
    ByteImage_PutU16(image, 0);
    for (const ModelTextureEntry& texture : model.textures) {
        ByteImage_PutU32(image, texture.dataOffset);
        ByteImage_PutU16(image, texture.format);
        ByteImage_PutU16(image, 0);
        ByteImage_PutU8(image, texture.width);
        ByteImage_PutU8(image, texture.height);
        // The fields so far take 10 bytes; six zero bytes make up the 16 of kTextureEntrySize.
        image.resize(image.size() + 6, 0);
    }
    image.insert(image.end(), model.textureBytes.begin(), model.textureBytes.end());
}

void PutGeoLayout(ByteImage& image, const std::string& path) {
    SPDLOG_TRACE("[QZModel] '{}' loading _GEO sub-resource...", Corran::EscapeForLog(path));
    const auto layout = std::dynamic_pointer_cast<Corran::Blob>(LoadPart(path + "_GEO"));
    // A missing resource and one without payload are treated alike: a warning, and the model is
    // built with a geo layout offset of 0.
    const size_t size = layout != nullptr ? ResourceFactory_BlobPayloadSize(*layout) : 0;
    if (size == 0) {
        SPDLOG_WARN("[QZModel] _GEO not found: {}", Corran::EscapeForLog(path));
        return;
    }
    // Takes the first size bytes rather than all of Data, so that anything stored behind the
    // payload stays out of the image.
    PutSection(image, kGeoLayoutOffset, ByteImage(layout->Data.begin(), layout->Data.begin() + size));
}

// The model's "_VTX" resource; null (with a warning) when missing.
std::shared_ptr<Yarro::Vertex> LoadVertices(const std::string& path) {
    auto vertices = std::dynamic_pointer_cast<Yarro::Vertex>(LoadPart(path + "_VTX"));
    if (vertices == nullptr) {
        SPDLOG_WARN("[QZModel] _VTX not found: {}", Corran::EscapeForLog(path));
    }
    return vertices;
}

uint16_t VertexCount(Yarro::Vertex& vertices) {
    return static_cast<uint16_t>(vertices.GetPointerSize() / sizeof(Vtx));
}

// Refuses, throwing, a model whose display list or textures address more than it holds.
void CheckContents(const std::string& path, const ModelPayload& model, Yarro::Vertex* vertices) {
    // Without a vertex resource the count is 0, and a display list that loads one or more vertices
    // from segment 1 is refused. The count comes from the resource and not from the payload's
    // header.
    const ModelContents contents { vertices != nullptr ? VertexCount(*vertices) : 0u, model.textureByteCount,
                                   static_cast<uint32_t>(model.textures.size()) };
    for (size_t i = 0; i < model.textures.size(); i++) {
        // With 4096 texture bytes an offset of 4096 passes and 4097 throws.
        if (model.textures[i].dataOffset > contents.textureBytes) {
            throw std::out_of_range(fmt::format("[QZModel] '{}' texture {} starts at {} past its {} texture bytes",
                                                path, i, model.textures[i].dataOffset, contents.textureBytes));
        }
    }
    if (const std::string fault = ModelImage_CheckDisplayList(model.words, contents); !fault.empty()) {
        throw std::out_of_range(fmt::format("[QZModel] '{}' display-list {}", path, fault));
    }
}

void PutVertices(ByteImage& image, const std::string& path, ModelPayload& model, Yarro::Vertex& vertices) {
    const uint64_t bytes = vertices.GetPointerSize();
    const uint16_t count = VertexCount(vertices);
    if (count != model.vertexHeader[kVertexCountIndex]) {
        SPDLOG_TRACE("[QZModel] {} VTX count mismatch: model v2k says {} but _VTX resource has {} vertices ({} bytes, "
                     "sizeof(Vtx)={}) — using resource-derived count.",
                     Corran::EscapeForLog(path), model.vertexHeader[kVertexCountIndex], count, bytes, sizeof(Vtx));
    }
    // The resource decides, because its vertices are the ones copied below; count and data must
    // agree. This has to happen before the header is written in the loop.
    model.vertexHeader[kVertexCountIndex] = count;
    PutAt32(image, kVertexOffset, StartSection(image));
    for (const uint16_t value : model.vertexHeader) {
        ByteImage_PutU16(image, value);
    }
    const auto* first = reinterpret_cast<const uint8_t*>(vertices.GetPointer());
    // A resource without vertices leaves the 24-byte header with a count of 0.
    if (count > 0) {
        image.insert(image.end(), first, first + size_t { count } * sizeof(Vtx));
    }
}

} // namespace

std::shared_ptr<Corran::IResource>
ResourceFactoryBinaryModelV0::ReadResource(std::shared_ptr<Corran::File> file,
                                           std::shared_ptr<Corran::ResourceInitData> initData) {
    if (!FileHasValidFormatAndReader(file, initData)) {
        return nullptr;
    }
    // A copy, because initData is moved away when the blob is made and the path is still needed
    // after that.
    const std::string path = initData->Path;
    ModelPayload model = ReadPayload(*file, path);
    const Summary& s = model.summary;
    // The vertices the display list draws must be there.
    const auto vertices = s.vtx ? LoadVertices(path) : nullptr;
    if (s.vtx && vertices == nullptr) {
        return nullptr;
    }
    // Runs before any of the image is built, since the display-list conversion relies on addresses
    // that were already checked. A fault leaves this function as an exception, not as a null
    // result.
    CheckContents(path, model, vertices.get());

    // Zero-filled, so every section that is not written reads as absent.
    ByteImage image(kHeaderSize, 0);
    PutAt16(image, kGeoType, s.geoType);
    PutTextures(image, model);
    if (s.geo) {
        PutGeoLayout(image, path);
    }
    PutSection(image, kBoneOffset, model.bones);
    PutSection(image, kCollisionOffset, model.collision);
    PutSection(image, kShapeOffset, model.shapes);
    PutSection(image, kCameraAreaOffset, model.cameraAreas);
    PutSection(image, kMeshOffset, model.meshes);
    PutSection(image, kVertexBoneMapOffset, model.vertexBoneMap);
    PutSection(image, kAnimTextureOffset, model.animTextures);

    // Slots refer to textures by index, so animation entries without textures are copied into the
    // image but give no slots.
    const bool animated = s.animTex && !model.textures.empty();
    ModelAnimTextureSlots slots {};
    if (animated) {
        slots = ModelImage_FindAnimTextureSlots(model.words, model.textures, model.animEntries);
    }
    // Comes after the texture entries are complete, because the palette lookup and the slots both
    // depend on them.
    if (!model.words.empty()) {
        PutAt32(image, kDisplayListOffset, StartSection(image));
        ModelImage_PutDisplayList(image, path, model.words, model.unkInfo, FindPalettes(path, model.textures), slots);
    }
    if (vertices != nullptr) {
        PutVertices(image, path, model, *vertices);
    }

    // Reads back the offset PutTextures stored, low byte first. Adding the 8-byte head and the
    // entries gives the first texture byte: with 3 textures 56 + 8 + 48 = 112. The value is used
    // only when the model has textures.
    const uint16_t textureSection = static_cast<uint16_t>(image[kTextureOffset] | image[kTextureOffset + 1] << 8);
    const size_t textureData = textureSection + 8 + kTextureEntrySize * model.textures.size();
    auto blob = ResourceFactory_MakeBlob(std::move(initData), image);
    if (animated) {
        // Needs the address inside the blob, not the one in the local image, so it must follow the
        // making of the blob.
        ModelInfo_Record(reinterpret_cast<uint64_t>(blob->Data.data() + textureData), path, slots);
    }
    // Raised last, with the blob's own bytes, so listeners get the finished image after its
    // animated textures have been recorded.
    ModelBinBuiltArgs args { false, path.c_str(), blob->Data.data() };
    Raise(PortEventIds::OnModelBinBuilt, &args, __LINE__);
    return blob;
}

} // namespace Factories
