#pragma once
// The names of the game's worlds and maps in modding documents, by id, and their
// lookup from a name. A name matches an entry when it equals it, or when it starts
// with the prefix ("LEVEL_" for worlds, "MAP_" for maps), is longer than the entry and
// ends with "_" and the entry ("LEVEL_7_QUASBIS_VALLEY" is world 7).
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace QZ64 {

// World names by world id 0-13 (0 "NONE" is never found by a lookup).
extern const std::array<const char*, 14> WorldNames;
// Map names by map id 0-156 (0 "NIL" is never found; 154-156 share one name, which
// finds 154).
extern const std::array<const char*, 157> MapNames;

std::optional<uint16_t> WorldIdFromName(const std::string& name);
std::optional<uint16_t> MapIdFromName(const std::string& name);

} // namespace QZ64
