/*
 * Packs a ModelData into one binary resource: a header, a summary of counts and flags, then the
 * sections in a fixed order. Optional sections are written when their flag in the summary is set,
 * so summary and sections must change together, along with whatever reads the resource. The
 * texture list and texture bytes come without a flag. Display list commands get texture addresses
 * swapped for texture numbers on the way. Everything gathers in one writer and goes to the stream
 * at the end.
 */
#include "archive/ResourceHeader.h"
#include "factories/qz64/ModelData.h"
#include "factories/qz64/ModelFactory.h"
#include "utils/YamlValues.h"

#include <unordered_map>

namespace QZ64 {

namespace {

// The model whose texture addresses stay as they are.
constexpr uint32_t kModelKeepingTextureAddresses = 1127;
constexpr uint32_t kTextureSegment = 2;
constexpr uint32_t kSetTextureImage = 0xFD;
// A texture address rewritten to the model's texture of the number in its low bits.
constexpr uint32_t kTextureNumber = 0xFF000000;

// An entry's halves come first, then its bytes. No count is written, so the caller has to write it
// ahead.
template <size_t H, size_t B> void WriteEntries(QLN::BinaryWriter& writer, const std::vector<PackedEntry<H, B>>& entries) {
    for (const auto& entry : entries) {
        for (const uint16_t half : entry.halves) {
            writer.Write(half);
        }
        for (const uint8_t byte : entry.bytes) {
            writer.Write(byte);
        }
    }
}

void WriteHalves(QLN::BinaryWriter& writer, const std::vector<uint16_t>& values) {
    for (const uint16_t value : values) {
        writer.Write(value);
    }
}

void WriteSummary(QLN::BinaryWriter& writer, const ModelData& model) {
    writer.Write(model.geoType);
    writer.Write(model.triCount);
    writer.Write(model.vertCount);
    writer.Write(static_cast<uint8_t>(model.hasGeoLayout));
    writer.Write(static_cast<uint8_t>(model.hasVertices));
    writer.Write(static_cast<uint8_t>(model.hasDisplayList));
    // This is the count for the texture list, which is written later without one of its own.
    writer.Write(static_cast<uint16_t>(model.textures.size()));
    writer.Write(static_cast<uint8_t>(model.hasBones));
    writer.Write(static_cast<uint8_t>(model.hasCollision));
    writer.Write(static_cast<uint8_t>(model.hasShapes));
    writer.Write(static_cast<uint8_t>(model.hasCameraAreas));
    // For meshes, as for animTextures below, a non-empty list takes the place of a flag in the
    // model.
    writer.Write(static_cast<uint8_t>(!model.meshes.empty()));
    writer.Write(static_cast<uint8_t>(model.hasVertexBoneMap));
    writer.Write(static_cast<uint8_t>(!model.animTextures.empty()));
}

void WriteCommands(QLN::BinaryWriter& writer, const ModelData& model, uint32_t assetId) {
    // Texel addresses (behind each palette) to texture numbers; a later entry wins.
    std::unordered_map<uint32_t, uint32_t> textureAt;
    for (size_t i = 0; i < model.textures.size(); i++) {
        const ModelTexture& texture = model.textures[i];
        // A palette colour takes two bytes: an offset of 0x100 with 16 colours gives the key
        // 0x120.
        textureAt[texture.dataOffset + 2 * texture.tlutColors] = static_cast<uint32_t>(i);
    }
    writer.Write(model.commandCount);
    writer.Write(model.displayListInfo);
    writer.Write(model.splitCount);
    // Words go in pairs, two to a command. Testing i + 1 keeps the second read in bounds and copes
    // with an empty list, where size() - 1 would wrap.
    for (size_t i = 0; i + 1 < model.commandWords.size(); i += 2) {
        const uint32_t w0 = model.commandWords[i];
        uint32_t w1 = model.commandWords[i + 1];
        // The top byte of w0 is the command and that of w1 the segment. Both must match, since in
        // other commands w1 may hold something that merely looks like such an address.
        if (assetId != kModelKeepingTextureAddresses && (w0 >> 24) == kSetTextureImage &&
            (w1 >> 24) == kTextureSegment) {
            // With texture 3 at 0x120, 0x02000120 becomes 0xFF000003. An address where no
            // texture's texels start stays as it is.
            if (const auto found = textureAt.find(w1 & 0xFFFFFF); found != textureAt.end()) {
                w1 = kTextureNumber | found->second;
            }
        }
        writer.Write(w0);
        writer.Write(w1);
    }
}

void WriteCollision(QLN::BinaryWriter& writer, const ModelCollision& collision) {
    for (const int16_t value : collision.minIndex) {
        writer.Write(value);
    }
    for (const int16_t value : collision.maxIndex) {
        writer.Write(value);
    }
    writer.Write(collision.yStride);
    writer.Write(collision.zStride);
    writer.Write(collision.geoCubeScale);
    // Both counts precede both lists; cubes and then triangles follow without counts of their own.
    writer.Write(static_cast<uint16_t>(collision.geoCubes.size()));
    writer.Write(static_cast<uint16_t>(collision.triangles.size()));
    for (const QZGeoCube& cube : collision.geoCubes) {
        writer.Write(cube.first);
        writer.Write(cube.second);
    }
    for (const QZCollisionTri& triangle : collision.triangles) {
        WriteHalves(writer, { triangle.group.begin(), triangle.group.end() });
        writer.Write(triangle.value);
        writer.Write(triangle.flags);
    }
}

} // namespace

ExportResult ModelBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                         YAML::Node& node, std::string*) {
    // The cast is unchecked, so data must hold a ModelData. The reference outlives the cast's
    // temporary pointer because data keeps the model alive.
    const ModelData& model = *std::static_pointer_cast<ModelData>(data);
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Model, 0);
    WriteSummary(writer, model);

    if (model.hasVertices) {
        WriteHalves(writer, { model.vertexHeader.begin(), model.vertexHeader.end() });
    }
    if (model.hasDisplayList) {
        // Without an asset_id in the node the id is 0, which isn't the excepted model, so
        // addresses are rewritten.
        WriteCommands(writer, model, GetYamlValueOr(node, "asset_id", 0u));
    }
    // The order here gives meaning to the numbers that WriteCommands put into the commands, so it
    // must stay that of model.textures.
    for (const ModelTexture& texture : model.textures) {
        writer.Write(texture.format);
        writer.Write(texture.width);
        writer.Write(texture.height);
        writer.Write(texture.tlutColors);
        writer.Write(texture.dataOffset);
    }
    // The size is written even when it is 0, since no flag covers the bytes.
    writer.Write(static_cast<uint32_t>(model.textureBytes.size()));
    writer.Write(reinterpret_cast<const char*>(model.textureBytes.data()), model.textureBytes.size());

    if (model.hasBones) {
        writer.Write(model.scalingFactor);
        writer.Write(static_cast<uint16_t>(model.bones.size()));
        for (const QZBone& bone : model.bones) {
            writer.Write(bone.x);
            writer.Write(bone.y);
            writer.Write(bone.z);
            writer.Write(bone.first);
            writer.Write(bone.second);
        }
    }
    if (model.hasCollision) {
        WriteCollision(writer, model.collision);
    }
    if (model.hasShapes) {
        writer.Write(static_cast<uint16_t>(model.shapesLarge.size()));
        writer.Write(static_cast<uint16_t>(model.shapesMedium.size()));
        writer.Write(static_cast<uint16_t>(model.shapesSmall.size()));
        writer.Write(model.shapeInfo);
        WriteEntries(writer, model.shapesLarge);
        WriteEntries(writer, model.shapesMedium);
        WriteEntries(writer, model.shapesSmall);
    }
    if (model.hasCameraAreas) {
        // The flag, not the size, opens this section, so a count of 0 can occur.
        writer.Write(static_cast<uint8_t>(model.cameraAreas.size()));
        WriteEntries(writer, model.cameraAreas);
    }
    if (!model.meshes.empty()) {
        writer.Write(static_cast<uint16_t>(model.meshes.size()));
        for (const QZEffect& mesh : model.meshes) {
            writer.Write(mesh.meshId);
            writer.Write(static_cast<uint16_t>(mesh.values.size()));
            WriteHalves(writer, mesh.values);
        }
    }
    if (model.hasVertexBoneMap) {
        writer.Write(static_cast<uint16_t>(model.vertexBoneMap.size()));
        for (const ModelVertexBoneEntry& entry : model.vertexBoneMap) {
            writer.Write(entry.first);
            writer.Write(entry.second);
            writer.Write(entry.third);
            writer.Write(entry.fourth);
            // This count takes one byte, where a mesh's takes two.
            writer.Write(static_cast<uint8_t>(entry.values.size()));
            WriteHalves(writer, entry.values);
        }
    }
    // An empty list writes nothing, in step with the zero flag in the summary.
    for (const QZAnimTexture& entry : model.animTextures) {
        writer.Write(entry.frameSize);
        writer.Write(entry.frameCount);
        writer.Write(entry.speed);
    }
    writer.Finish(write);
    return std::nullopt;
}

} // namespace QZ64
