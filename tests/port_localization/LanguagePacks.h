#pragma once
// Language packs written by the tests: "langinfo" bytes and pack archives, with a
// framework context whose resource manager mounts them.
#include "port_resources/ResourceFixture.h"

#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"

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

// A context with the language cvar fresh and the port's asset state reset.
class LanguagePackTest : public PortResourceTest {
  protected:
    // Writes a pack zip: its "langinfo" and the given entries.
    void WritePack(const std::string& path, const std::string& langInfo, std::vector<ZipEntry> entries = {}) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path().empty()
                                                ? std::filesystem::path(".")
                                                : std::filesystem::path(path).parent_path());
        entries.insert(entries.begin(), { "langinfo", langInfo });
        WriteZip(path, entries);
    }

    std::shared_ptr<Corran::Archive> Loaded(const std::string& path) {
        for (const auto& archive : AllLoaded()) {
            std::error_code error;
            if (std::filesystem::equivalent(archive->GetPath(), path, error)) {
                return archive;
            }
        }
        ADD_FAILURE() << "not mounted: " << path;
        return nullptr;
    }

    std::vector<std::shared_ptr<Corran::Archive>> AllLoaded() { return *Manager()->GetArchiveManager()->GetArchives(); }
};

} // namespace qztest
