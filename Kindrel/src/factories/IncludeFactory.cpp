/*
 * Writes a C array whose initializer is an include directive for the file the node names. Parsing
 * reads neither the ROM nor the node and returns an empty marker object, so the exporters ignore
 * the parsed data and take everything they write from the node.
 */
#include "factories/IncludeFactory.h"

#include "factories/ExportText.h"
#include "utils/ExtractorLog.h"
#include "utils/YamlValues.h"

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> IncludeFactory::parse(std::vector<uint8_t>&, YAML::Node&) {
    KINDREL_LOG_INFO("parsing INC");
    return std::make_shared<IncludeData>();
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> IncludeFactory::GetExporter() {
    return {
        { ExportType::Code, std::make_shared<IncludeCodeExporter>() },
        { ExportType::Header, std::make_shared<IncludeHeaderExporter>() },
    };
}

ExportResult IncludeCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                         YAML::Node& node, std::string*) {
    const std::string symbol = AssetSymbol(node, entryName);
    // Both keys are read before the first write, so a missing one throws without leaving a
    // half-written array in the stream.
    const auto filePath = GetRequiredYamlValue<std::string>(node, "file_path");
    const auto ctype = GetRequiredYamlValue<std::string>(node, "ctype");
    KINDREL_LOG_INFO("writing INC");
    write << ctype << " " << symbol << "[] = {\n";
    write << "    #include \"" << filePath << "\"\n";
    write << "};\n\n";
    return std::nullopt;
}

ExportResult IncludeHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                           YAML::Node& node, std::string* replacement) {
    const std::string symbol = AssetSymbol(node, entryName);
    // Read ahead of the archive check, so the node needs a "ctype" even when no extern line is
    // written.
    const auto ctype = GetRequiredYamlValue<std::string>(node, "ctype");
    if (!DeclareArchiveEntry(write, symbol, entryName, replacement)) {
        write << "extern " << ctype << " " << symbol << "[];\n";
    }
    return std::nullopt;
}

} // namespace QZ64
