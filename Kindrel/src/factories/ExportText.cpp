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

std::string AssetSymbol(YAML::Node& node, const std::string& entryName) {
    return GetYamlValueOr(node, "symbol", entryName);
}

bool DeclareArchiveEntry(std::ostream& out, const std::string& symbol, const std::string& entryName,
                         const std::string* replacement) {
    if (!WritesArchive()) {
        return false;
    }
    WriteArchiveDeclaration(out, symbol, ArchivePathOf(entryName, replacement));
    return true;
}

void WriteArrayDeclaration(std::ostream& out, const std::string& cType, const std::string& entryName, YAML::Node& node,
                           const std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    if (!DeclareArchiveEntry(out, symbol, entryName, replacement)) {
        out << "extern " << cType << " " << symbol << "[];\n";
    }
}

} // namespace QZ64
