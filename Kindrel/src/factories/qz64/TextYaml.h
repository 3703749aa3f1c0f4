#pragma once
// The modding documents of the text assets. A document is one map under the asset's
// symbol holding the first language ("Bottom" and "Top" for a dialog, "Text" and
// "Options" for a question) and, together or not at all, "French" and "German" maps of
// the same shape. Entries are [command, "text"], a villain's-question option
// [command, prefix 1, prefix 2, "text"], a quiz option [command, 0xfd, 0x6c, "text"] or
// [command, "text"]; numbers are written in lower-case hexadecimal, texts in the
// escaped form of ModdingYaml.h with their zero byte left off.
#include "factories/qz64/ModdingYaml.h"
#include "factories/qz64/TextData.h"
#include "utils/YamlValues.h"

#include <optional>
#include <string>
#include <utility>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// The list's entries, each text given its zero byte; none for a missing list.
std::vector<DialogString> ReadYamlDialogStrings(const YAML::Node& list);
// "Bottom" and "Top", an empty box given the filler entry.
DialogLangBlock ReadDialogLang(const YAML::Node& map);
// The "French" and "German" nodes, or none; only one of them throws
// "QZ64 <kind>: <symbol> has <key> but no <other>; give it both or neither".
std::optional<std::pair<YAML::Node, YAML::Node>> GetLanguageNodes(const YAML::Node& map, const std::string& symbol,
                                                                  const std::string& kind);
// "Text" and exactly three "Options" (a fourth and later ones are dropped with a
// warning, fewer throw).
JelvyLangBlock ReadJelvyLang(const YAML::Node& map);
QuizLangBlock ReadQuizLang(const YAML::Node& map);

// The record of a modding document under the node's "symbol": the first language
// and, when given, French and German, each read with readBlock.
template <typename Record, typename ReadBlock>
std::shared_ptr<Record> ReadTextDocument(const std::vector<uint8_t>& bytes, YAML::Node& node, const std::string& kind,
                                         ReadBlock readBlock) {
    const std::string symbol = GetRequiredYamlValue<std::string>(node, "symbol");
    const YAML::Node asset = LoadModdingAssetNode(bytes, symbol);
    std::vector blocks { readBlock(asset) };
    if (const auto languages = GetLanguageNodes(asset, symbol, kind)) {
        blocks.push_back(readBlock(languages->first));
        blocks.push_back(readBlock(languages->second));
    }
    return MakeTextRecord<Record>(std::move(blocks));
}

// The documents of the three records under symbol.
std::string WriteDialogYaml(const DialogData& dialog, const std::string& symbol);
std::string WriteJelvyQuestionYaml(const JelvyQuestionData& question, const std::string& symbol);
std::string WriteQuizQuestionYaml(const QuizQuestionData& question, const std::string& symbol);

} // namespace QZ64
