#pragma once
// A quiz question: question lines and three answer options.
// Its factory reads the console layout of the ROM (QZDialogShared.h) or an edited
// modding document (TextYaml.h); its exporters write the "QZQQ" resource, a C byte
// array and the modding document.
#include "factories/BaseFactory.h"
#include "factories/qz64/TextExporters.h"

namespace QZ64 {

class QuizQuestionFactory : public BaseFactory {
  public:
    // The asset at the node's location (required "symbol"); an unknown header is
    // logged and gives no data, cut-off texts are logged and dropped.
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    // The asset of an edited modding document; every problem throws.
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
