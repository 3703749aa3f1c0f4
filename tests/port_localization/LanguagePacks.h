#pragma once
// Language packs written by the tests: "langinfo" bytes and pack archives, with a
// framework context whose resource manager mounts them.
#include "port_resources/ResourceFixture.h"
#include "support/LangInfoBytes.h"

#include "corran/resource/archive/Archive.h"
#include "corran/resource/archive/ArchiveManager.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace qztest {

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
