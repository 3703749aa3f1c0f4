#pragma once
// "TEXTURE" assets: one raw console texture or palette (TLUT) read from the ROM, or
// from an edited PNG, into a TextureData, written to the archive as an "OTEX" entry,
// as C source and declarations, or as a PNG for modders. A colour-indexed node that
// names its palette's address and colour count declares the palette as an asset.
#include "factories/BaseFactory.h"
#include "factories/TextureTables.h"

namespace QZ64 {

class TextureData : public IParsedData {
  public:
    TextureData(TextureFormatInfo format, uint32_t width, uint32_t height, std::vector<uint8_t> buffer)
        : format(format), width(width), height(height), buffer(std::move(buffer)) {}

    TextureFormatInfo format;
    // Pixels per row; for a palette its colour count.
    uint32_t width;
    // Rows; 1 for a palette.
    uint32_t height;
    // The texels as the console stores them; IA1 read from the ROM holds one byte per pixel.
    std::vector<uint8_t> buffer;
};

// What a texture node says, read and checked the same way by every texture factory.
struct TextureNode {
    uint32_t offset;
    std::string formatName; // upper case
    TextureFormatInfo format;
    uint32_t width;
    uint32_t height;
};

// The format table entry of a node's format name, any letter case. An empty name logs
// the missing-format error; a name not in the table gives nothing without a message.
std::optional<TextureFormatInfo> FindTextureFormat(const std::string& name, uint32_t offset);

// Reads "offset", "format", "symbol" and the dimensions ("colors" and 1 for TLUT),
// and declares the palette of a CI4 or CI8 node with "tlut" and "colors". Missing
// required keys throw; an unusable format gives nothing.
std::optional<TextureNode> ReadTextureNode(YAML::Node& node);

// The info-level lines naming the texture, its size in pixels (colours for a palette)
// and bytes and its offset.
void LogTexture(const std::string& formatName, bool isPalette, uint32_t width, uint32_t height, uint32_t byteSize,
                uint32_t offset);

// The palette a CI texture node names by "tlut_symbol", with "OFFSET" in it standing for
// the node's "tlut" in upper-case hexadecimal: the name the palette is declared under.
std::string PaletteSymbol(YAML::Node& node);

// The ROM buffer of a texture: IA1 expanded from its 1-bit mask to one byte for each of
// 8 x 16 pixels, every other format as fetched.
std::vector<uint8_t> TextureBufferFromRom(const TextureFormatInfo& format, const uint8_t* data, size_t size);

class TextureFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// The "OTEX" entry of a TextureData; a TLUT is written as RGBA16.
class TextureBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
