/*
 * Reads a texture node, fetches its texels and wraps them as TextureData for the exporters.
 * ReadTextureNode does the checking and may also register a palette asset as a side effect; parse
 * then settles the byte size, decodes the region and converts the one format that is not kept as
 * fetched. Edited pictures take a separate path through ImportTexturePicture but end in the same
 * type. Palettes travel as textures one row high, with the colour count as width.
 */
#include "factories/TextureFactory.h"

#include "Companion.h"
#include "archive/TextureEntry.h"
#include "codecs/TextureBytes.h"
#include "factories/TextureModding.h"
#include "factories/TextureSourceExporters.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/TextCase.h"
#include "utils/TextReplace.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// These ids are compared with the format field of the format table's entries, so they must stay
// equal to the ids used there.
constexpr uint32_t kTlutId = 11;
constexpr uint32_t kRgba16Id = 2;
constexpr uint32_t kIa1Id = 10;
// An IA1 texture of the ROM is one 8 x 16 mask of 16 bytes.
constexpr size_t kIa1MaskBytes = 16;

bool Has(const YAML::Node& node, const char* key) {
    return node[key].IsDefined();
}

void DeclarePalette(YAML::Node& node, const std::string& symbol) {
    const uint32_t tlut = GetRequiredYamlValue<uint32_t>(node, "tlut");
    std::string name = node["tlut_symbol"].IsDefined() ? PaletteSymbol(node) : symbol + "_tlut";
    // Also covers the fallback name: symbol "gTexOFFSET" with a tlut of 0x1A0 becomes
    // "gTex1A0_tlut". A name from PaletteSymbol has already been through this replacement.
    ReplaceAll(name, "OFFSET", fmt::format("{:X}", tlut));
    YAML::Node palette;
    palette["symbol"] = name;
    palette["type"] = "TEXTURE";
    palette["format"] = "TLUT";
    palette["offset"] = tlut;
    palette["colors"] = node["colors"];
    if (const auto ctype = GetOptionalYamlValue<std::string>(node, "tlut_ctype")) {
        palette["ctype"] = *ctype;
    }
    if (Companion::Instance != nullptr) {
        Companion::Instance->AddAsset(palette);
    }
}

} // namespace

std::string PaletteSymbol(YAML::Node& node) {
    std::string name = GetRequiredYamlValue<std::string>(node, "tlut_symbol");
    // Without a "tlut" there is no address to insert, and "OFFSET" stays in the name as written.
    if (node["tlut"].IsDefined()) {
        ReplaceAll(name, "OFFSET", fmt::format("{:X}", GetRequiredYamlValue<uint32_t>(node, "tlut")));
    }
    return name;
}

