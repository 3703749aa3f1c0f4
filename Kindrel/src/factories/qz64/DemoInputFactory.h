#pragma once
// "QZ64:DEMO": a recording of controller states the game plays back in its demos. In
// the ROM a big-endian byte count and 6-byte records (stick x, stick y, buttons,
// frames, a flag); exported as the "QZDI" entry (a record count and the records,
// little-endian), as C data and as a modding document of "ControllerInputs".
#include "factories/BaseFactory.h"

#include <vector>

namespace QZ64 {

struct DemoInput {
    int8_t stickX;
    int8_t stickY;
    uint16_t buttons;
    uint8_t frames;
    uint8_t unkFlag;

    bool operator==(const DemoInput&) const = default;
};

class DemoInputData : public IParsedData {
  public:
    std::vector<DemoInput> inputs;
};

// The records of a recording's bytes: as many as its count and its bytes both hold.
std::vector<DemoInput> ReadDemoInputs(const uint8_t* bytes, size_t size);
std::string DemoInputsToYaml(const std::vector<DemoInput>& inputs, const std::string& symbol);
// The records of a modding document; std::runtime_error naming the symbol when it is
// refused.
std::vector<DemoInput> DemoInputsFromYaml(const std::vector<uint8_t>& bytes, const std::string& symbol);

class DemoInputBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Returns the node's "offset", the recording's start.
class DemoInputCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class DemoInputModdingExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class DemoInputFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::optional<std::shared_ptr<IParsedData>> parse_modding(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool SupportsModding() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
