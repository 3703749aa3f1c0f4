/*
 * Turns a list of signed 16-bit triples into a binary entry, C source or a C declaration. Parsing
 * stores the triples in one record whose constructor measures them once, and the Code exporter
 * later passes that width on with the list. The exporters add only the type name, symbol and end
 * offset; reading and text layout are left to shared helpers.
 */
#include "factories/Vec3sFactory.h"

#include "factories/ExportText.h"
#include "factories/TripleArrays.h"
#include "utils/DriverState.h"
#include "utils/YamlValues.h"

#include <algorithm>

namespace QZ64 {

// The width only grows from its initial 3, so an empty list or one of short numbers keeps 3. A
// triple {-1200, 5, 0} raises it to 5, four digits and the sign.
Vec3sData::Vec3sData(std::vector<Vec3s> triples) : mVecs(std::move(triples)) {
    for (const Vec3s& triple : mVecs) {
        maxWidth = std::max(maxWidth, triple.GetWidth());
    }
}

std::optional<std::shared_ptr<IParsedData>> Vec3sFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    auto triples =
        ReadTriples<Vec3s>(buffer, node, 2, "[VEC3S]", [](QLN::BinaryReader& reader) { return reader.ReadInt16(); });
    return std::make_shared<Vec3sData>(std::move(triples));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> Vec3sFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<Vec3sHeaderExporter>() },
        { ExportType::Binary, std::make_shared<Vec3sBinaryExporter>() },
        { ExportType::Code, std::make_shared<Vec3sCodeExporter>() },
    };
}

ExportResult Vec3sBinaryExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string&,
                                         YAML::Node&, std::string*) {
    WriteTripleEntry(write, ResourceType::Vec3sArray, std::static_pointer_cast<Vec3sData>(data)->mVecs);
    return std::nullopt;
}

ExportResult Vec3sCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string*) {
    // The cast is unchecked, so data must be the record that parse made.
    const auto list = std::static_pointer_cast<Vec3sData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = GetRequiredYamlValue<uint32_t>(node, "offset");
    WriteTripleArray(write, "Vec3s", symbol, list->mVecs, list->maxWidth, std::nullopt);
    if (GetDriverState().IsDebug()) {
        write << "// Count: " << list->mVecs.size() << " Vec3s\n";
    }
    // The end offset counts 6 bytes a triple, three 16-bit components: 10 triples at 0x100 end at
    // 0x13C.
    return static_cast<size_t>(offset + list->mVecs.size() * 6);
}

ExportResult Vec3sHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    WriteArrayDeclaration(write, "Vec3s", entryName, node, replacement);
    return std::nullopt;
}

} // namespace QZ64
