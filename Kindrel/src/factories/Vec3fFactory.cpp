/*
 * Reads lists of three-float vectors and exports them as C arrays, header declarations or binary
 * entries. The parser builds a Vec3fData, whose constructor measures the whole list once; the code
 * exporter later uses those measurements to align its columns. The reading and both data layouts
 * come from the shared triple helpers.
 */
#include "factories/Vec3fFactory.h"

#include "factories/ExportText.h"
#include "factories/TripleArrays.h"
#include "utils/DriverState.h"
#include "utils/YamlValues.h"

#include <algorithm>

namespace QZ64 {

// The widest value and the highest precision of any triple apply to the whole list, so one long
// number widens every column.
Vec3fData::Vec3fData(std::vector<Vec3f> triples) : mVecs(std::move(triples)) {
    for (const Vec3f& triple : mVecs) {
        maxWidth = std::max(maxWidth, triple.GetWidth());
        maxPrecision = std::max(maxPrecision, triple.GetPrecision());
    }
}

std::optional<std::shared_ptr<IParsedData>> Vec3fFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    // The 4 is the size of one component, so each triple consumes 12 bytes.
    auto triples =
        ReadTriples<Vec3f>(buffer, node, 4, "[VEC3F]", [](QLN::BinaryReader& reader) { return reader.ReadFloat(); });
    return std::make_shared<Vec3fData>(std::move(triples));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> Vec3fFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<Vec3fHeaderExporter>() },
        { ExportType::Binary, std::make_shared<Vec3fBinaryExporter>() },
        { ExportType::Code, std::make_shared<Vec3fCodeExporter>() },
    };
}

ExportResult Vec3fBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                         YAML::Node&, std::string*) {
    WriteTripleEntry(write, ResourceType::Vec3fArray, std::static_pointer_cast<Vec3fData>(data)->mVecs);
    return std::nullopt;
}

ExportResult Vec3fCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string*) {
    const auto list = std::static_pointer_cast<Vec3fData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    WriteTripleArray(write, "Vec3f", symbol, list->mVecs, list->maxWidth, std::optional<int>(list->maxPrecision));
    if (GetDriverState().IsDebug()) {
        write << "// Count: " << list->mVecs.size() << " Vec3fs\n";
    }
    // The end offset counts 12 bytes a triple: five triples at 0x100 end at 0x100 + 60 = 0x13C.
    return static_cast<size_t>(offset + list->mVecs.size() * 12);
}

ExportResult Vec3fHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    WriteArrayDeclaration(write, "Vec3f", entryName, node, replacement);
    return std::nullopt;
}

} // namespace QZ64
