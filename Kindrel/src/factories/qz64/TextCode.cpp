// The text assets as C byte arrays of the console layout's first language, behind
// header names that the code using them defines.
#include "factories/qz64/TextExporters.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>

namespace QZ64 {

namespace {

constexpr const char* kIndent = "    ";

// The bytes of a text as C literals after ", ": printable characters quoted (a quote
// and a backslash escaped), every other byte in hexadecimal.
std::string TextLiterals(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (byte >= 0x20 && byte <= 0x7F) {
            out += (c == '\'' || c == '\\') ? ", '\\" : ", '";
            out += c;
            out += '\'';
        } else {
            out += fmt::format(", 0x{:02X}", byte);
        }
    }
    return out;
}

// The count line, then one line per entry: command, length, text bytes.
void WriteDialogStringsCode(std::ostream& write, const std::vector<DialogString>& list) {
    write << kIndent << list.size() << ",\n";
    for (const DialogString& entry : list) {
        write << kIndent << fmt::format("0x{:02X}, {}", entry.command, entry.text.size()) << TextLiterals(entry.text)
              << ",\n";
    }
}

void WriteOptionsCode(std::ostream& write, const std::vector<JelvyQuestionOption>& options) {
    write << kIndent << options.size() << ",\n";
    for (const JelvyQuestionOption& option : options) {
        write << kIndent
              << fmt::format("0x{:02X}, {}, 0x{:02X}, 0x{:02X}", option.command, option.text.size(), option.prefix[0],
                             option.prefix[1])
              << TextLiterals(option.text) << ",\n";
    }
}

// "u8 <symbol>[] = {", the header names of the kind (prefix "_1" to "_<count>"),
// the body, "};"; returns the node's "offset", read before anything is written.
template <typename WriteBody>
ExportResult WriteArray(std::ostream& write, std::string& entryName, YAML::Node& node, const std::string& prefix,
                        int headers, WriteBody writeBody) {
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    write << "u8 " << symbol << "[] = {\n" << kIndent;
    for (int i = 1; i <= headers; i++) {
        write << prefix << i << (i < headers ? ", " : ",\n");
    }
    writeBody();
    write << "};\n\n";
    return offset;
}

ExportResult WriteTextArray(std::ostream& write, const DialogData& dialog, std::string& entryName, YAML::Node& node) {
    return WriteArray(write, entryName, node, "DIALOG_HEADER_", 3, [&] {
        write << kIndent << "/* Bottom Dialog */\n";
        WriteDialogStringsCode(write, dialog.bottom);
        write << kIndent << "/* Top Dialog */\n";
        WriteDialogStringsCode(write, dialog.top);
    });
}

ExportResult WriteTextArray(std::ostream& write, const JelvyQuestionData& question, std::string& entryName,
                            YAML::Node& node) {
    return WriteArray(write, entryName, node, "JELVY_QUESTION_HEADER_", 5, [&] {
        write << kIndent << "/* JelvyQuestion */\n";
        WriteDialogStringsCode(write, question.question);
        write << kIndent << "/* Options */\n";
        WriteOptionsCode(write, question.options);
    });
}

ExportResult WriteTextArray(std::ostream& write, const QuizQuestionData& question, std::string& entryName,
                            YAML::Node& node) {
    return WriteArray(write, entryName, node, "QUIZ_QUESTION_HEADER_", 5, [&] {
        write << kIndent << "/* QuizQuestion */\n";
        WriteDialogStringsCode(write, question.question);
        write << kIndent << "/* Options */\n";
        WriteDialogStringsCode(write, question.options);
    });
}

} // namespace

template <typename Record>
ExportResult TextCodeExporter<Record>::Export(std::ostream& write, std::shared_ptr<IParsedData> data,
                                              std::string& entryName, YAML::Node& node, std::string*) {
    return WriteTextArray(write, *std::static_pointer_cast<Record>(data), entryName, node);
}

template class TextCodeExporter<DialogData>;
template class TextCodeExporter<JelvyQuestionData>;
template class TextCodeExporter<QuizQuestionData>;

} // namespace QZ64