std::optional<TextureFormatInfo> FindTextureFormat(const std::string& name, uint32_t offset) {
    if (name.empty()) {
        KINDREL_LOG_ERROR("Texture entry at {:X} in yaml missing format node\n"
                          "                      Please add one of the following formats\n"
                          "                      rgba16, rgba32, ia16, ia8, ia4, i8, i4, ci8, ci4, 1bpp, tlut",
                          offset);
        return std::nullopt;
    }
    const auto found = TextureFormatNames.find(ToUpperAscii(name));
    if (found == TextureFormatNames.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<TextureNode> ReadTextureNode(YAML::Node& node) {
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const std::string format = ToUpperAscii(GetRequiredYamlValue<std::string>(node, "format"));
    // Required for every texture, although its value is used here just for the fallback palette
    // name.
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const auto info = FindTextureFormat(format, offset);
    if (!info) {
        return std::nullopt;
    }
    // Starts with height 1, which a palette keeps; its width becomes the colour count. Other
    // formats overwrite both.
    TextureNode texture { offset, format, *info, 0, 1 };
    if (info->format == kTlutId) {
        texture.width = GetRequiredYamlValue<uint32_t>(node, "colors");
    } else {
        texture.width = GetRequiredYamlValue<uint32_t>(node, "width");
        texture.height = GetRequiredYamlValue<uint32_t>(node, "height");
    }
    // Both keys are needed, since the palette's node is built from its address and its colour
    // count. That node's format is TLUT, which fails this test, so reading it declares no further
    // palette.
    if ((format == "CI4" || format == "CI8") && Has(node, "tlut") && Has(node, "colors")) {
        DeclarePalette(node, symbol);
    }
    return texture;
}

void LogTexture(const std::string& formatName, bool isPalette, uint32_t width, uint32_t height, uint32_t byteSize,
                uint32_t offset) {
    KINDREL_LOG_INFO("Texture: {}", formatName);
    if (isPalette) {
        KINDREL_LOG_INFO("Colors: {}", width);
    } else {
        KINDREL_LOG_INFO("Width: {}", width);
        KINDREL_LOG_INFO("Height: {}", height);
    }
    KINDREL_LOG_INFO("Size: {}", byteSize);
    KINDREL_LOG_INFO("Offset: 0x{:X}", offset);
}

std::vector<uint8_t> TextureBufferFromRom(const TextureFormatInfo& format, const uint8_t* data, size_t size) {
    if (format.format != kIa1Id) {
        return std::vector<uint8_t>(data, data + size);
    }
    // Guards the expansion below, which takes 16 bytes as 8 halfwords: 128 bits, one for each of
    // the 8 x 16 pixels. Longer data is accepted and the rest ignored. The empty result on failure
    // makes parse reject the asset.
    if (size < kIa1MaskBytes) {
        KINDREL_LOG_ERROR("IA1 texture needs {} bytes of mask, the data holds {}", kIa1MaskBytes, size);
        return {};
    }
    return ExpandOneBitMask(reinterpret_cast<const uint16_t*>(data), kIa1MaskBytes / 2, 8, 16);
}

std::optional<std::shared_ptr<IParsedData>> TextureFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const auto texture = ReadTextureNode(node);
    if (!texture) {
        return std::nullopt;
    }
    // A "size" in the node overrides the size computed from format and dimensions. This is the
    // length asked of the decoder, and also the one logged, so for IA1 it is not the length of the
    // expanded buffer.
    const uint32_t byteSize =
        Has(node, "size")
            ? GetRequiredYamlValue<uint32_t>(node, "size")
            : static_cast<uint32_t>(GetTextureByteSize(texture->format.format, texture->width, texture->height));
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer, byteSize);
    std::vector<uint8_t> pixels = TextureBufferFromRom(texture->format, chunk.data, chunk.size);
    LogTexture(texture->formatName, texture->format.format == kTlutId, texture->width, texture->height, byteSize,
               texture->offset);
    // Catches a short IA1 mask as well as a region that yielded no bytes.
    if (pixels.empty()) {
        return std::nullopt;
    }
    return std::make_shared<TextureData>(texture->format, texture->width, texture->height, std::move(pixels));
}

std::optional<std::shared_ptr<IParsedData>> TextureFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                          YAML::Node& node) {
    auto imported = ImportTexturePicture(buffer, node, true);
    if (!imported) {
        return std::nullopt;
    }
    return std::make_shared<TextureData>(std::move(*imported));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> TextureFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<TextureHeaderExporter>() },
        { ExportType::Binary, std::make_shared<TextureBinaryExporter>() },
        { ExportType::Code, std::make_shared<TextureCodeExporter>() },
        { ExportType::Modding, std::make_shared<TextureModdingExporter>() },
    };
}

ExportResult TextureBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                           YAML::Node&, std::string*) {
    const auto texture = std::static_pointer_cast<TextureData>(data);
    // The entry has no palette type of its own: a 16-colour TLUT is stored as a 16 x 1 RGBA16
    // texture. Other formats keep their id.
    const uint32_t id = texture->format.format == kTlutId ? kRgba16Id : texture->format.format;
    const std::vector<char> entry =
        WriteTextureEntry(id, texture->width, texture->height, texture->buffer.data(), texture->buffer.size());
    write.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    return std::nullopt;
}

} // namespace QZ64
