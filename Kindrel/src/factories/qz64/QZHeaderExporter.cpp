/*
 * Writes an asset's header declaration by resolving its symbol and handing over to
 * DeclareArchiveEntry; the parsed data aren't used.
 */
#include "factories/qz64/QZHeaderExporter.h"

#include "factories/ExportText.h"

namespace QZ64 {

ExportResult QZHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                      YAML::Node& node, std::string* replacement) {
    DeclareArchiveEntry(write, AssetSymbol(node, entryName), entryName, replacement);
    return std::nullopt;
}

} // namespace QZ64
