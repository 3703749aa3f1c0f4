/*
 * Decodes a texture from its own compressed block, or imports it from an edited picture, and
 * exports it either as plain texels or compressed again. Both parse paths end in a
 * CompressedTextureData, which is a TextureData that also remembers the method. That lets the
 * ordinary texture exporter write the archive entry, while the code and header exporters pass the
 * same object to RecompressTexture to get back the block and its size.
 */
#include "factories/CompressedTextureFactory.h"

#include "Companion.h"
#include "codecs/Mio0.h"
#include "codecs/TextureBytes.h"
#include "codecs/Yay.h"
#include "factories/TextureModding.h"
#include "factories/TextureSourceExporters.h"
#include "utils/ExtractorLog.h"
#include "utils/OutputFiles.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// Looks up the node's "compression" by name; an unknown name is logged and gives nullopt, on which
// both parse methods stop. The offset serves the message alone.
std::optional<CompressionType> FindCompression(YAML::Node& node, uint32_t offset) {
    const auto found = CompressionTypeNames.find(GetRequiredYamlValue<std::string>(node, "compression"));
    if (found == CompressionTypeNames.end()) {
        KINDREL_LOG_ERROR("Compresed Texture entry at {:X} in yaml missing compression type\n"
                          "                      Please add one of the following compression types\n"
                          "                      MIO0, YAY0, YAY1, YAZ0 (Unsupported)",
                          offset);
        return std::nullopt;
    }
    return found->second;
}

// Names a method for the mismatch message in parse; a value without a case of its own reads
// "None".
const char* CompressionName(CompressionType type) {
    switch (type) {
        case CompressionType::MIO0:
            return "MIO0";
        case CompressionType::YAY0:
            return "YAY0";
        case CompressionType::YAY1:
            return "YAY1";
        case CompressionType::YAZ0:
            return "YAZ0";
        default:
            return "None";
    }
}

} // namespace

std::optional<std::shared_ptr<IParsedData>> CompressedTextureFactory::parse(std::vector<uint8_t>& buffer,
                                                                            YAML::Node& node) {
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    // The results of these two calls are dropped: they are made for their check that the node has
    // the values, before any decoding starts.
    GetRequiredYamlValue<std::string>(node, "format");
    GetRequiredYamlValue<std::string>(node, "symbol");
    const auto compression = FindCompression(node, offset);
    if (!compression) {
        return std::nullopt;
    }
    // The translated offset is the position in buffer, used for both the type check and the
    // decoding; the messages keep the offset as the node gives it.
    const uint32_t romOffset = Decompressor::TranslateAddr(offset, false);
    const CompressionType found = Decompressor::GetCompressionType(buffer, romOffset);
    // The node's method must agree with the one detected in the data, because the block is decoded
    // by the node's method next.
    if (found != *compression) {
        KINDREL_LOG_ERROR("Compressed Texture entry at {:X} in yaml uses mismatching compression type\n"
                          "                      Passed In {}, expected {}",
                          offset, CompressionName(*compression), CompressionName(found));
        return std::nullopt;
    }
    const auto decoded = Decompressor::Decode(buffer, romOffset, *compression, 0, false);
    const auto texture = ReadTextureNode(node);
    if (!texture) {
        return std::nullopt;
    }
    // This size goes to the log alone. The texels take their length from the decoded block, so a
    // "size" in the node does not cut them.
    const uint32_t byteSize =
        node["size"].IsDefined()
            ? GetRequiredYamlValue<uint32_t>(node, "size")
            : static_cast<uint32_t>(GetTextureByteSize(texture->format.format, texture->width, texture->height));
    std::vector<uint8_t> pixels = TextureBufferFromRom(texture->format, decoded->data, decoded->size);
    LogTexture(texture->formatName, texture->formatName == "TLUT", texture->width, texture->height, byteSize, offset);
    if (pixels.empty()) {
        return std::nullopt;
    }
    // The method travels with the texels so that the C export can compress them again.
    return std::make_shared<CompressedTextureData>(
        TextureData(texture->format, texture->width, texture->height, std::move(pixels)), *compression);
}

