#pragma once
// The geometry layout asset kind "QZ64:GEO_LAYOUT", a model's "_GEO" sub-asset: its
// factory walks the console's command tree (or reads an edited modding file) into a
// GeoLayoutData; its exporters write the layout image as a blob entry, the modding
// file, and the shared declaration.
#include "factories/BaseFactory.h"
#include "factories/qz64/GeoLayoutData.h"

#include <memory>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// A blob entry ("OBLB") holding the layout image of GeoLayoutImage.
class GeoLayoutBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Writes nothing; returns the node's "offset" for the driver's overlap checks.
class GeoLayoutCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The layout as a YAML tree of named commands with their fields and child lists, in a
// file named after the entry plus ".yaml"; its top key is the node's "symbol" or else
// the entry name. A layout too large for the file is logged and nothing is written.
class GeoLayoutModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class GeoLayoutFactory : public BaseFactory {
  public:
    // The layout at the node's location, walked from its first byte.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // The layout of an edited modding file, laid out anew; a file the reader refuses
    // throws "<context>: <message>".
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

// Walks the console layout in bytes depth first from position 0: a command's children
// (last child first) before its successors, each command recorded with its position
// every time it is reached. The walk ends silently at a command head past the end; a
// command whose fields run past the end, one that leads back to a command on its own
// way (a cycle), or more than kGeoMaxCommands commands end it with a log line naming
// the layout. Throws on an opcode above 16 and on a float field holding a NaN.
inline constexpr size_t kGeoMaxCommands = 1 << 16;
std::shared_ptr<GeoLayoutData> ReadGeoLayout(const std::vector<uint8_t>& bytes, const std::string& name);

// The little-endian layout image: every command at its position, zeros between.
// Throws std::bad_variant_access for a value of the wrong kind and on an opcode above
// 16.
std::vector<uint8_t> GeoLayoutImage(const GeoLayoutData& layout);

// The modding file's text, and the layout read back from one (throws the modding
// error of the first problem, "<context>: <message>"; a file that lays out more than
// kGeoMaxCommands commands or 16 MiB is refused). The text holds no references: a
// chain reached from several commands is written out at each, so writing throws
// std::length_error past kGeoMaxCommands commands written.
std::string GeoLayoutToYaml(const GeoLayoutData& layout, const std::string& symbol);
std::shared_ptr<GeoLayoutData> GeoLayoutFromYaml(const std::vector<uint8_t>& bytes, const std::string& symbol);

} // namespace QZ64
