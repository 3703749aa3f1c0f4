#include "factories/ExportText.h"

#include "Companion.h"
#include "utils/YamlValues.h"

namespace QZ64 {

bool WritesArchive() {
    const Companion* driver = Companion::Instance;
    return driver != nullptr && driver->GetArchiveType() != ArchiveType::None;
}

const std::string& ArchivePathOf(const std::string& entryName, const std::string* replacement) {
    return replacement != nullptr ? *replacement : entryName;
}

void WriteArchiveDeclaration(std::ostream& out, const std::string& symbol, const std::string& path, bool aligned) {
    out << (aligned ? "static const ALIGN_ASSET(2) char " : "static const char ") << symbol << "[] = \"__VRK__" << path
        << "\";\n\n";
}

void WriteArrayDeclaration(std::ostream& out, const std::string& cType, const std::string& entryName, YAML::Node& node,
                           const std::string* replacement) {
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    if (WritesArchive()) {
        WriteArchiveDeclaration(out, symbol, ArchivePathOf(entryName, replacement));
    } else {
        out << "extern " << cType << " " << symbol << "[];\n";
    }
}

} // namespace QZ64
