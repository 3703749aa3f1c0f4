#pragma once
// The map asset kind "QZ64:MAP": its factory reads a map file of the ROM (MapRom.h) or
// an edited modding document (MapYaml.h) into a MapData; its exporters write the
// "QZMP" resource (MapResource.h), C definitions and declarations, and the modding
// document.
#include "factories/BaseFactory.h"
#include "factories/qz64/MapData.h"

namespace QZ64 {

// The "QZMP" entry: the resource header, then the whole record (MapResource.h).
class MapBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// C arrays of the console's records: per cell a NodeProp and a Prop array, and one
// Cube array; in a run that writes an archive only the Cube array, without pointers.
// Returns the node's "offset".
class MapCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The declarations matching MapCodeExporter, or in a run that writes an archive the
// map's archive path as a string.
class MapHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The map's modding document (MapYaml.h), in a file named after the entry plus ".yaml".
class MapModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class MapFactory : public BaseFactory {
  public:
    // The map at the node's location (required "symbol", which names it in messages).
    // Bytes that cannot be decoded or read are logged and give no data.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // The map of an edited modding document; a document the reader refuses throws
    // "<symbol>: <context>: <message>".
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    bool ParseWithoutExporter() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
