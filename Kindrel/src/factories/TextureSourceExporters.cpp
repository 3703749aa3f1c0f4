/*
 * Writes textures as C source and as header declarations. For source, BeginTextureSource gathers
 * names, counts and paths, TextureCodeExporter fills in the data text or an include, and
 * WriteTextureSource prints the array. For headers, DescribeTexture feeds WriteTextureDeclaration,
 * which emits extern arrays, or path strings when an archive type is set. Textures inside a table
 * range are written piecewise: the one at the range's start opens the array and the one at its end
 * closes it, so they must be exported in offset order. The header side also keeps a list of
 * symbols between calls until a range is complete.
 */
#include "factories/TextureSourceExporters.h"

#include "Companion.h"
#include "factories/TextureFactory.h"
#include "utils/DriverState.h"
#include "utils/OutputFiles.h"
#include "utils/SegmentAddress.h"
#include "utils/TextCase.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <mutex>

namespace QZ64 {

namespace {

// Guards the pending-symbol lists of the header exporters.
std::mutex gPendingMutex;

std::string IncludeLine(const std::string& file, int tabs) {
    return std::string(tabs, '\t') + "#include \"" + file + "\"\n";
}

std::string Defines(const TextureDeclaration& texture) {
    return fmt::format("#define _{}_WIDTH 0x{:x}\n#define _{}_HEIGHT 0x{:x}\n", texture.symbol, texture.width,
                       texture.symbol, texture.height);
}

// A negative index size means the range gives none, and the texture's own count is used: -1 with
// 1024 elements yields 1024, while an index size of 256 yields 256.
uint32_t DeclaredCount(const std::optional<TableRange>& range, uint32_t elementCount) {
    return range && range->indexSize >= 0 ? static_cast<uint32_t>(range->indexSize) : elementCount;
}

} // namespace

uint32_t TextureElementWidth(const TextureFormatInfo& format) {
    // Depths under 8 bits divide to 0, which would stall the loop in TextureDataText, so the floor
    // is 1. CI4 gives 4 / 8 = 0 and then 1; RGBA16 gives 2.
    return std::max<uint32_t>(1, format.bitsPerPixel / 8);
}

std::string TextureDataText(const std::vector<uint8_t>& buffer, uint32_t elementWidth) {
    std::string text;
    for (size_t k = 0; k < buffer.size(); k += elementWidth) {
        // The break falls on multiples of 16, which the widths 1, 2 and 4 all hit exactly. The
        // test on zero avoids a blank first line.
        if (k % 16 == 0 && k != 0) {
            text += '\n';
        }
        text += "0x";
        // Bytes keep their buffer order, and the bound stops at the buffer's end: bytes 01 to 06
        // at width 4 become "0x01020304, 0x0506, ".
        for (size_t b = k; b < std::min(buffer.size(), k + elementWidth); b++) {
            text += fmt::format("{:02x}", buffer[b]);
        }
        text += ", ";
    }
    return text + "\n";
}

std::string RelativeOutputPath() {
    Companion* driver = Companion::Instance;
    return driver->RelativeToSource(driver->GetOutputPath());
}

TextureSource BeginTextureSource(const TextureData& texture, YAML::Node& node, std::string& entryName,
                                 std::string* replacement, std::string ctype) {
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    // The symbol must be read before the path is extended. Without a replacement, path refers to
    // entryName itself, and a defaulted symbol would pick up the format suffix.
    std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const std::string format = GetRequiredYamlValue<std::string>(node, "format");
    std::string& path = replacement != nullptr ? *replacement : entryName;
    path += "." + ToLowerAscii(format);
    const std::string file = Companion::Instance->GetOutputPath() + "/" + path;
    CreateParentDirectory(file);
    const uint32_t n = TextureElementWidth(texture.format);
    // The initialisers follow the field order of TextureSource, so reordering its fields breaks
    // this list. The inline text and include file are left empty for the exporter to fill.
    return { offset,
             std::move(ctype),
             std::move(symbol),
             static_cast<uint32_t>(texture.buffer.size() / n),
             n,
             texture.buffer.size(),
             std::nullopt,
             "",
             file,
             RelativeOutputPath() + "/" + path };
}

TextureDeclaration DescribeTexture(const TextureData& texture, YAML::Node& node, const std::string& entryName,
                                   const std::string* replacement, std::string ctype) {
    std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    // The format is read only to require its presence; unlike BeginTextureSource, nothing is
    // appended to the path here.
    GetRequiredYamlValue<std::string>(node, "format");
    return { std::move(symbol),
             offset,
             texture.width,
             texture.height,
             static_cast<uint32_t>(texture.buffer.size() / TextureElementWidth(texture.format)),
             std::move(ctype),
             replacement != nullptr ? *replacement : entryName };
}

uint32_t WriteTextureSource(std::ostream& write, const TextureSource& source) {
    Companion* driver = Companion::Instance;
    const auto range = driver->FindTableRange(source.offset);
    // The indentation applies only to the include line, one tab in a plain array and two inside a
    // row; inline text goes out as it is.
    const auto body = [&source](int tabs) {
        return source.inlineText ? *source.inlineText : IncludeLine(source.includeFile, tabs);
    };
    if (!range) {
        write << source.ctype << " " << source.symbol << "[] = {\n" << body(1) << "};\n";
        if (GetDriverState().IsDebug()) {
            write << fmt::format("// size: 0x{:X}", source.byteCount);
        }
        write << "\n";
        return source.elementCount;
    }
    // This is tested before any output, so a refused range leaves no partial array in the stream.
    if (range->mode == TableMode::REFERENCE) {
        throw std::runtime_error("Reference mode is not supported for now");
    }
    const uint32_t count = DeclaredCount(range, source.elementCount);
    // Opening and closing are separate tests, so a range of a single texture, where start equals
    // end, gets both from one call.
    if (source.offset == range->start) {
        write << source.ctype << " " << range->name << "[][" << count << "] = {\n";
    }
    write << "\t{\n" << body(2) << "\t},\n";
    if (source.offset == range->end) {
        write << "};\n";
        if (GetDriverState().IsDebug()) {
            // The range's end is the offset of its last texture, so one row is added. With start
            // 0x1000, end 0x1800 and 1024 elements of 2 bytes, the size is 0x800 + 0x800 = 0x1000.
            const uint32_t size = InFileOffset(range->end - range->start + count * source.elementWidth);
            write << fmt::format("// size: 0x{:X}\n", size);
        }
    }
    return count;
}

void WriteTextureDeclaration(std::ostream& write, const TextureDeclaration& texture,
                             std::vector<std::string>& pendingSymbols, const std::function<size_t()>& compressedSize) {
    Companion* driver = Companion::Instance;
    const auto range = driver->FindTableRange(texture.offset);
    const uint32_t count = DeclaredCount(range, texture.elementCount);
    const bool defines = driver->TexturesAsAdditionalDefines();
    if (driver->GetArchiveType() != ArchiveType::None) {
        write << "static const ALIGN_ASSET(2) char " << texture.symbol << "[] = \"__VRK__" << texture.path << "\";\n\n";
        if (range) {
            // The lock covers both the append and the flush, since the list outlives the call and
            // is shared by later ones.
            const std::lock_guard lock(gPendingMutex);
            pendingSymbols.push_back(texture.symbol);
            if (texture.offset == range->end) {
                write << "static const char* " << range->name << "[] = {\n";
                for (const std::string& symbol : pendingSymbols) {
                    write << "\t" << symbol << ",\n";
                }
                write << "};\n\n";
                // Without this the next range's table would repeat these symbols.
                pendingSymbols.clear();
            }
        } else if (defines) {
            write << Defines(texture);
        }
        return;
    }
    if (range) {
        // Each texture in the range writes this declaration again, which C accepts as long as the
        // type and count agree.
        write << "extern " << texture.ctype << " " << range->name << "[][" << count << "];\n";
        return;
    }
    write << "extern " << texture.ctype << " " << texture.symbol << "[];\n";
    if (defines) {
        // The size is computed only when its define is really written; an empty function skips it.
        if (compressedSize) {
            write << fmt::format("#define _{}_COMPRESSED_SIZE 0x{:x}\n", texture.symbol, compressedSize());
        }
        write << Defines(texture);
    }
}

ExportResult TextureCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    const auto texture = std::static_pointer_cast<TextureData>(data);
    TextureSource source =
        BeginTextureSource(*texture, node, entryName, replacement, GetYamlValueOr(node, "ctype", "u8"));
    const std::string text = TextureDataText(texture->buffer, source.elementWidth);
    // With individual data includes the numbers go straight between the braces and no data file is
    // written. The include path set afterwards is then ignored, as inline text takes precedence.
    if (Companion::Instance->IsIndividualDataIncs()) {
        source.inlineText = text;
    } else {
        WriteOutputFile(source.dataFile + ".inc.c", text);
    }
    source.includeFile = source.includeBase + ".inc.c";
    const uint32_t count = WriteTextureSource(write, source);
    // The result is the offset just past the declared elements: a 32 x 32 RGBA16 texture at 0x1000
    // ends at 0x1000 + 1024 * 2 = 0x1800. Inside a range the declared row size counts, not the
    // buffer's.
    return static_cast<size_t>(source.offset) + static_cast<size_t>(count) * source.elementWidth;
}

ExportResult TextureHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                           std::string& entryName, YAML::Node& node, std::string* replacement) {
    const auto texture = std::static_pointer_cast<TextureData>(data);
    // Static, so that a range's symbols survive from one texture's export to the next until the
    // last one prints the table.
    static std::vector<std::string> pending;
    WriteTextureDeclaration(
        write, DescribeTexture(*texture, node, entryName, replacement, GetYamlValueOr(node, "ctype", "u8")), pending,
        nullptr);
    return std::nullopt;
}

} // namespace QZ64
