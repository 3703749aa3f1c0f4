#pragma once
// "F32": a list of "count" big-endian floats. Exported as C code or a C declaration;
// the archive has no reader for it, so its Binary export fails.
#include "factories/BaseFactory.h"

#include <vector>

namespace QZ64 {

class FloatData : public IParsedData {
  public:
    explicit FloatData(std::vector<float> values) : mFloats(std::move(values)) {}

    std::vector<float> mFloats;
};

// Float lists have no reader in the archive: always throws std::runtime_error "Float
// factory untested for vrk/v2k exporter", writing nothing.
class FloatBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// Four values to a line in the stream's own float notation.
class FloatCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class FloatHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class FloatFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
