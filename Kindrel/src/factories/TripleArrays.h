#pragma once
// What the "VEC3F" and "VEC3S" lists share: reading "count" triples, their entry, and
// their C array text, with as many triples to a line as fit in 120 columns (at least
// one) and each component in the list's widest width.
#include "archive/ResourceHeader.h"
#include "factories/ElementReader.h"
#include "factories/ExportText.h"
#include "utils/Decompressor.h"
#include "utils/YamlValues.h"

#include <algorithm>
#include <iomanip>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace QZ64 {

// The node's "count" triples of componentSize x 3 bytes (none for a negative count),
// each component read by readComponent; label names the asset in errors.
template <typename Triple, typename ReadComponent>
std::vector<Triple> ReadTriples(std::vector<uint8_t>& buffer, YAML::Node& node, uint64_t componentSize,
                                const std::string& label, ReadComponent readComponent) {
    const uint64_t count = static_cast<uint64_t>(std::max(0, GetRequiredYamlValue<int32_t>(node, "count")));
    const DataChunk chunk = Decompressor::AutoDecode(node, buffer, count * componentSize * 3);
    QLN::BinaryReader reader = OpenElementReader(chunk, count, componentSize * 3,
                                                 label + " " + GetYamlValueOr(node, "symbol", std::string("triples")));
    std::vector<Triple> triples;
    triples.reserve(count);
    for (uint64_t i = 0; i < count; i++) {
        const auto x = readComponent(reader);
        const auto y = readComponent(reader);
        const auto z = readComponent(reader);
        triples.emplace_back(x, y, z);
    }
    return triples;
}

// The entry header of type, the u32 count and the triples' components, little-endian.
template <typename Triple>
void WriteTripleEntry(std::ostream& write, ResourceType type, const std::vector<Triple>& triples) {
    QLN::BinaryWriter writer;
    WriteResourceHeader(writer, type, 0);
    writer.Write(static_cast<uint32_t>(triples.size()));
    for (const Triple& triple : triples) {
        writer.Write(triple.x);
        writer.Write(triple.y);
        writer.Write(triple.z);
    }
    writer.Finish(write);
}

// Writes "<cType> <symbol>[] = {", the triples and "\n};\n"; with precision, floats in
// fixed notation with that many decimals. The stream's formatting is kept.
template <typename Triple>
void WriteTripleArray(std::ostream& write, const std::string& cType, const std::string& symbol,
                      const std::vector<Triple>& triples, int maxWidth, std::optional<int> precision) {
    StreamFormatScope format(write);
    write << cType << " " << symbol << "[] = {";
    const int perLine = std::max(1, 120 / (maxWidth * 3 + 8));
    for (size_t i = 0; i < triples.size(); i++) {
        if (i % perLine == 0) {
            write << "\n    ";
        }
        write << std::dec << std::setfill(' ');
        if (precision) {
            write << std::fixed << std::setprecision(*precision);
        }
        write << std::setw(maxWidth) << triples[i] << ", ";
    }
    write << "\n};\n";
}

} // namespace QZ64
