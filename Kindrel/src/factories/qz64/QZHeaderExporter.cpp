#include "factories/qz64/QZHeaderExporter.h"

#include "Companion.h"

namespace QZ64 {

ExportResult QZHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                      YAML::Node& node, std::string* replacement) {
    const Companion* driver = Companion::Instance;
    if (driver == nullptr || driver->GetArchiveType() == ArchiveType::None) {
        return std::nullopt;
    }
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const std::string& path = replacement != nullptr ? *replacement : entryName;
    write << "static const ALIGN_ASSET(2) char " << symbol << "[] = \"__VRK__" << path << "\";\n\n";
    return std::nullopt;
}

} // namespace QZ64
