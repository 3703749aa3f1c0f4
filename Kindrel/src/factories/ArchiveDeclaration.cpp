/*
 * Chooses an asset's C symbol and, in archive runs, writes the array that carries its prefixed
 * path.
 */
#include "factories/ArchiveDeclaration.h"

#include "Companion.h"

namespace QZ64 {

std::string AssetSymbol(YAML::Node& node, const std::string& entryName) {
    return GetYamlValueOr(node, "symbol", entryName);
}

bool WriteArchiveDeclaration(std::ostream& write, const std::string& symbol, const std::string& entryName,
                             const std::string* archivePath) {
    const Companion* driver = Companion::Instance;
    // Without a driver the run counts as having no archive, so the caller has to write its own
    // declaration.
    if (driver == nullptr || driver->GetArchiveType() == ArchiveType::None) {
        return false;
    }
    const std::string& path = archivePath != nullptr ? *archivePath : entryName;
    write << "static const ALIGN_ASSET(2) char " << symbol << "[] = \"__VRK__" << path << "\";\n\n";
    return true;
}

} // namespace QZ64
