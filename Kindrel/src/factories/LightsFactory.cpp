/*
 * Carries a light block from the ROM to an archive entry or to C text. Parsing checks the length
 * and copies the bytes unchanged, and the exporters interpret them. The code and header exporters
 * both ask FindRunningTableRange whether the block stands alone or is a row of a shared table. A
 * table's opening and closing lines come from the rows at its first and last offsets, so its rows
 * must be exported in ascending offset order to form one valid array.
 */
#include "factories/LightsFactory.h"

#include "Companion.h"
#include "RunningTableRange.h"
#include "archive/ResourceHeader.h"
#include "factories/ExportText.h"
#include "factories/ExporterSet.h"
#include "utils/AssetRegion.h"
#include "utils/ExtractorLog.h"

#include <algorithm>

namespace QZ64 {

namespace {

// Reads the byte as two's complement: 0x7F gives 127 and 0xFF gives -1. Returning int makes the
// stream print a number instead of a character.
int Signed(uint8_t byte) {
    return static_cast<int8_t>(byte);
}

} // namespace

std::optional<std::shared_ptr<IParsedData>> LightsFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // Must come before the copy, which takes 24 bytes without looking at the chunk's length.
    if (!RegionHolds(chunk, kLightsSize, node, "LIGHTS")) {
        return std::nullopt;
    }
    std::array<uint8_t, kLightsSize> bytes {};
    std::copy_n(chunk.data, kLightsSize, bytes.begin());
    return std::make_shared<LightsData>(bytes);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> LightsFactory::GetExporter() {
    return CodeHeaderBinaryExporters<LightsCodeExporter, LightsHeaderExporter, LightsBinaryExporter>();
}

ExportResult LightsBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                          YAML::Node&, std::string*) {
    const auto& bytes = std::static_pointer_cast<LightsData>(data)->mBytes;
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Lights, 0);
    writer.Write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    writer.Finish(write);
    return std::nullopt;
}

ExportResult LightsCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                        std::string& entryName, YAML::Node& node, std::string*) {
    const auto& b = std::static_pointer_cast<LightsData>(data)->mBytes;
    const std::string symbol = AssetSymbol(node, entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const auto range = FindRunningTableRange(offset);
    KINDREL_LOG_INFO("Read light: {:X} {:X} {:X} {:X} {:X}", b[0], b[1], b[2], b[8], b[9]);

    const std::string indent = range ? "        " : "    ";
    if (range) {
        if (offset == range->start) {
            write << "Lights1 " << range->name << "[] = {\n";
        }
        write << "    gdSPDefLights1(\n";
    } else {
        write << "Lights1 " << symbol << " = gdSPDefLights1(\n";
    }
    // Unary plus promotes each byte to int, so 0x50 prints as 80 and not as the letter P. Bytes
    // outside the three printed triples do not reach the C text; the binary entry keeps them.
    write << indent << +b[0] << ", " << +b[1] << ", " << +b[2] << ",\n";
    write << indent << +b[8] << ", " << +b[9] << ", " << +b[10] << ", " << Signed(b[16]) << ", " << Signed(b[17])
          << ", " << Signed(b[18]) << "\n";
    if (range) {
        write << "    ),\n";
        // The range's end is the offset of its last row, not the address after it. A table of one
        // row opens and closes in the same call.
        if (offset == range->end) {
            write << "};\n\n";
        }
    } else {
        write << ");\n\n";
    }
    return std::nullopt;
}

ExportResult LightsHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                          YAML::Node& node, std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    if (DeclareArchiveEntry(write, symbol, entryName, replacement)) {
        return std::nullopt;
    }
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    if (const auto range = FindRunningTableRange(offset)) {
        // The first row declares the array for the whole table; later rows write nothing, which
        // keeps the declaration single.
        if (offset == range->start) {
            write << "extern Lights1 " << range->name << "[];\n";
        }
        return std::nullopt;
    }
    write << "extern Lights1 " << symbol << ";\n";
    return std::nullopt;
}

} // namespace QZ64
