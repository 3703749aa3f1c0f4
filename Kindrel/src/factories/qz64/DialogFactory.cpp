#include "factories/qz64/DialogFactory.h"

#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/Decompressor.h"
#include "utils/YamlValues.h"

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> DialogFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    const std::vector<uint8_t> bytes(chunk.data, chunk.data + chunk.size);
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    TextReader reader { bytes };
    auto blocks = ParseDialogBlocks(reader, symbol);
    if (!blocks) {
        return std::nullopt;
    }
    auto dialog = std::make_shared<DialogData>();
    dialog->bottom = std::move(blocks->front().bottom);
    dialog->top = std::move(blocks->front().top);
    dialog->languages.assign(std::make_move_iterator(blocks->begin() + 1), std::make_move_iterator(blocks->end()));
    return dialog;
}

std::optional<std::shared_ptr<IParsedData>> DialogFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                         YAML::Node& node) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const YAML::Node asset = LoadModdingAssetNode(buffer, symbol);
    DialogLangBlock first = ReadDialogLang(asset);
    auto dialog = std::make_shared<DialogData>();
    dialog->bottom = std::move(first.bottom);
    dialog->top = std::move(first.top);
    if (const auto languages = GetLanguageNodes(asset, symbol, "Dialog")) {
        dialog->languages.push_back(ReadDialogLang(languages->first));
        dialog->languages.push_back(ReadDialogLang(languages->second));
    }
    return dialog;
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
