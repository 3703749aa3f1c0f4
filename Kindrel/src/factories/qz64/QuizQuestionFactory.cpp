#include "factories/qz64/QuizQuestionFactory.h"

#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/Decompressor.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

constexpr TextHeader kOneLanguage = { 0x01, 0x01, 0x02 };
constexpr TextHeader kThreeLanguages = { 0x03, 0x01, 0x02 };

} // namespace

std::optional<std::shared_ptr<IParsedData>> QuizQuestionFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    const std::vector<uint8_t> bytes(chunk.data, chunk.data + chunk.size);
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    TextReader reader { bytes };
    auto blocks = ParseQuestionBlocks<QuizLangBlock>(reader, symbol, "QuizQuestion", kOneLanguage, kThreeLanguages,
                                                         ParseQuizBlock);
    if (!blocks) {
        return std::nullopt;
    }
    auto question = std::make_shared<QuizQuestionData>();
    question->question = std::move(blocks->front().question);
    question->options = std::move(blocks->front().options);
    question->languages.assign(std::make_move_iterator(blocks->begin() + 1), std::make_move_iterator(blocks->end()));
    return question;
}

std::optional<std::shared_ptr<IParsedData>> QuizQuestionFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                         YAML::Node& node) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const YAML::Node asset = LoadModdingAssetNode(buffer, symbol);
    QuizLangBlock first = ReadQuizLang(asset);
    auto question = std::make_shared<QuizQuestionData>();
    question->question = std::move(first.question);
    question->options = std::move(first.options);
    if (const auto languages = GetLanguageNodes(asset, symbol, "QuizQuestion")) {
        question->languages.push_back(ReadQuizLang(languages->first));
        question->languages.push_back(ReadQuizLang(languages->second));
    }
    return question;
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> QuizQuestionFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Code, std::make_shared<QuizQuestionCodeExporter>() },
        { ExportType::Binary, std::make_shared<QuizQuestionBinaryExporter>() },
        { ExportType::Modding, std::make_shared<QuizQuestionModdingExporter>() },
    };
}

} // namespace QZ64
