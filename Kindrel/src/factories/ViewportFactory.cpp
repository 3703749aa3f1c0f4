/*
 * Reads a 16-byte viewport record from the ROM and writes it as a binary entry, a C initializer or
 * an extern declaration. Parsing checks the region's size before any read and keeps the two groups
 * of four values in one record. The Binary and Code exporters walk that record in the same order,
 * scale first, while the Header exporter needs only the names.
 */
#include "factories/ViewportFactory.h"

#include "archive/ResourceHeader.h"
#include "factories/ExportText.h"
#include "factories/ExporterSet.h"
#include "streams/BinaryReader.h"
#include "utils/AssetRegion.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> ViewportFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // A region that is too short ends the parse before the reader is created, so no partial
    // viewport is produced.
    if (!RegionHolds(chunk, kViewportSize, node, "VP")) {
        return std::nullopt;
    }
    // The reader covers exactly 16 bytes, even when the region is longer.
    QLN::BinaryReader reader(reinterpret_cast<const char*>(chunk.data), kViewportSize);
    reader.SetEndianness(QLN::Big);
    std::array<int16_t, 4> scale {};
    std::array<int16_t, 4> translate {};
    // The order of the two loops is the record's layout: scale takes bytes 0 to 7 and translate
    // bytes 8 to 15.
    for (int16_t& value : scale) {
        value = reader.ReadInt16();
    }
    for (int16_t& value : translate) {
        value = reader.ReadInt16();
    }
    return std::make_shared<VpData>(scale, translate);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> ViewportFactory::GetExporter() {
    return CodeHeaderBinaryExporters<ViewportCodeExporter, ViewportHeaderExporter, ViewportBinaryExporter>();
}

ExportResult ViewportBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                            YAML::Node&, std::string*) {
    const auto vp = std::static_pointer_cast<VpData>(data);
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Viewport, 0);
    for (const int16_t value : vp->mScale) {
        writer.Write(value);
    }
    for (const int16_t value : vp->mTranslate) {
        writer.Write(value);
    }
    // The stream is first handed over here, so the header and all eight values must already be in
    // the writer.
    writer.Finish(write);
    return std::nullopt;
}

ExportResult ViewportCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                          std::string& entryName, YAML::Node& node, std::string*) {
    const auto vp = std::static_pointer_cast<VpData>(data);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    write << "Vp " << AssetSymbol(node, entryName) << " = {\n";
    // The four values are joined on one line, such as "640, 480, 511, 0,", so the initializer has
    // one line for each group.
    write << "    " << fmt::format("{}", fmt::join(vp->mScale, ", ")) << ",\n";
    write << "    " << fmt::format("{}", fmt::join(vp->mTranslate, ", ")) << ",\n";
    write << "};\n\n";
    // A viewport at 0x200 answers 0x210.
    return static_cast<size_t>(offset) + kViewportSize;
}

ExportResult ViewportHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                            YAML::Node& node, std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    // When the archive declaration has been made, the plain extern is left out, so the symbol is
    // not declared twice.
    if (!DeclareArchiveEntry(write, symbol, entryName, replacement)) {
        write << "extern Vp " << symbol << ";\n";
    }
    return std::nullopt;
}

} // namespace QZ64
