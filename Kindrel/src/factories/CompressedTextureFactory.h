#pragma once
// "COMPRESSED_TEXTURE" assets: a texture stored as a compressed block of its own
// (MIO0, Yay0, Yay1 or Yaz0). The archive gets the decoded texels as an ordinary
// texture entry; the C source reproduces the compressed block.
#include "factories/TextureFactory.h"

namespace QZ64 {

class CompressedTextureData : public TextureData {
  public:
    CompressedTextureData(TextureData texture, CompressionType compression)
        : TextureData(std::move(texture)), compression(compression) {}

    CompressionType compression;
};

class CompressedTextureFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// The decoded texels compressed again by the texture's method; Yaz0 and any other
// method throw "Unsupported Compressed Texture Type".
std::vector<uint8_t> RecompressTexture(const CompressedTextureData& texture);

class CompressedTextureCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class CompressedTextureHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class CompressedTextureModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
