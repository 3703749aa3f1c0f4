/*
 * Builds quiz question records from two sources and names the exporters that write them. parse
 * decodes the binary asset through the shared question reader, with ParseQuizBlock called for each
 * language, while parse_modding reads a text document with ReadQuizLang; both aim at
 * QuizQuestionData, so the exporters serve either.
 */
#include "factories/qz64/QuizQuestionFactory.h"

#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

constexpr TextHeader kOneLanguage = { 0x01, 0x01, 0x02 };
// SeekQuestionBlock takes the first byte as the number of table offsets, so it must match the
// languages stored.
constexpr TextHeader kThreeLanguages = { 0x03, 0x01, 0x02 };

} // namespace

std::optional<std::shared_ptr<IParsedData>> QuizQuestionFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    // Must outlive reader, which holds a reference to it.
    const std::vector<uint8_t> bytes = TextAssetBytes(buffer, node);
    TextReader reader { bytes };
    auto blocks = ParseQuestionBlocks<QuizLangBlock>(reader, GetRequiredYamlValue<std::string>(node, "symbol"),
                                                     "QuizQuestion", kOneLanguage, kThreeLanguages, ParseQuizBlock);
    if (!blocks) {
        return std::nullopt;
    }
    return MakeTextRecord<QuizQuestionData>(std::move(*blocks));
}

std::optional<std::shared_ptr<IParsedData>> QuizQuestionFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                               YAML::Node& node) {
    return ReadTextDocument<QuizQuestionData>(buffer, node, "QuizQuestion", ReadQuizLang);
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
