#pragma once
// A dialog text: a bottom and a top text box, in one language or three.
// Its factory reads the console layout of the ROM (QZDialogShared.h) or an edited
// modding document (TextYaml.h); its exporters write the "QZDL" resource, a C byte
// array and the modding document.
#include "factories/BaseFactory.h"
#include "factories/qz64/TextData.h"

namespace QZ64 {

// The resource header, then the payload (TextResource.h).
class DialogBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The first language as one initialised C byte array; returns the node's "offset".
class DialogCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The modding document, in a file named after the entry plus ".yaml".
class DialogModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class DialogFactory : public BaseFactory {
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
