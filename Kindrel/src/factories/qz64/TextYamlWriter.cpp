/*
 * Writes text records as the YAML documents that modders edit. Document emits the map under the
 * symbol and calls the Block overload for each language; Block names the lists, and List wraps
 * each entry that Entry, Option or QuizOption fills in. The keys and the element order must match
 * what the YAML reader looks up, since it finds lists by key and elements by index. The exporter
 * and the Write...Yaml functions all end in Document.
 */
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/TextExporters.h"
#include "factories/qz64/TextYaml.h"
#include "utils/YamlValues.h"

namespace QZ64 {

namespace {

// A quiz option's text may start with this byte and one more, written as numbers; a
// zero in second place stays in the text, which would otherwise read back longer.
constexpr uint8_t kQuizOptionLead = 0xFD;

// Widened to uint32_t so that the emitter writes digits and not a character; decimal is set again
// behind the number.
void Number(YAML::Emitter& out, uint8_t value) {
    out << YAML::Hex << static_cast<uint32_t>(value) << YAML::Dec;
}

// The outer list is left in the emitter's own style, while Flow puts each entry in brackets. An
// empty list still emits its key.
template <typename Item, typename WriteItem>
void List(YAML::Emitter& out, const char* key, const std::vector<Item>& items, WriteItem writeItem) {
    out << YAML::Key << key << YAML::Value << YAML::BeginSeq;
    for (const Item& item : items) {
        out << YAML::Flow << YAML::BeginSeq;
        writeItem(out, item);
        out << YAML::EndSeq;
    }
    out << YAML::EndSeq;
}

void Entry(YAML::Emitter& out, const DialogString& entry) {
    Number(out, entry.command);
    EscapeText(out, entry.text);
}

void Option(YAML::Emitter& out, const JelvyQuestionOption& option) {
    Number(out, option.command);
    Number(out, option.prefix[0]);
    Number(out, option.prefix[1]);
    EscapeText(out, option.text);
}

void QuizOption(YAML::Emitter& out, const DialogString& option) {
    Number(out, option.command);
    // The cast matters where char is signed: the byte 0xFD would then be -3 and never equal the
    // constant. FD 6C 41 00 is written as two numbers and "A". FD 00 takes the other branch:
    // split, it would leave an empty text, to which the reader adds a zero byte, giving FD 00 00.
    if (option.text.size() >= 2 && static_cast<uint8_t>(option.text[0]) == kQuizOptionLead && option.text[1] != '\0') {
        Number(out, static_cast<uint8_t>(option.text[0]));
        Number(out, static_cast<uint8_t>(option.text[1]));
        EscapeText(out, option.text.substr(2));
    } else {
        EscapeText(out, option.text);
    }
}

// The Block overloads let Document stay one template; a new record type needs an overload for its
// language block.
void Block(YAML::Emitter& out, const DialogLangBlock& block) {
    List(out, "Bottom", block.bottom, Entry);
    List(out, "Top", block.top, Entry);
}

void Block(YAML::Emitter& out, const JelvyLangBlock& block) {
    List(out, "Text", block.question, Entry);
    List(out, "Options", block.options, Option);
}

void Block(YAML::Emitter& out, const QuizLangBlock& block) {
    List(out, "Text", block.question, Entry);
    List(out, "Options", block.options, QuizOption);
}

// The document: the first language under symbol, then at most two further languages
// as "French" and "German".
template <typename Record> std::string Document(const Record& record, const std::string& symbol) {
    static const char* const kLanguageKeys[] = { "French", "German" };
    YAML::Emitter out;
    out << YAML::BeginMap << YAML::Key << symbol << YAML::Value;
    out.SetIndent(2);
    out << YAML::BeginMap;
    Block(out, record.First());
    // Bounded by both lengths, so a third further language is not written. The index ties
    // languages[0] to "French" and languages[1] to "German", the order in which ReadTextDocument
    // pushes them.
    for (size_t i = 0; i < record.languages.size() && i < std::size(kLanguageKeys); i++) {
        out << YAML::Key << kLanguageKeys[i] << YAML::Value << YAML::BeginMap;
        Block(out, record.languages[i]);
        out << YAML::EndMap;
    }
    // Closes the first language's map, which also holds the further languages, then the map around
    // the symbol.
    out << YAML::EndMap << YAML::EndMap;
    // The emitter owns the characters, so they are copied into the returned string before it goes
    // away.
    return out.c_str();
}

} // namespace

std::string WriteDialogYaml(const DialogData& dialog, const std::string& symbol) {
    return Document(dialog, symbol);
}

std::string WriteJelvyQuestionYaml(const JelvyQuestionData& question, const std::string& symbol) {
    return Document(question, symbol);
}

std::string WriteQuizQuestionYaml(const QuizQuestionData& question, const std::string& symbol) {
    return Document(question, symbol);
}

template <typename Record>
ExportResult TextModdingExporter<Record>::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                                 std::string& entryName, YAML::Node& node, std::string* replacement) {
    // Must be read before ".yaml" is appended, since the entry name serves as the fallback symbol
    // and may itself be extended: without a "symbol", entry "quiz1" keeps the key quiz1 and
    // becomes "quiz1.yaml".
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    (replacement != nullptr ? *replacement : entryName) += ".yaml";
    // The cast is unchecked; data must hold the Record this exporter was instantiated for.
    write << Document(*std::static_pointer_cast<Record>(data), symbol);
    return std::nullopt;
}

// Export is defined in this source, so the record types it serves are instantiated here.
template class TextModdingExporter<DialogData>;
template class TextModdingExporter<JelvyQuestionData>;
template class TextModdingExporter<QuizQuestionData>;

} // namespace QZ64
