#pragma once
// Romhacks of the game have SHA-1 digests of their own and no entry in "config.yml".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// Recognises a romhack of the game by its size and code and adds an entry for sha1 to
// root (the loaded "config.yml"); true when the entry was added.
bool TrySynthesizeRomConfig(YAML::Node& root, const std::string& sha1, const std::filesystem::path& romPath,
                            const std::vector<uint8_t>& rom);

} // namespace QZ64