// The picture supplies the texels, while the compression method still comes from the node, so an
// edited texture is compressed the way its node says.
std::optional<std::shared_ptr<IParsedData>> CompressedTextureFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                                    YAML::Node& node) {
    GetRequiredYamlValue<std::string>(node, "format");
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const auto compression = FindCompression(node, offset);
    if (!compression) {
        return std::nullopt;
    }
    auto imported = ImportTexturePicture(buffer, node, false);
    if (!imported) {
        return std::nullopt;
    }
    return std::make_shared<CompressedTextureData>(std::move(*imported), *compression);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> CompressedTextureFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<CompressedTextureHeaderExporter>() },
        { ExportType::Binary, std::make_shared<TextureBinaryExporter>() },
        { ExportType::Code, std::make_shared<CompressedTextureCodeExporter>() },
        { ExportType::Modding, std::make_shared<CompressedTextureModdingExporter>() },
    };
}

// Picks the encoder from the method stored at parse time. The result's length is known only after
// encoding, which is why the exporters below call this whenever they need the block's size.
std::vector<uint8_t> RecompressTexture(const CompressedTextureData& texture) {
    const uint8_t* data = texture.buffer.data();
    const auto length = static_cast<uint32_t>(texture.buffer.size());
    switch (texture.compression) {
        case CompressionType::MIO0:
            return Mio0Encode(data, length);
        case CompressionType::YAY0:
            return Yay0Encode(data, length);
        case CompressionType::YAY1:
            return Yay1Encode(data, length);
        default:
            throw std::runtime_error("Unsupported Compressed Texture Type");
    }
}

ExportResult CompressedTextureCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                                   std::string& entryName, YAML::Node& node, std::string* replacement) {
    const auto texture = std::static_pointer_cast<CompressedTextureData>(data);
    TextureSource source = BeginTextureSource(*texture, node, entryName, replacement, "u8");
    // Two files are written: the decoded texels in elements of the texture's width, and the
    // compressed block as single bytes. The C source includes the second, so includeFile has to be
    // redirected before WriteTextureSource runs.
    WriteOutputFile(source.dataFile + ".inc.c", TextureDataText(texture->buffer, source.elementWidth));
    const std::vector<uint8_t> compressed = RecompressTexture(*texture);
    WriteOutputFile(source.dataFile + ".incbin.c", TextureDataText(compressed, 1));
    source.includeFile = source.includeBase + ".incbin.c";
    WriteTextureSource(write, source);
    // The end offset counts the compressed block, not the texels: at 0x1000, a 0x800-byte texture
    // that encodes to 0x300 bytes ends at 0x1300.
    return static_cast<size_t>(source.offset) + compressed.size();
}

ExportResult CompressedTextureHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                                     std::string& entryName, YAML::Node& node,
                                                     std::string* replacement) {
    const auto texture = std::static_pointer_cast<CompressedTextureData>(data);
    // One vector serves every call and every instance of this exporter, so whatever
    // WriteTextureDeclaration leaves in it is still there for the next texture.
    static std::vector<std::string> pending;
    // The size is passed as a function so that the texture is compressed only if the size is asked
    // for. The lambda refers to the local pointer and must not be kept past this call.
    WriteTextureDeclaration(write, DescribeTexture(*texture, node, entryName, replacement, "u8"), pending,
                            [&texture] { return RecompressTexture(*texture).size(); });
    return std::nullopt;
}

ExportResult CompressedTextureModdingExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                                      std::string& entryName, YAML::Node& node,
                                                      std::string* replacement) {
    WriteTexturePicture(write, *std::static_pointer_cast<TextureData>(data), node,
                        replacement != nullptr ? *replacement : entryName, false);
    return std::nullopt;
}

} // namespace QZ64
