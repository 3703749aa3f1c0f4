#pragma once
// Romhacks of the game have SHA-1 digests of their own and no entry in "config.yml".
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>
#include <yaml-cpp/yaml.h>

namespace QZ64 {

// Recognises a romhack of the game by its size and code overlay and adds an entry for
// sha1 to root (the loaded "config.yml") that extracts it from the game's asset
// descriptions into "mods/~romhacks/<slug>.v2k"; true when the entry was added. A ROM
// above 16 MiB without a code overlay is refused with a warning.
bool TrySynthesizeRomConfig(YAML::Node& root, const std::string& sha1, const std::filesystem::path& romPath,
                            const std::vector<uint8_t>& rom);

// The archive name of a romhack from its file's stem: lower-case letters and digits,
// every run of other bytes one "-" between them; the first 8 digits of sha1 when
// nothing is left.
std::string RomhackSlug(const std::string& stem, const std::string& sha1);

} // namespace QZ64
