/*
 * Builds text records from ROM bytes or from an edited document, with one template serving all
 * three kinds. TextKind supplies what differs between them, so the factory methods hold no
 * branches on the kind. Parsing from ROM first collects language blocks and then lets
 * MakeTextRecord join them into a record, while parse_modding hands the kind's block reader to
 * ReadTextDocument.
 */
#include "factories/qz64/TextFactory.h"

#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/QZHeaderExporter.h"
#include "factories/qz64/TextYaml.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// What sets the kinds apart: the name in messages, the reader of the console
// layout and the reader of a language block of the modding document.
template <typename Record> struct TextKind;

// The primary template has no definition, so using a record type without a specialisation fails to
// compile. Each one must offer kName, ReadRom and ReadDocumentBlock.
template <> struct TextKind<DialogData> {
    static constexpr const char* kName = "Dialog";
    static auto ReadRom(TextReader& reader, const std::string& symbol) { return ParseDialogBlocks(reader, symbol); }
    static DialogLangBlock ReadDocumentBlock(const YAML::Node& map) { return ReadDialogLang(map); }
};

template <> struct TextKind<JelvyQuestionData> {
    static constexpr const char* kName = "JelvyQuestion";
    static auto ReadRom(TextReader& reader, const std::string& symbol) {
        // The two byte triples differ in their first byte only; the quiz kind passes other second
        // and third bytes.
        return ParseQuestionBlocks<JelvyLangBlock>(reader, symbol, kName, { 0x01, 0x03, 0x00 }, { 0x03, 0x03, 0x00 },
                                                   ParseJelvyBlock);
    }
    static JelvyLangBlock ReadDocumentBlock(const YAML::Node& map) { return ReadJelvyLang(map); }
};

template <> struct TextKind<QuizQuestionData> {
    static constexpr const char* kName = "QuizQuestion";
    static auto ReadRom(TextReader& reader, const std::string& symbol) {
        return ParseQuestionBlocks<QuizLangBlock>(reader, symbol, kName, { 0x01, 0x01, 0x02 }, { 0x03, 0x01, 0x02 },
                                                  ParseQuizBlock);
    }
    static QuizLangBlock ReadDocumentBlock(const YAML::Node& map) { return ReadQuizLang(map); }
};

} // namespace

template <typename Record>
std::optional<std::shared_ptr<IParsedData>> TextFactory<Record>::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const std::vector<uint8_t> bytes = TextAssetBytes(buffer, node);
    TextReader reader { bytes };
    auto blocks = TextKind<Record>::ReadRom(reader, GetRequiredYamlValue<std::string>(node, "symbol"));
    // No blocks means no record, and this check must come before the dereference below.
    if (!blocks) {
        return std::nullopt;
    }
    // MakeTextRecord takes the front block unchecked, so the list must not be empty. Of three
    // blocks the first is stored inline and the other two go to languages.
    return MakeTextRecord<Record>(std::move(*blocks));
}

template <typename Record>
std::optional<std::shared_ptr<IParsedData>> TextFactory<Record>::parse_modding(std::vector<uint8_t>& buffer,
                                                                               YAML::Node& node) {
    return ReadTextDocument<Record>(buffer, node, TextKind<Record>::kName, TextKind<Record>::ReadDocumentBlock);
}

template <typename Record>
std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> TextFactory<Record>::GetExporter() {
    // Every call creates new exporters. The header exporter is the same class for all kinds, the
    // others are templates over the record.
    return {
        { ExportType::Header, std::make_shared<QZHeaderExporter>() },
        { ExportType::Code, std::make_shared<TextCodeExporter<Record>>() },
        { ExportType::Binary, std::make_shared<TextBinaryExporter<Record>>() },
        { ExportType::Modding, std::make_shared<TextModdingExporter<Record>>() },
    };
}

// The header declares these instantiations extern and the method bodies exist only here, so a
// further kind needs its own line in both places or linking fails.
template class TextFactory<DialogData>;
template class TextFactory<JelvyQuestionData>;
template class TextFactory<QuizQuestionData>;

} // namespace QZ64
