#pragma once
// Includes ("INC"): an array whose C initializer comes from a file named by the node
// ("ctype", "file_path"). Nothing is read from the ROM and nothing is written to an
// archive.
#include "factories/BaseFactory.h"

namespace QZ64 {

class IncludeData : public IParsedData {};

// `<ctype> <symbol>[] = {`, the include directive of "file_path", `};`.
class IncludeCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class IncludeHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class IncludeFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    uint32_t GetAlignment() override { return 8; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
