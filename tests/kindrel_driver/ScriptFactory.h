#pragma once
// A factory whose nodes script the driver's asset registry: each entry of a node's
// "steps" runs one registry operation while the node is parsed, and what it answered
// is noted as a line, kept by entry name and written as the asset's payload.
//
//   - declare: {type, offset, symbol}     AddAsset: "<symbol> <vpath>" or "none"
//   - subfile: {node, name, compression, compressed_size}
//                                         AddSubFileAsset, then "<symbol> <vpath>" or
//                                         "none" and the file, compression and vram
//                                         translation the driver shows afterwards
//   - path: <address>                     GetAssetPathByAddr: the path or "none"
//   - checked: [<address>, <type>]        GetAssetPathByAddrChecked: the path, "none"
//                                         or "error: <text>"
//   - count: [<type>, <include autogen>]  GetNodesByType: the size or "null"
//   - symbol: <text>                      GetNodeBySymbol: the entry name or "none"
//   - data: <address>                     GetParseDataByAddr: the entry name or "none"
#include "DriverFixture.h"

namespace kindreltest {

inline const std::string kScriptType = "TEST:SCRIPT";

struct ScriptData : QZ64::IParsedData {
    std::vector<std::string> lines;
};

class ScriptBinaryExporter : public QZ64::BaseExporter {
  public:
    QZ64::ExportResult Export(std::ostream& write, std::shared_ptr<QZ64::IParsedData> data, std::string& entryName,
                              YAML::Node& node, std::string* replacement) override;
};

class ScriptFactory : public QZ64::BaseFactory {
  public:
    std::optional<std::shared_ptr<QZ64::IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<QZ64::ExportType, std::shared_ptr<QZ64::BaseExporter>> GetExporter() override;

    // The lines of each parsed node, by the entry name it was parsed under.
    std::map<std::string, std::vector<std::string>> lines;
};

// The lines a ScriptBinaryExporter payload holds.
std::vector<std::string> ScriptLines(const std::vector<uint8_t>& payload);

} // namespace kindreltest
