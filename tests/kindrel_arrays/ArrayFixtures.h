#pragma once
// Runs one factory and its exporters over bytes made in the test, without a driver:
// the bytes stand at offset 0 of the "ROM", and a node is written as YAML text.
#include "factories/BaseFactory.h"
#include "support/LogCapture.h"

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace arraytest {

inline std::shared_ptr<QZ64::IParsedData> Parse(QZ64::BaseFactory& factory, std::vector<uint8_t> rom,
                                                const std::string& nodeYaml) {
    YAML::Node node = YAML::Load(nodeYaml);
    auto parsed = factory.parse(rom, node);
    return parsed ? *parsed : nullptr;
}

struct Exported {
    std::string text;
    QZ64::ExportResult result;
};

inline Exported Export(QZ64::BaseExporter& exporter, std::shared_ptr<QZ64::IParsedData> data,
                       const std::string& nodeYaml, std::string name = "assets/thing") {
    YAML::Node node = YAML::Load(nodeYaml);
    std::ostringstream out;
    Exported exported;
    exported.result = exporter.Export(out, std::move(data), name, node, &name);
    exported.text = out.str();
    return exported;
}

// The bytes after the 64-byte entry header.
inline std::vector<uint8_t> Payload(const std::string& entry) {
    return entry.size() < 64 ? std::vector<uint8_t> {} : std::vector<uint8_t>(entry.begin() + 64, entry.end());
}

// The type code at bytes 4-7 of an entry header, as written (little-endian).
inline uint32_t EntryType(const std::string& entry) {
    uint32_t type = 0;
    for (int i = 3; i >= 0; i--) {
        type = type << 8 | static_cast<uint8_t>(entry.at(4 + i));
    }
    return type;
}

inline size_t EndOffset(const QZ64::ExportResult& result) {
    return result ? std::get<size_t>(*result) : SIZE_MAX;
}

} // namespace arraytest
