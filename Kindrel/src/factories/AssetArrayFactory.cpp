/*
 * Turns a table of addresses into extracted assets and a table that refers to them. The parser
 * registers an asset for each non-null address and keeps the raw addresses; the binary and code
 * exporters later ask the driver which asset sits at each address and write its path hash or
 * symbol. Null and unresolved entries keep their slot throughout, because position in the table is
 * meaningful.
 */
#include "factories/AssetArrayFactory.h"

#include "Companion.h"
#include "archive/ResourceHeader.h"
#include "bytestream/PathHash.h"
#include "factories/ElementReader.h"
#include "factories/ExportText.h"
#include "utils/Decompressor.h"
#include "utils/ExtractorLog.h"
#include "utils/HexFormat.h"
#include "utils/TextReplace.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// The node of the asset an entry points to: the factory type, the address, then the
// table's "additional_info" keys, which may override both.
YAML::Node EntryNode(const std::string& factoryType, uint32_t address, const YAML::Node& additionalInfo,
                     uint32_t index) {
    // The defaults go in first so that additional_info can replace them. An info node that is not
    // a map adds nothing.
    YAML::Node entry(YAML::NodeType::Map);
    entry["type"] = factoryType;
    entry["offset"] = address;
    if (additionalInfo.IsMap()) {
        for (const auto& pair : additionalInfo) {
            // YAML nodes are shared handles. Without the clone, expanding the symbol below would
            // overwrite the template in additional_info, and later entries would repeat the first
            // entry's symbol.
            entry[pair.first.as<std::string>()] = YAML::Clone(pair.second);
        }
        if (entry["symbol"].IsDefined()) {
            // The address is the one read from the table, even if additional_info replaced
            // "offset". A template without placeholders gives every entry the same symbol.
            entry["symbol"] = ExpandEntrySymbol(entry["symbol"].as<std::string>(), index, address);
        }
    }
    return entry;
}

} // namespace

// With index 2 and address 0x800A1B20, "tex_{idx}_{addr}" becomes "tex_2_0X800A1B20".
std::string ExpandEntrySymbol(std::string symbol, uint32_t index, uint32_t address) {
    ReplaceAll(symbol, "{idx}", std::to_string(index));
    ReplaceAll(symbol, "{addr}", "0X" + FormatHex(address));
    return symbol;
}

std::optional<std::shared_ptr<IParsedData>> AssetArrayFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const std::string assetType = GetRequiredYamlValue<std::string>(node, "assetType");
    const std::string factoryType = GetRequiredYamlValue<std::string>(node, "factoryType");
    const uint32_t count = GetRequiredYamlValue<uint32_t>(node, "count");
    const YAML::Node additionalInfo = GetYamlEntry(node, "additional_info");

    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // The reader is opened for count entries of four bytes each, and the label names the table in
    // its messages.
    QLN::BinaryReader reader = OpenElementReader(
        chunk, count, sizeof(uint32_t), "[ASSET_ARRAY] " + GetYamlValueOr(node, "symbol", std::string("table")));
    std::vector<uint32_t> addresses;
    addresses.reserve(count);
    for (uint32_t i = 0; i < count; i++) {
        const uint32_t address = reader.ReadUInt32();
        // A null entry registers nothing but is still stored, so indices match the source table.
        if (address != 0) {
            Companion::Instance->AddAsset(EntryNode(factoryType, address, additionalInfo, i));
        }
        addresses.push_back(address);
    }
    return std::make_shared<AssetArrayData>(std::move(addresses), assetType);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> AssetArrayFactory::GetExporter() {
    return {
        { ExportType::Code, std::make_shared<AssetArrayCodeExporter>() },
        { ExportType::Header, std::make_shared<AssetArrayHeaderExporter>() },
        { ExportType::Binary, std::make_shared<AssetArrayBinaryExporter>() },
    };
}

ExportResult AssetArrayBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                              YAML::Node&, std::string*) {
    // The cast is unchecked: data must be what this factory's parse returned. The same holds for
    // the other two exporters.
    const auto table = std::static_pointer_cast<AssetArrayData>(data);
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, ResourceType::AssetArray, 0);
    writer.Write(static_cast<uint32_t>(table->addresses.size()));
    for (uint32_t address : table->addresses) {
        uint64_t hash = 0;
        if (address != 0) {
            // The hash is taken from the path the driver holds for the address, so it can only be
            // found once that asset is known there.
            if (const auto found = Companion::Instance->GetNodeByAddr(address)) {
                hash = crc64_path_hash(found->second.c_str());
                KINDREL_LOG_INFO("Found Asset: 0x{:X} Hash: 0x{:X} Path: {}", address, hash, found->second);
            } else {
                // A zero keeps every later entry in its place.
                KINDREL_LOG_WARN("Could not find Asset at 0x{:X}", address);
            }
        }
        writer.Write(hash);
    }
    writer.Finish(write);
    return std::nullopt;
}

ExportResult AssetArrayCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                            std::string& entryName, YAML::Node& node, std::string*) {
    const auto table = std::static_pointer_cast<AssetArrayData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");

    write << table->assetType << "* " << symbol << "[] = {\n";
    for (uint32_t address : table->addresses) {
        write << "    ";
        if (address == 0) {
            write << "NULL";
        } else if (auto found = Companion::Instance->GetNodeByAddr(address)) {
            // A resolved asset needs a "symbol" in its node, since no entry name is used as a
            // fallback here.
            write << "&" << GetRequiredYamlValue<std::string>(found->first, "symbol");
        } else {
            write << address;
        }
        write << ",\n";
    }
    write << "};\n";
    // The result is the offset just past the table: three entries at 0x100 end at 0x10C.
    return static_cast<size_t>(offset + 4 * table->addresses.size());
}

ExportResult AssetArrayHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                              std::string& entryName, YAML::Node& node, std::string* replacement) {
    const auto table = std::static_pointer_cast<AssetArrayData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    // Outside archive runs the extern line has to agree in type and symbol with the definition the
    // code exporter writes, so the two must change together.
    if (WritesArchive()) {
        WriteArchiveDeclaration(write, symbol, ArchivePathOf(entryName, replacement), false);
    } else {
        write << "extern " << table->assetType << "* " << symbol << "[];\n";
    }
    return std::nullopt;
}

} // namespace QZ64
