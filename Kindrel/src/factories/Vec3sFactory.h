#pragma once
// "VEC3S": a list of "count" Vec3s triples read big-endian. Exported as a
// "VC3S" entry, a C array in aligned columns, or a C declaration.
#include "factories/BaseFactory.h"
#include "factories/VectorTypes.h"

#include <vector>

namespace QZ64 {

class Vec3sData : public IParsedData {
  public:
    // Takes the triples and finds the widest component text.
    explicit Vec3sData(std::vector<Vec3s> triples);

    std::vector<Vec3s> mVecs;
    int32_t maxWidth = 3;
};

class Vec3sBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class Vec3sCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class Vec3sHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class Vec3sFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
