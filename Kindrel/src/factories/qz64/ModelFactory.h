#pragma once
// Models ("QZ64:MODEL"): a console model of the game's asset table, read into a
// ModelData. Its geometry layout, vertex block, display lists and textures become
// sub-assets of their own ("_GEO", "_VTX", "_GFX_<n>", "_tex_<n>" and "_TLUT"), and
// the segments its display lists address (1 vertices, 2 textures, 3 commands, 12 to
// 15 animated textures) are mapped inside the model's slot. Every section is checked
// against the model's bytes: a truncated or hostile model fails with an error that
// names it.
#include "factories/BaseFactory.h"

namespace QZ64 {

// "QZMO": the summary, then the present sections (vertex header, display-list
// commands with the model's own texture addresses as texture numbers, texture table
// and bytes, bones, collision, shapes, camera areas, meshes, vertex-bone map,
// animated textures), little-endian.
class ModelBinaryExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

// The header words, bones, collision, meshes and animated textures as C data.
class ModelCodeExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class ModelHeaderExporter : public BaseExporter {
  public:
    ExportResult Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                        YAML::Node& node, std::string* replacement) override;
};

class ModelFactory : public BaseFactory {
  public:
    std::optional<std::shared_ptr<IParsedData>> parse(std::vector<uint8_t>& buffer, YAML::Node& node) override;
    bool ParseWithoutExporter() override { return true; }
    std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> GetExporter() override;
};

} // namespace QZ64
