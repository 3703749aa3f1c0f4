#pragma once
// C source and declarations of textures. The source lists the texels as hexadecimal
// numbers of one element each (4 bytes for RGBA32, 2 for RGBA16, IA16 and TLUT, 1
// otherwise), in a data file it includes or inline; textures that a table range groups
// become rows of one two-dimensional array. The compressed-texture exporters share
// these pieces.
#include "factories/BaseFactory.h"
#include "factories/TextureTables.h"

#include <functional>

namespace QZ64 {

uint32_t TextureElementWidth(const TextureFormatInfo& format);

// 16 bytes a line: "0x" and the element's bytes in lower-case hex, then ", "; a line
// break at the end. A last element cut short by the buffer's end keeps its bytes only.
std::string TextureDataText(const std::vector<uint8_t>& buffer, uint32_t elementWidth);

// The driver's output directory relative to its source directory, '/' separators.
std::string RelativeOutputPath();

// One texture's C definition, or its row of a table range's array.
struct TextureSource {
    uint32_t offset;
    std::string ctype;
    std::string symbol;
    uint32_t elementCount;
    uint32_t elementWidth;
    size_t byteCount;
    // The data text between the braces, or else an include of includeFile.
    std::optional<std::string> inlineText;
    std::string includeFile;
    // Where the data files go, without their endings: below the output directory, and
    // as the source includes them.
    std::string dataFile;
    std::string includeBase;
};

class TextureData;

// Reads "offset", "symbol" (default the entry name) and "format", appends "." and the
// lower-cased format to the replacement path, makes the data files' directory, and
// fills the counts of the texture.
TextureSource BeginTextureSource(const TextureData& texture, YAML::Node& node, std::string& entryName,
                                 std::string* replacement, std::string ctype);

// Writes the definition or row; returns the element count the array was declared
// with (the range's index size when it gives one). A range in REFERENCE mode throws.
uint32_t WriteTextureSource(std::ostream& write, const TextureSource& source);

struct TextureDeclaration {
    std::string symbol;
    uint32_t offset;
    uint32_t width;
    uint32_t height;
    uint32_t elementCount;
    std::string ctype;
    std::string path; // the archive path
};

// Reads "symbol", "offset" and "format" and the texture's sizes.
TextureDeclaration DescribeTexture(const TextureData& texture, YAML::Node& node, const std::string& entryName,
                                   const std::string* replacement, std::string ctype);

// The header declarations; pendingSymbols collects a range's symbols in archive mode.
// compressedSize, when given, adds the compressed-size define in front of the
// width and height defines outside archive mode.
void WriteTextureDeclaration(std::ostream& write, const TextureDeclaration& texture,
                             std::vector<std::string>& pendingSymbols, const std::function<size_t()>& compressedSize);

class TextureCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class TextureHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

} // namespace QZ64
