// The asset table's exporters: the asset-id manifest, C data and a declaration.
#include "archive/ResourceHeader.h"
#include "factories/ExportText.h"
#include "factories/qz64/QZAssetFactory.h"
#include "streams/BinaryWriter.h"
#include "utils/YamlValues.h"

namespace QZ64 {

// Behind the resource header come the byte count, the record count and then, for each record, the
// id, the path length and the path bytes without a terminator.
ExportResult QZAssetBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                           std::string& entryName, YAML::Node&, std::string*) {
    const auto& table = *std::static_pointer_cast<QZAssetData>(data);
    // Symbols are placed in the folder of the table's own entry: "assets/table" gives the prefix
    // "assets/", and a name without a slash gives none.
    const size_t slash = entryName.rfind('/');
    const std::string prefix = slash != std::string::npos ? entryName.substr(0, slash + 1) : std::string();

    std::vector<std::pair<uint32_t, std::string>> records;
    for (const auto& [id, symbol] : table.assetPaths) {
        records.emplace_back(id, prefix + symbol);
    }
    // A removed id is written as a record with an empty path, which tells it apart from an id that
    // is not listed.
    for (uint32_t id : table.removedIds) {
        records.emplace_back(id, std::string());
    }
    // Covers the record count and all records but not the byte count field itself: one record with
    // a 3-byte path gives 4 + 8 + 3 = 15. It must follow any change to the layout written below.
    uint64_t byteCount = 4;
    for (const auto& record : records) {
        byteCount += 8 + record.second.size();
    }

    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::Blob, 0);
    writer.Write(static_cast<uint32_t>(byteCount));
    writer.Write(static_cast<uint32_t>(records.size()));
    for (const auto& [id, path] : records) {
        writer.Write(id);
        writer.Write(static_cast<uint32_t>(path.size()));
        writer.Write(path.data(), path.size());
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult QZAssetCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                         YAML::Node& node, std::string*) {
    const auto& table = *std::static_pointer_cast<QZAssetData>(data);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    write << "QZAssetTableEntry " << AssetSymbol(node, entryName) << "[] = {\n";
    for (const QZAssetTableEntry& entry : table.entries) {
        write << "    { /* index */ " << entry.index << ", /* offset */ " << entry.offset << ", /* compressed */ "
              << entry.compFlag << ", /* tFlag */ " << entry.tFlag << " }, // mode: " << entry.mode;
        if (entry.tFlag == 4) {
            write << " (empty slot)";
        }
        write << "\n";
    }
    write << "};\n\n";
    // Returns where the table ends in the ROM: 8 bytes of header and 8 per entry, so 3 entries at
    // 0x100 end at 0x120.
    return static_cast<size_t>(offset + 8 + 8 * table.entries.size());
}

ExportResult QZAssetHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                           YAML::Node& node, std::string* replacement) {
    WriteArrayDeclaration(write, "QZAssetTableEntry", entryName, node, replacement);
    return std::nullopt;
}

} // namespace QZ64
