/*
 * Carries a node's decoded bytes to the output unchanged. parse keeps its own copy of the region
 * in a RawBuffer, and the exporters that GetExporter hands out cast the shared pointer back to
 * that type unchecked, so they must be given what this parse made. A C array export returns the
 * end offset of the source bytes; the archive and declaration paths return nothing.
 */
#include "factories/BlobFactory.h"

#include "archive/ResourceHeader.h"
#include "factories/ExportText.h"
#include "utils/Decompressor.h"
#include "utils/DriverState.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> BlobFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // The copy gives the object its own storage, so it does not depend on how long the chunk's
    // memory lives.
    return std::make_shared<RawBuffer>(std::vector<uint8_t>(chunk.data, chunk.data + chunk.size));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> BlobFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<BlobHeaderExporter>() },
        { ExportType::Binary, std::make_shared<BlobBinaryExporter>() },
        { ExportType::Code, std::make_shared<BlobCodeExporter>() },
    };
}

ExportResult BlobBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                        YAML::Node& node, std::string*) {
    const std::vector<uint8_t>& bytes = std::static_pointer_cast<RawBuffer>(data)->buffer;
    // Emptiness alone does not skip the entry: an empty region whose node has no "size" still gets
    // a header and a count of 0.
    if (bytes.empty() && GetYamlEntry(node, "size").IsDefined() && GetRequiredYamlValue<uint32_t>(node, "size") == 0) {
        return std::nullopt;
    }
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Blob, 0);
    writer.Write(static_cast<uint32_t>(bytes.size()));
    writer.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    writer.Finish(write);
    return std::nullopt;
}

ExportResult BlobCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                      YAML::Node& node, std::string* replacement) {
    const std::vector<uint8_t>& bytes = std::static_pointer_cast<RawBuffer>(data)->buffer;
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    if (WritesArchive()) {
        WriteArchiveDeclaration(write, symbol, ArchivePathOf(entryName, replacement));
        return std::nullopt;
    }

    write << GetYamlValueOr(node, "ctype", std::string("u8")) << " " << symbol << "[] = {\n\t";
    for (size_t i = 0; i < bytes.size(); i++) {
        // Breaks the line before bytes 15, 30 and so on; index 0 is left out because the opening
        // text already ends in a break.
        if (i != 0 && i % 15 == 0) {
            write << "\n\t";
        }
        write << fmt::format("0x{:02x}, ", bytes[i]);
    }
    write << "\n};\n";
    if (GetDriverState().IsDebug()) {
        write << fmt::format("// size: 0x{:X}\n", bytes.size());
    }
    // For offset 0x100 and 0x20 bytes this is 0x120, the first position after the region.
    return static_cast<size_t>(offset + bytes.size());
}

ExportResult BlobHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                        YAML::Node& node, std::string* replacement) {
    WriteArrayDeclaration(write, "u8", entryName, node, replacement);
    return std::nullopt;
}

} // namespace QZ64
