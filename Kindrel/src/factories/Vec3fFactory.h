#pragma once
// "VEC3F": a list of "count" Vec3f triples read big-endian. Exported as a
// "VC3F" entry, a C array in aligned columns, or a C declaration.
#include "factories/BaseFactory.h"
#include "factories/VectorTypes.h"

#include <vector>

namespace QZ64 {

class Vec3fData : public IParsedData {
  public:
    // Takes the triples and finds the widest component text and the most decimals.
    explicit Vec3fData(std::vector<Vec3f> triples);

    std::vector<Vec3f> mVecs;
    int32_t maxWidth = 3;
    int32_t maxPrecision = 1;
};

class Vec3fBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class Vec3fCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class Vec3fHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class Vec3fFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
