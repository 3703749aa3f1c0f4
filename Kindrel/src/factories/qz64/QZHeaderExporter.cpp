#include "factories/qz64/QZHeaderExporter.h"

#include "factories/ExportText.h"
#include "utils/YamlValues.h"

namespace QZ64 {

ExportResult QZHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                      YAML::Node& node, std::string* replacement) {
    if (!WritesArchive()) {
        return std::nullopt;
    }
    WriteArchiveDeclaration(write, GetYamlValueOr(node, "symbol", entryName), ArchivePathOf(entryName, replacement));
    return std::nullopt;
}

} // namespace QZ64
