#pragma once
// Files of SDL gamepad mapping lines that the user keeps in the program's home (the
// controller database and the user's own mappings): read without waiting on what the
// name stands for, only as a regular file and only up to a cap, since SDL's reading of
// a mapping list grows with the square of its length.
#include <cstdint>
#include <optional>
#include <string>

namespace Corran {

// The controller database "gamecontrollerdb.txt": the community's database holds a
// few thousand mappings in well under a megabyte.
inline constexpr uint64_t kMaxControllerDatabaseBytes = 2 * 1024 * 1024;

// The whole file, at most maxBytes of it; nothing when it does not exist, and nothing
// with an error line when it is larger, not a regular file or cannot be read.
std::optional<std::string> ReadSdlMappingsFile(const std::string& path, uint64_t maxBytes);

// Hands the mapping lines of text to SDL: the number added (0 for no text), or -1
// when SDL refuses them (SDL_GetError says why). Any thread may call it.
int AddSdlMappingsText(const std::string& text);

} // namespace Corran
