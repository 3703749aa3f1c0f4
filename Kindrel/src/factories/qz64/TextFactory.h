#pragma once
// The factories of the three text kinds: "QZ64:DIALOG" (a bottom and a top text box),
// "QZ64:JELVYQ" (the villain's questions: lines and three options with two prefix
// bytes each) and "QZ64:QUIZQ" (the quiz questions: lines and three options), each in
// one language or three. They read the console layout of the ROM (QZDialogShared.h)
// or an edited modding document (TextYaml.h); their exporters (TextExporters.h) write
// the "QZDL", "QZJQ" or "QZQQ" resource, a C byte array and the modding document.
#include "factories/BaseFactory.h"
#include "factories/qz64/TextExporters.h"

namespace QZ64 {

template <typename Record> class TextFactory : public BaseFactory {
  public:
    // The asset at the node's location (required "symbol"); an unknown header is
    // logged and gives no data, cut-off texts are logged and dropped.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // The asset of an edited modding document; every problem throws.
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

extern template class TextFactory<DialogData>;
extern template class TextFactory<JelvyQuestionData>;
extern template class TextFactory<QuizQuestionData>;

using DialogFactory = TextFactory<DialogData>;
using JelvyQuestionFactory = TextFactory<JelvyQuestionData>;
using QuizQuestionFactory = TextFactory<QuizQuestionData>;

} // namespace QZ64
