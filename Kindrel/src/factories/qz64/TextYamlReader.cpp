/*
 * Turns the YAML nodes of a modding document back into language blocks. ReadTextDocument calls one
 * of the block readers for the first language, asks GetLanguageNodes for the further two, and
 * calls the same reader on each. The block readers share ReadYamlDialogStrings for plain entries
 * and ReadOptions for the three options of a question. Malformed options and a lone second
 * language are reported by exceptions, so no partly read record is returned.
 */
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/QZDialogShared.h"
#include "factories/qz64/TextYaml.h"
#include "utils/ExtractorLog.h"

#include <fmt/format.h>
#include <stdexcept>

namespace QZ64 {

namespace {

constexpr size_t kOptionCount = 3;

// Parsed as a 32-bit number so that the scalar is not taken for a character, then cut to its low
// byte: 0x1FD gives 0xFD.
uint8_t ReadByte(const YAML::Node& node) {
    return static_cast<uint8_t>(node.as<uint32_t>() & 0xFF);
}

// A text as written, given back its zero byte.
std::string ReadText(const YAML::Node& node) {
    // The one-character string is built explicitly because appending the literal "\0" would add
    // nothing.
    return UnescapeText(node.as<std::string>()) + std::string(1, '\0');
}

// Reads the elements of "Options" with readOption until three are read; more log
// the kind's warning, fewer throw.
template <typename Option, typename ReadOption>
std::vector<Option> ReadOptions(const YAML::Node& map, const std::string& kind, ReadOption readOption) {
    std::vector<Option> options;
    for (const YAML::Node& element : map["Options"]) {
        // Tested before readOption runs, so a fourth option is never parsed and cannot throw for
        // its content.
        if (options.size() == kOptionCount) {
            KINDREL_LOG_WARN("QZ64 {}: Only 3 Options Allowed; extra options ignored", kind);
            break;
        }
        options.push_back(readOption(element));
    }
    // A missing "Options" list iterates as empty and ends here as well, with zero options.
    if (options.size() != kOptionCount) {
        throw std::runtime_error(fmt::format("QZ64 {}: Requires Exactly 3 Options", kind));
    }
    return options;
}

} // namespace

std::vector<DialogString> ReadYamlDialogStrings(const YAML::Node& list) {
    std::vector<DialogString> strings;
    for (const YAML::Node& element : list) {
        strings.push_back({ ReadByte(element[0]), ReadText(element[1]) });
    }
    return strings;
}

DialogLangBlock ReadDialogLang(const YAML::Node& map) {
    DialogLangBlock block { ReadYamlDialogStrings(map["Bottom"]), ReadYamlDialogStrings(map["Top"]) };
    // Runs after both lists are read, so a box that is missing from the map and one written as an
    // empty list end up alike.
    PadEmptyBox(block.bottom);
    PadEmptyBox(block.top);
    return block;
}

std::optional<std::pair<YAML::Node, YAML::Node>> GetLanguageNodes(const YAML::Node& map, const std::string& symbol,
                                                                  const std::string& kind) {
    // Presence is what counts: a key written without a value is still defined.
    const bool french = map["French"].IsDefined();
    const bool german = map["German"].IsDefined();
    if (french && german) {
        return std::make_pair(map["French"], map["German"]);
    }
    if (!french && !german) {
        return std::nullopt;
    }
    throw std::runtime_error(fmt::format("QZ64 {}: {} has {} but no {}; give it both or neither", kind, symbol,
                                         french ? "French" : "German", french ? "German" : "French"));
}

JelvyLangBlock ReadJelvyLang(const YAML::Node& map) {
    return { ReadYamlDialogStrings(map["Text"]),
             ReadOptions<JelvyQuestionOption>(map, "JelvyQuestion", [](const YAML::Node& element) {
                 return JelvyQuestionOption { ReadByte(element[0]),
                                              { ReadByte(element[1]), ReadByte(element[2]) },
                                              ReadText(element[3]) };
             }) };
}

QuizLangBlock ReadQuizLang(const YAML::Node& map) {
    return { ReadYamlDialogStrings(map["Text"]),
             ReadOptions<DialogString>(map, "QuizQuestion", [](const YAML::Node& element) {
                 // The length decides the form, so it is checked before any element is indexed; 3
                 // elements, for example, are refused.
                 if (!element.IsSequence() || (element.size() != 4 && element.size() != 2)) {
                     throw std::runtime_error(
                         "QZ64 QuizQuestion: option must be [cmd, 0xfd, 0x6c, \"text\"] or [cmd, \"text\"]");
                 }
                 std::string text;
                 if (element.size() == 4) {
                     // The two numbers become the first two bytes of the text itself, as
                     // DialogString has no prefix field. [0x01, 0xfd, 0x6c, "A"] gives command 1
                     // and the bytes FD 6C 41 00; [0x01, "A"] gives 41 00.
                     text = { static_cast<char>(ReadByte(element[1])), static_cast<char>(ReadByte(element[2])) };
                 }
                 // The text is the last element in both forms, at index 3 or 1.
                 return DialogString { ReadByte(element[0]), text + ReadText(element[element.size() - 1]) };
             }) };
}

} // namespace QZ64
