/*
 * Turns dialog text from the ROM or from an edited document into one DialogData record and names
 * the exporters that write it out again. parse extracts the asset's bytes, reads the blocks from
 * them and wraps the result; parse_modding leaves the whole document to the shared text reader,
 * with ReadDialogLang as the dialog-specific part. Both end in the same type, so the exporters
 * serve either source.
 */
#include "factories/qz64/DialogFactory.h"

#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/YamlValues.h"

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> DialogFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const std::vector<uint8_t> bytes = TextAssetBytes(buffer, node);
    TextReader reader { bytes };
    auto blocks = ParseDialogBlocks(reader, GetRequiredYamlValue<std::string>(node, "symbol"));
    // Passed on as no data rather than as an empty dialog, which an exporter would write out.
    if (!blocks) {
        return std::nullopt;
    }
    return MakeTextRecord<DialogData>(std::move(*blocks));
}

std::optional<std::shared_ptr<IParsedData>> DialogFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                         YAML::Node& node) {
    return ReadTextDocument<DialogData>(buffer, node, "Dialog", ReadDialogLang);
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> DialogFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Code, std::make_shared<DialogCodeExporter>() },
        { ExportType::Binary, std::make_shared<DialogBinaryExporter>() },
        { ExportType::Modding, std::make_shared<DialogModdingExporter>() },
    };
}

} // namespace QZ64
