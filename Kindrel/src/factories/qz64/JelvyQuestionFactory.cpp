/*
 * Turns the question texts of one asset into a JelvyQuestionData record, either from the binary
 * asset or from a modder's text document, and names the exporters that write such a record out.
 * Both ways in give the same record type, so the exporters need not know where it came from. The
 * parsing itself is done by shared text helpers, to which this code passes the block type, the
 * headers and the per-language functions.
 */
#include "factories/qz64/JelvyQuestionFactory.h"

#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// ParseQuestionBlocks receives both headers, one for each language layout.
constexpr TextHeader kOneLanguage = { 0x01, 0x03, 0x00 };
constexpr TextHeader kThreeLanguages = { 0x03, 0x03, 0x00 };

} // namespace

std::optional<std::shared_ptr<IParsedData>> JelvyQuestionFactory::parse(std::vector<uint8_t>& buffer,
                                                                        YAML::Node& node) {
    const std::vector<uint8_t> bytes = TextAssetBytes(buffer, node);
    TextReader reader { bytes };
    auto blocks = ParseQuestionBlocks<JelvyLangBlock>(reader, GetRequiredYamlValue<std::string>(node, "symbol"),
                                                      "JelvyQuestion", kOneLanguage, kThreeLanguages, ParseJelvyBlock);
    // A failed block parse yields no record at all, not a partial one.
    if (!blocks) {
        return std::nullopt;
    }
    return MakeTextRecord<JelvyQuestionData>(std::move(*blocks));
}

std::optional<std::shared_ptr<IParsedData>> JelvyQuestionFactory::parse_modding(std::vector<uint8_t>& buffer,
                                                                                YAML::Node& node) {
    return ReadTextDocument<JelvyQuestionData>(buffer, node, "JelvyQuestion", ReadJelvyLang);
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
