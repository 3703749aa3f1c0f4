#pragma once
// The description an archive gives of itself in its "manifest.json".
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Corran {

struct ArchiveManifest {
    std::string Name;
    std::string Icon;
    std::string Author;
    std::string Version;
    std::string Website;
    std::string Description;
    std::string License;
    int32_t CodeVersion = 0;
    // 0xFFFFFFFF names no game version.
    uint32_t GameVersion = 0;
    std::string Main;
    std::unordered_map<std::string, std::string> Binaries;
    std::vector<std::string> Dependencies;
    // Kept as text; nothing verifies them.
    std::string Checksum;
    std::string Signature;
    std::string PublicKey;
};

} // namespace Corran
