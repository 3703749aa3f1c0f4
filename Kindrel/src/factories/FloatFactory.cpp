/*
 * Turns a counted run of big-endian floats into a vector and prints it as a C array or its
 * declaration. Parsing takes the count from the node and the bytes from the decoder; the exporters
 * then use the parsed vector for the values and the node for the symbol and offset. Only the code
 * exporter reports where the data ends.
 */
#include "factories/FloatFactory.h"

#include "factories/ElementReader.h"
#include "factories/ExportText.h"
#include "utils/Decompressor.h"
#include "utils/DriverState.h"
#include "utils/SegmentAddress.h"
#include "utils/YamlValues.h"

#include <fmt/format.h>
#include <stdexcept>

namespace QZ64 {

std::optional<std::shared_ptr<IParsedData>> FloatFactory::parse(std::vector<uint8_t>& buffer, YAML::Node& node) {
    const uint64_t count = GetRequiredYamlValue<uint64_t>(node, "count");
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer);
    // The count is checked against the chunk here, before reserve below, so an oversized count
    // fails as a named asset error and not as a huge allocation.
    QLN::BinaryReader reader = OpenElementReader(chunk, count, sizeof(float),
                                                 "[F32] " + GetYamlValueOr(node, "symbol", std::string("floats")));
    std::vector<float> values;
    values.reserve(count);
    for (uint64_t i = 0; i < count; i++) {
        values.push_back(reader.ReadFloat());
    }
    return std::make_shared<FloatData>(std::move(values));
}

std::unordered_map<ExportType, std::shared_ptr<BaseExporter>> FloatFactory::GetExporter() {
    return {
        { ExportType::Header, std::make_shared<FloatHeaderExporter>() },
        { ExportType::Binary, std::make_shared<FloatBinaryExporter>() },
        { ExportType::Code, std::make_shared<FloatCodeExporter>() },
    };
}

ExportResult FloatBinaryExporter::Export(std::ostream&, std::shared_ptr<IParsedData>, std::string&, YAML::Node&,
                                         std::string*) {
    throw std::runtime_error("Float factory untested for vrk/v2k exporter");
}

ExportResult FloatCodeExporter::Export(std::ostream& write, std::shared_ptr<IParsedData> data, std::string& entryName,
                                       YAML::Node& node, std::string*) {
    const auto floats = std::static_pointer_cast<FloatData>(data);
    const std::string symbol = GetYamlValueOr(node, "symbol", entryName);
    const uint32_t offset = WithoutSegment(GetRequiredYamlValue<uint32_t>(node, "offset"));
    const bool debug = GetDriverState().IsDebug();
    // End offset of the data, four bytes a value: six floats at 0x100 end at 0x118. It is both
    // printed in debug runs and returned.
    const size_t end = offset + floats->mFloats.size() * sizeof(float);

    if (debug) {
        write << "// 0x" << fmt::format("{:X}", offset) << "\n";
    }
    write << "f32 " << symbol << "[] = {";
    for (size_t i = 0; i < floats->mFloats.size(); i++) {
        // Breaks the line before values 0, 4, 8 and so on, so six floats give a line of four and a
        // line of two. An empty list gets no value line at all.
        if (i % 4 == 0) {
            write << "\n    ";
        }
        // The comma after the last value is allowed in a C initialiser.
        write << floats->mFloats[i] << ", ";
    }
    write << "\n};\n";
    if (debug) {
        write << "// count: " << floats->mFloats.size() << " f32s\n";
        write << "// 0x" << fmt::format("{:X}", end) << "\n";
    }
    write << "\n";
    return end;
}

ExportResult FloatHeaderExporter::Export(std::ostream& write, std::shared_ptr<IParsedData>, std::string& entryName,
                                         YAML::Node& node, std::string* replacement) {
    WriteArrayDeclaration(write, "f32", entryName, node, replacement);
    return std::nullopt;
}

} // namespace QZ64
