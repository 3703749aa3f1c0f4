#pragma once
// "langinfo" bytes as a language pack carries them, written by the tests apart from
// the port's reader.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

struct PackLanguage {
    uint32_t index;
    uint32_t script;
    std::string name;
};

// A "langinfo" entry: version, the languages, then the string pairs (the string
// section is left out when withStrings is false).
inline std::string LangInfoBytes(uint32_t version, const std::vector<PackLanguage>& languages,
                                 const std::vector<std::pair<std::string, std::string>>& strings = {},
                                 bool withStrings = true) {
    std::string bytes;
    const auto word = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8) {
            bytes.push_back(static_cast<char>((value >> shift) & 0xFF));
        }
    };
    const auto text = [&](const std::string& value) {
        word(static_cast<uint32_t>(value.size()));
        bytes += value;
    };
    word(version);
    word(static_cast<uint32_t>(languages.size()));
    for (const PackLanguage& language : languages) {
        word(language.index);
        word(language.script);
        text(language.name);
    }
    if (withStrings) {
        word(static_cast<uint32_t>(strings.size()));
        for (const auto& [key, value] : strings) {
            text(key);
            text(value);
        }
    }
    return bytes;
}

} // namespace qztest
