#include "factories/qz64/JelvyQuestionFactory.h"

#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/Decompressor.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

constexpr TextHeader kOneLanguage = { 0x01, 0x03, 0x00 };
constexpr TextHeader kThreeLanguages = { 0x03, 0x03, 0x00 };

} // namespace

std::optional<std::shared_ptr<IParsedData>> JelvyQuestionFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    const std::vector<uint8_t> bytes(chunk.data, chunk.data + chunk.size);
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    TextReader reader { bytes };
    auto blocks = ParseQuestionBlocks<JelvyLangBlock>(reader, symbol, "JelvyQuestion", kOneLanguage, kThreeLanguages,
                                                         ParseJelvyBlock);
    if (!blocks) {
        return std::nullopt;
    }
    auto question = std::make_shared<JelvyQuestionData>();
    question->question = std::move(blocks->front().question);
    question->options = std::move(blocks->front().options);
    question->languages.assign(std::make_move_iterator(blocks->begin() + 1), std::make_move_iterator(blocks->end()));
    return question;
}

std::optional<std::shared_ptr<IParsedData>> JelvyQuestionFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                         YAML::Node& node) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const YAML::Node asset = LoadModdingAssetNode(buffer, symbol);
    JelvyLangBlock first = ReadJelvyLang(asset);
    auto question = std::make_shared<JelvyQuestionData>();
    question->question = std::move(first.question);
    question->options = std::move(first.options);
    if (const auto languages = GetLanguageNodes(asset, symbol, "JelvyQuestion")) {
        question->languages.push_back(ReadJelvyLang(languages->first));
        question->languages.push_back(ReadJelvyLang(languages->second));
    }
    return question;
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> JelvyQuestionFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Code, std::make_shared<JelvyQuestionCodeExporter>() },
        { ExportType::Binary, std::make_shared<JelvyQuestionBinaryExporter>() },
        { ExportType::Modding, std::make_shared<JelvyQuestionModdingExporter>() },
    };
}

} // namespace QZ64
