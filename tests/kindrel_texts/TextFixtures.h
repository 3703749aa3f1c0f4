#pragma once
// Console text assets and factory calls for the text tests, written apart from the
// extractor's own readers and writers.
#include "factories/BaseFactory.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace qztest {

using TextBytes = std::vector<uint8_t>;

inline TextBytes operator+(TextBytes a, const TextBytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A console entry: command, length, the text and the zero byte it ends in.
inline TextBytes ConsoleEntry(uint8_t command, const std::string& text) {
    TextBytes bytes = { command, static_cast<uint8_t>(text.size() + 1) };
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

// A villain's-question option: command, length with the prefix, prefix, text, zero.
inline TextBytes ConsoleOption(uint8_t command, uint8_t prefix1, uint8_t prefix2, const std::string& text) {
    TextBytes bytes = { command, static_cast<uint8_t>(text.size() + 3), prefix1, prefix2 };
    bytes.insert(bytes.end(), text.begin(), text.end());
    bytes.push_back(0);
    return bytes;
}

inline std::string Str(const TextBytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// A text with its zero byte, as the records hold it.
inline std::string Z(const std::string& text) {
    return text + std::string(1, '\0');
}

// Calls factory.parse over the whole of rom under symbol.
inline std::optional<std::shared_ptr<QZ64::IParsedData>> ParseRom(QZ64::BaseFactory& factory, TextBytes rom,
                                                                  const std::string& symbol = "txt") {
    YAML::Node node = YAML::Load(fmt::format("{{symbol: {}, offset: 0, size: {}}}", symbol, rom.size()));
    return factory.parse(rom, node);
}

inline std::shared_ptr<QZ64::IParsedData> ParseDocument(QZ64::BaseFactory& factory, const std::string& document,
                                                        const std::string& symbol = "txt") {
    YAML::Node node = YAML::Load(fmt::format("{{symbol: {}}}", symbol));
    TextBytes bytes(document.begin(), document.end());
    return *factory.parse_modding(bytes, node);
}

// What the factory's exporter of type writes for data, and the file name it leaves.
inline std::string ExportWith(QZ64::BaseFactory& factory, QZ64::ExportType type,
                              const std::shared_ptr<QZ64::IParsedData>& data, const std::string& nodeText = "{}",
                              std::string* name = nullptr) {
    std::ostringstream out;
    std::string entry = "txt";
    YAML::Node node = YAML::Load(nodeText);
    factory.GetExporter().at(type)->Export(out, data, entry, node, &entry);
    if (name != nullptr) {
        *name = entry;
    }
    return out.str();
}

} // namespace qztest
